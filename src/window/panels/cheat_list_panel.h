#pragma once
// The "Cheats" frame: the listed names of the checked-out game's cheats and the Update, Remove and Add
// buttons, whose states follow the editor's state.

#include "window/main/editor_state.h"
#include "window/panels/frame_panel.h"

#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace kiv {

class CheatListPanel : public FramePanel {
    Q_OBJECT
public:
    explicit CheatListPanel(QWidget* parent);

    // Lists the names, with their count as the list's tooltip; nothing is selected.
    void showNames(const std::vector<std::string>& names);
    // Empties the list and its tooltip.
    void clear();
    // Lists the names at once, for progress that walks through many games.
    void showProgress(const std::vector<std::string>& names);

    std::optional<std::size_t> selectedRow() const;
    // The listed name of the selected cheat; empty when none is selected.
    std::string selectedName() const;
    std::vector<std::string> names() const;
    std::optional<std::size_t> rowOfName(const std::string& name) const;
    // `row` while it lists the name (a later entry of a repeated name), or else the first row of the name.
    std::optional<std::size_t> rowListing(const std::string& name, std::optional<std::size_t> row) const;
    // Selects the row (none: clears the selection); the selection's reaction runs unless signals are
    // blocked.
    void selectRow(std::optional<std::size_t> row);

    void showState(const EditorState& state);

    QList<QWidget*> tabOrder() const;
    QListWidget* list() const { return lstCheats; }

signals:
    // The user selected a cheat, or clicked the selected one again.
    void cheatChosen();
    void addClicked();
    void updateClicked();
    void removeClicked();
    // F5: list the cheats again.
    void relistPressed();
    void textEditorRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    std::optional<std::size_t> rowBeforePress_;

    QListWidget* lstCheats = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnAdd = nullptr;
};

} // namespace kiv
