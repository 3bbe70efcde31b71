#include "cli/console_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kiv::cli {
namespace {

TEST(ConsoleText, ShowsWholeCharactersInUtf16) {
    std::vector<std::u16string> shown;
    {
        Utf16ConsoleBuffer console([&](std::u16string_view text) {
            shown.emplace_back(text);
            return true;
        });
        std::ostream out(&console);
        // A character cut between two writes waits for its last byte.
        out << "Caf\xC3" << std::flush;
        out << "\xA9 \xE6\x97\xA5\n" << std::flush;
        out << "end\xE2\x82";
    }
    // What never got its last bytes shows as U+FFFD when the console goes.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Caf", u"\u00E9 \u65E5\n", u"end\uFFFD\uFFFD"}));
}

TEST(ConsoleText, AConsoleThatCannotShowTheTextFailsTheStream) {
    Utf16ConsoleBuffer console([](std::u16string_view) { return false; });
    std::ostream out(&console);
    out << "lost" << std::flush;
    EXPECT_TRUE(out.bad());
}

} // namespace
} // namespace kiv::cli
