#pragma once
// A game block in the text editor's field and back, byte for byte. The field breaks lines at every CR,
// LF and CR LF alike, so the block's CR LF line ends become the field's line breaks, and a CR or LF
// that stands alone in a line is shown as the control picture ␍ or ␊ and written back as that byte.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QTextDocument;

namespace kiv {

QString editorTextOfBlock(std::string_view block);

// The bytes of the field's text; nothing when it holds a character Windows-1252 cannot hold.
std::optional<std::string> blockOfEditorText(const QString& text);

// The field's text as it holds it (line breaks as QChar::ParagraphSeparator, non-breaking spaces kept).
QString rawEditorText(const QTextDocument& document);

// One byte per character of the field's text, for searching: positions are the field's positions.
// Line breaks and characters that cannot be stored stand as LF, which no search text holds.
std::string searchableEditorText(const QString& text);

} // namespace kiv
