// Typed characters in the program's code page (437): what the window and the page
// make of the text a key types.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace idealgas {

// The code page 437 code of a Unicode character, or -1 where it has none.
// Printable ASCII maps to itself; control characters have none.
int UnicodeToCp437(char32_t c);
// Appends the code page 437 codes of the UTF-8 text to `codes`, dropping
// characters without one.
void AppendCp437(std::string_view utf8, std::deque<uint8_t>& codes);
// A text of the screens (code page 437) in UTF-8, each code as the character the screen
// font draws for it; a line end stays a line end.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace idealgas
