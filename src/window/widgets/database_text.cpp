/*
 * Converts between Windows-1252 bytes and QString one character at a time, and finds the first
 * character that has no byte.
 */
#include "window/widgets/database_text.h"

#include "base/cp1252.h"

namespace kiv {

QString toQString(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        // Where char is signed, byte 0x80 reads as -128; the cast to unsigned char makes it 128
        // before the lookup.
        text.append(QChar(static_cast<char16_t>(unicodeOfByte(static_cast<unsigned char>(byte)))));
    }
    return text;
}

std::optional<std::string> toDatabaseBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        // Every code point Windows-1252 holds lies in the basic plane, so a surrogate never fits.
        const std::optional<unsigned char> byte = byteOfUnicode(c.unicode());
        if (!byte || c.isSurrogate()) {
            // One character that does not fit drops the whole result, so a caller never gets
            // partial text.
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<QString> firstUnstorableCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An emoji takes two QChars; both are returned so that a message can show it whole.
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            return text.mid(i, 2);
        }
        if (c.isSurrogate() || !byteOfUnicode(c.unicode())) {
            return QString(c);
        }
    }
    return std::nullopt;
}

} // namespace kiv
