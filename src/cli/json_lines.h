#pragma once
// Output for scripts (--json): one JSON object a line, the same records as the text output with named
// fields, then one summary object {"summary": {...}}. Database bytes go into a record as UTF-8 (toUtf8).
//
// Written here field by field rather than through a JSON library's objects: listing a database's
// games that way took ten times as long as listing them as text.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::cli {

// A JSON object, its fields in the order they are given.
class JsonObject {
public:
    JsonObject& text(std::string_view name, std::string_view utf8);
    JsonObject& number(std::string_view name, std::size_t value);
    JsonObject& numbers(std::string_view name, const std::vector<std::size_t>& values);
    JsonObject& texts(std::string_view name, const std::vector<std::string>& utf8);
    JsonObject& objects(std::string_view name, const std::vector<JsonObject>& objects);

    std::string json() const { return json_ + "}"; }
    // The object as a line of JSON Lines.
    std::string line() const { return json_ + "}\n"; }

private:
    void field(std::string_view name);

    std::string json_ = "{";
};

// The text as a JSON string: quoted, escaped, and what is no UTF-8 shown as U+FFFD.
void appendJsonString(std::string& out, std::string_view utf8);

// {"summary": summary}, as the last line of a command's output.
void printSummary(std::ostream& out, const JsonObject& summary);

} // namespace kiv::cli
