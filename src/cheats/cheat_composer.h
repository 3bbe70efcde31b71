#pragma once
// Writing a cheat entry: the lines composed from a cheat record, and the editor's free text for codes
// and code extensions brought into stored form.

#include "cheats/cheat.h"

#include <string>
#include <string_view>

namespace kiv {

// Description line ("§N "/"§R " for a joker, else "&" for a group, else a quotation mark), the comment
// line when there are comments, then the codes and extensions as they are (a last line without CR LF
// gets one). A joker is never written as a group.
std::string composeCheat(const Cheat& cheat);
// The same lines appended to `out`.
void appendComposedCheat(std::string& out, const Cheat& cheat);

// The code lines of a codes field: each line trimmed, in capitals, reduced to hex digits and "?", and
// kept as "XXXXXXXX XXXX" + CR LF only when exactly twelve characters remain.
std::string formatCodes(std::string_view codesField);

// The extension lines of an extensions field: each non-empty trimmed line + CR LF, with "$" put in
// front of a line that does not begin with "$", "?" or "%".
std::string formatExtensions(std::string_view extensionsField);

} // namespace kiv
