#pragma once
// Sort Games done the slow, obvious way: every block inserted one by one into a new text by a walk over
// its header lines. The fast sort of the document must give exactly this text.

#include <string>

namespace kiv::test {

std::string literalSortGames(std::string text);

} // namespace kiv::test
