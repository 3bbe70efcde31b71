/*
 * Maps the bytes of a game block to the field's characters and back, with CR LF folded into one
 * character on the way in and unfolded on the way out. blockOfEditorText has to undo each choice
 * editorTextOfBlock makes, or an unedited block would come back changed. searchableEditorText goes
 * one way and keeps positions instead of bytes.
 */
#include "window/text_editor/editor_text.h"

#include "base/cp1252.h"

#include <QTextDocument>

namespace kiv {

namespace {

// Windows-1252 has neither picture, so no byte of a block turns into one by itself and the way
// back is unambiguous.
constexpr char16_t kLoneCr = 0x240D; // SYMBOL FOR CARRIAGE RETURN
constexpr char16_t kLoneLf = 0x240A; // SYMBOL FOR LINE FEED

} // namespace

QString editorTextOfBlock(std::string_view block) {
    QString text;
    text.reserve(static_cast<qsizetype>(block.size()));
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char byte = block[i];
        // The pair is tested before the single CR: in CR CR LF the first CR becomes a picture and
        // the other two bytes one line break.
        if (byte == '\r' && i + 1 < block.size() && block[i + 1] == '\n') {
            text.append(QLatin1Char('\n'));
            ++i;
        } else if (byte == '\r') {
            text.append(QChar(kLoneCr));
        } else if (byte == '\n') {
            text.append(QChar(kLoneLf));
        } else {
            text.append(QChar(static_cast<char16_t>(unicodeOfByte(static_cast<unsigned char>(byte)))));
        }
    }
    return text;
}

std::optional<std::string> blockOfEditorText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) + 64);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            bytes += "\r\n";
            continue;
        case kLoneCr:
            bytes += '\r';
            continue;
        case kLoneLf:
            bytes += '\n';
            continue;
        default:
            break;
        }
        const std::optional<unsigned char> byte = byteOfUnicode(c.unicode());
        // A character above U+FFFF arrives as two surrogates, neither of which is a character. One
        // unstorable character gives up the whole text, so no partial block is returned.
        if (!byte || c.isSurrogate()) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

QString rawEditorText(const QTextDocument& document) {
    // toPlainText would turn non-breaking spaces (byte A0) into ordinary ones.
    return document.toRawText();
}

std::string searchableEditorText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        // Something is pushed for each character, even one without a byte: leaving one out would
        // shift the positions after it.
        const std::optional<unsigned char> byte = c.isSurrogate() ? std::nullopt : byteOfUnicode(c.unicode());
        // A search text is one line of storable characters: it never matches a line break or a stand-in.
        bytes.push_back(byte && *byte != '\r' ? static_cast<char>(*byte) : '\n');
    }
    return bytes;
}

} // namespace kiv
