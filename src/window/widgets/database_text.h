#pragma once
// The one bridge between the database's Windows-1252 bytes and the QStrings of the widgets.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

QString toQString(std::string_view bytes);

// The bytes of the text, or nothing when it holds a character that Windows-1252 cannot hold.
std::optional<std::string> toDatabaseBytes(const QString& text);

// The first character of the text that Windows-1252 cannot hold; nothing when every one fits.
std::optional<QString> firstUnstorableCharacter(const QString& text);

} // namespace kiv
