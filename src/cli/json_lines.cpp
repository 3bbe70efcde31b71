/*
 * Builds JSON text directly in a string. A JsonObject holds its text without the closing brace:
 * each adding method calls field() for the comma and name and then appends its value, while json()
 * and line() close a copy, so fields can still be added afterwards. Names and text values pass
 * through appendJsonString, which keeps raw line breaks out, so a record stays on one line.
 */
#include "cli/json_lines.h"

#include "base/utf8.h"

namespace kiv::cli {

namespace {

// A byte that goes into a JSON string as it is.
bool isPlain(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

} // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t at = 0; at < utf8.size();) {
        // The plain bytes up to the next one that needs more, at once.
        std::size_t plain = at;
        while (plain < utf8.size() && isPlain(static_cast<unsigned char>(utf8[plain]))) {
            ++plain;
        }
        out.append(utf8, at, plain - at);
        at = plain;
        if (at == utf8.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte >= 0x80) {
            const auto character = utf8CodePointAt(utf8, at);
            // A valid sequence is copied whole, `second` being its length in bytes. Otherwise one
            // byte is replaced by the escape and the next is tried afresh, so a broken sequence
            // does not swallow the text after it.
            out.append(character ? utf8.substr(at, character->second) : std::string_view("\\ufffd"));
            at += character ? character->second : 1;
            continue;
        }
        ++at;
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append("\\u00").push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    out.push_back('"');
}

void JsonObject::field(std::string_view name) {
    // json_ starts as "{", so a size of 1 means that no field has been added and no comma is due.
    // Names are not compared, so the caller must not give one twice.
    if (json_.size() > 1) {
        json_.push_back(',');
    }
    appendJsonString(json_, name);
    json_.push_back(':');
}

JsonObject& JsonObject::text(std::string_view name, std::string_view utf8) {
    field(name);
    appendJsonString(json_, utf8);
    return *this;
}

JsonObject& JsonObject::number(std::string_view name, std::size_t value) {
    field(name);
    json_.append(std::to_string(value));
    return *this;
}

JsonObject& JsonObject::numbers(std::string_view name, const std::vector<std::size_t>& values) {
    field(name);
    json_.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        json_.append(i == 0 ? "" : ",").append(std::to_string(values[i]));
    }
    json_.push_back(']');
    return *this;
}

JsonObject& JsonObject::texts(std::string_view name, const std::vector<std::string>& utf8) {
    field(name);
    json_.push_back('[');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        json_.append(i == 0 ? "" : ",");
        appendJsonString(json_, utf8[i]);
    }
    json_.push_back(']');
    return *this;
}

JsonObject& JsonObject::objects(std::string_view name, const std::vector<JsonObject>& objects) {
    field(name);
    json_.push_back('[');
    for (std::size_t i = 0; i < objects.size(); ++i) {
        json_.append(i == 0 ? "" : ",").append(objects[i].json());
    }
    json_.push_back(']');
    return *this;
}

void printSummary(std::ostream& out, const JsonObject& summary) {
    out << "{\"summary\":" << summary.json() << "}\n";
}

} // namespace kiv::cli
