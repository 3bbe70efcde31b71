/*
 * Tests TextSearch through a scripted host that stands in for a text field: answers are queued
 * beforehand, each prompt and notice is logged in asked, and the replacements change a real
 * string. A test sets the text, the selection and the answers, calls run(), and then compares
 * text, selection and log. The search object is kept between runs where a test needs its
 * remembered texts. The last test checks findAllNoCase on its own.
 */
#include "base/text_case.h"
#include "base/text_search.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace kiv {
namespace {

// A text field with scripted prompts. Every selection it is asked to make is checked against the live
// text, so a search that drifts after a replacement shows up at once.
class ScriptedField final : public TextSearchHost {
public:
    explicit ScriptedField(std::string initial) : text(std::move(initial)) {}

    std::string text;
    TextSelection current;
    std::deque<std::string> textAnswers;
    std::deque<ReplaceAnswer> replaceAnswers;
    std::vector<std::string> asked; // every prompt, in order: "title|prompt|initial", questions, notices
    std::size_t wholeTextReplacements = 0;
    // Guards against drifting offsets: a selection that has slipped by a character after a
    // replacement no longer spells this text.
    std::string expectedSelection; // compared without regard to case when not empty

    std::string askText(const std::string& prompt, const std::string& title, const std::string& initial) override {
        asked.push_back(title + "|" + prompt + "|" + initial);
        // With no answer queued the prompt returns an empty string, which is how the tests play a
        // cancelled prompt.
        std::string answer = textAnswers.empty() ? std::string() : textAnswers.front();
        if (!textAnswers.empty()) {
            textAnswers.pop_front();
        }
        return answer;
    }
    ReplaceAnswer askReplace(const std::string& question) override {
        asked.push_back(question);
        if (replaceAnswers.empty()) {
            // A question the test did not plan for fails it, and Cancel is answered so that the
            // search can end instead of asking on.
            ADD_FAILURE() << "unexpected question " << question;
            return ReplaceAnswer::Cancel;
        }
        const ReplaceAnswer answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    void notice(const std::string& message) override { asked.push_back(message); }
    TextSelection selection() const override { return current; }
    void select(TextSelection selection) override {
        // ASSERT_LE returns from this function on failure, so a selection past the end is never
        // stored.
        ASSERT_LE(selection.end(), text.size());
        if (!expectedSelection.empty()) {
            EXPECT_TRUE(equalsNoCase(text.substr(selection.start, selection.length), expectedSelection));
        }
        current = selection;
    }
    void replaceSelection(const std::string& replacement) override {
        text.replace(current.start, current.length, replacement);
        // Leaves an empty selection just behind the new text, so a search going on from there does
        // not meet the replacement again.
        current = {current.start + replacement.size(), 0};
    }
    // The positions refer to the text before any replacement and must ascend without overlapping.
    // For "ab ab" with positions 0 and 3, length 2 and replacement "x", the loop builds "x x",
    // copying the space between from the old text.
    void replaceOccurrences(const std::vector<std::size_t>& positions, std::size_t length,
                            const std::string& replacement) override {
        std::string replaced;
        std::size_t copied = 0;
        for (const std::size_t position : positions) {
            EXPECT_GE(position, copied);
            replaced += text.substr(copied, position - copied) + replacement;
            copied = position + length;
        }
        // Set before the tail is added, so the cursor lands behind the last replacement and not at
        // the end of the text.
        current = {replaced.size(), 0};
        text = replaced + text.substr(copied);
        ++wholeTextReplacements;
    }

    void run(TextSearch& search, bool ask, bool replace) { search.findNext(text, *this, ask, replace); }
};

// The matches at 0 and 5 differ in case from the search text. The third run finds nothing further,
// so it leaves the selection where it was and adds a notice.
TEST(TextSearch, FindAndFindNextWalkForwardWithoutWrapping) {
    ScriptedField field("Code codE");
    field.textAnswers = {"code"};
    TextSearch search;
    field.run(search, true, false);
    EXPECT_EQ(field.current, (TextSelection{0, 4}));
    field.run(search, false, false);
    EXPECT_EQ(field.current, (TextSelection{5, 4}));
    field.run(search, false, false);
    EXPECT_EQ(field.current, (TextSelection{5, 4}));
    EXPECT_EQ(field.asked, (std::vector<std::string>{"Find Text|Text:|", "Text not found."}));
}

TEST(TextSearch, AnEmptyAnswerKeepsTheSearchTextAndChangesNothing) {
    ScriptedField field("abc abc");
    TextSearch search;
    search.findtext = "abc";
    field.current = {1, 0};
    field.run(search, true, false); // cancelled: answers empty
    EXPECT_EQ(search.findtext, "abc");
    EXPECT_EQ(field.current, (TextSelection{1, 0}));
    // Find Next with no search text asks first, offering nothing.
    TextSearch fresh;
    field.run(fresh, false, false);
    EXPECT_EQ(field.asked, (std::vector<std::string>{"Find Text|Text:|abc", "Find Text|Text:|"}));
}

// The replacement contains the search text, so a search that read its own output would find
// "Cheat" again without end. Selecting everything first makes this a single replaceOccurrences
// call without a question for each match.
TEST(TextSearch, ReplaceAllAfterSelectAllDoesNotFindItsOwnReplacements) {
    ScriptedField field("cheat a CHEAT b Cheat");
    field.current = {0, field.text.size()};
    field.textAnswers = {"cheat", "Cheats"};
    TextSearch search;
    field.run(search, true, true);
    EXPECT_EQ(field.text, "Cheats a Cheats b Cheats");
    EXPECT_EQ(field.current, (TextSelection{field.text.size(), 0}));
    EXPECT_EQ(field.wholeTextReplacements, 1U);
    EXPECT_EQ(field.asked,
              (std::vector<std::string>{"Find Text|Text:|", "Replace 'cheat'|Replace With:|", "Replace completed."}));
}

TEST(TextSearch, ReplaceAllWithNothingFoundOnlyReports) {
    ScriptedField field("abc");
    field.current = {0, 3};
    field.textAnswers = {"x", "y"};
    TextSearch search;
    field.run(search, true, true);
    EXPECT_EQ(field.text, "abc");
    EXPECT_EQ(field.wholeTextReplacements, 0U);
    EXPECT_EQ(field.asked.back(), "Replace completed.");
}

// The whole text is selected as in the tests above, but equal texts rule out replacing all. No
// replace answers are queued, so a question would fail the test.
TEST(TextSearch, ReplacementEqualToTheSearchTextNeverReplacesAll) {
    ScriptedField field("ab ab");
    field.current = {0, field.text.size()};
    field.textAnswers = {"ab", "ab"};
    TextSearch search;
    field.run(search, true, true); // searches after the selection, which is the end
    EXPECT_EQ(field.wholeTextReplacements, 0U);
    EXPECT_EQ(field.asked.back(), "Text not found.");
}

TEST(TextSearch, InteractiveReplaceAsksForEachOccurrenceInTurn) {
    ScriptedField field("x ab ab ab ab");
    field.expectedSelection = "ab";
    field.textAnswers = {"AB", "long"};
    field.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::No, ReplaceAnswer::Yes, ReplaceAnswer::Cancel};
    TextSearch search;
    field.run(search, true, true);
    // The matches stand at 2, 5, 8 and 11. Yes at 2 adds two characters, so the next are at 7,
    // refused, and 10, replaced; that moves the last from 13 to 15, where Cancel stops.
    EXPECT_EQ(field.text, "x long ab long ab");
    EXPECT_EQ(field.current, (TextSelection{15, 2})); // the occurrence where Cancel was answered
    // Two text prompts and four questions; Cancel adds no notice.
    EXPECT_EQ(field.asked.size(), 6U);
    EXPECT_EQ(field.asked[2], "Replace with 'long'?");

    // The replacement is remembered and offered; running to the end reports "Text not found.".
    field.textAnswers = {"ab", ""};
    field.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::No};
    // The search does not wrap, so it has to start from the top to meet the "ab" at 7 again.
    field.current = {0, 0};
    field.run(search, true, true);
    EXPECT_EQ(field.asked[6], "Find Text|Text:|AB");
    EXPECT_EQ(field.asked[7], "Replace 'ab'|Replace With:|long");
    // Yes at 7 removes "ab" and leaves two spaces side by side; No keeps the last one, now at 13.
    EXPECT_EQ(field.text, "x long  long ab"); // an empty answer makes the replacement empty
    EXPECT_EQ(field.asked.back(), "Text not found.");
}

// Matches do not overlap: in "aaaaa" the search goes on at 2 after the match at 0, and at 4 only
// one letter is left. The second case pairs the two cases of a letter outside ASCII, and an empty
// search text finds nothing.
TEST(TextSearch, ReplaceAllFindsEachOccurrenceAfterTheOneBefore) {
    const struct {
        std::string text, find;
        std::vector<std::size_t> positions;
    } cases[] = {
        {"aaaaa", "aa", {0, 2}},
        {"\xC4pfel \xE4PFEL", "\xE4pfel", {0, 6}},
        {"abc", "abcd", {}},
        {"abc", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findAllNoCase(c.text, c.find), c.positions) << c.text;
    }
}

} // namespace
} // namespace kiv
