#pragma once
// Find, find next, replace and replace-all of the game text editor, over the editor's text as bytes
// (one byte per character of the text field, so positions are the field's positions). The host owns
// the text field and the prompts; this owns the order of the questions and where each search starts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct TextSelection {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t end() const { return start + length; }
    bool operator==(const TextSelection&) const = default;
};

enum class ReplaceAnswer { Yes, No, Cancel };

class TextSearchHost {
public:
    virtual ~TextSearchHost() = default;
    // An input box; a cancelled box answers an empty text.
    virtual std::string askText(const std::string& prompt, const std::string& title, const std::string& initial) = 0;
    virtual ReplaceAnswer askReplace(const std::string& question) = 0;
    virtual void notice(const std::string& message) = 0;

    virtual TextSelection selection() const = 0;
    virtual void select(TextSelection selection) = 0;
    // Replaces the selection; the caret goes just after the inserted text.
    virtual void replaceSelection(const std::string& replacement) = 0;
    // Replace-all: replaces the `length` characters at each of the positions (ascending, apart, in the
    // text as it was) in one go, leaving the caret just after the last inserted replacement.
    virtual void replaceOccurrences(const std::vector<std::size_t>& positions, std::size_t length,
                                    const std::string& replacement) = 0;
};

// Every occurrence of `find` (letter case ignored), left to right, each search resuming after the one
// before: what a replace-all replaces, since it never looks into a replacement it inserted.
std::vector<std::size_t> findAllNoCase(std::string_view text, std::string_view find);

class TextSearch {
public:
    std::string findtext;

    // `text` is a copy of the field's text when the command starts (the field changes as it runs). Ask: ask for the
    // search text first. Replace: replace what is found (asking for each occurrence unless the whole text was
    // selected).
    void findNext(std::string text, TextSearchHost& host, bool Ask, bool Replace);

private:
    std::string replacetext_;
};

} // namespace kiv
