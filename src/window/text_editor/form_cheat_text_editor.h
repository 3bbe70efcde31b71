#pragma once
// The game text editor: the raw text of the checked-out game block with cut, copy, paste, find, find
// next and replace; closing asks whether to apply the changes.

#include "base/text_search.h"
#include "window/platform/prompts.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace kiv {

class formCheatTextEditor : public QDialog, private TextSearchHost {
    Q_OBJECT
public:
    formCheatTextEditor(Prompts& prompts, QWidget* owner);

    // Puts the block into the field; the search text starts as `findtext`. Loading is not an edit.
    void load(std::string_view block, std::string_view findtext);

    bool Changed = false;
    const std::string& findtext() const { return search_.findtext; }

    void findNext(bool Ask, bool Replace);

    // The text to put in place of the game block, when the user closed with Yes to applying it.
    const std::optional<std::string>& appliedText() const { return applied_; }

    // Every way of closing (the Close item, Escape, the close box) comes here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void createMenus();
    void connectSignals();

    void paste();
    Answer message(const QString& text, MessageIcon icon, MessageButtons buttons);

    // The field, for the search.
    std::string askText(const std::string& prompt, const std::string& title, const std::string& initial) override;
    ReplaceAnswer askReplace(const std::string& question) override;
    void notice(const std::string& text) override;
    TextSelection selection() const override;
    void select(TextSelection selection) override;
    void replaceSelection(const std::string& replacement) override;
    void replaceOccurrences(const std::vector<std::size_t>& positions, std::size_t length,
                            const std::string& replacement) override;

    Prompts& prompts_;
    TextSearch search_;
    std::optional<std::string> applied_;
    bool activated_ = false;

    QMenuBar* menuBar_ = nullptr;
    QPlainTextEdit* txtCheat = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditSelectAll = nullptr;
};

} // namespace kiv
