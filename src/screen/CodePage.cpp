#include "screen/CodePage.h"

#include "screen/Fonts.h"

namespace idealgas {

int UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return int(c);
  if (c < 0xA0) return -1;
  for (int code = 128; code < 256; ++code)
    if (Cp437ToUnicode(uint8_t(code)) == c) return code;
  if (c == 0x03B2) return 0xE1;  // beta, drawn like sharp s
  if (c == 0x03BC) return 0xE6;  // mu, the same glyph as the micro sign
  return -1;
}

void AppendCp437(std::string_view utf8, std::deque<uint8_t>& codes) {
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = uint8_t(utf8[i]);
    int length = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    if (length == 0 || i + length > utf8.size()) {  // stray byte: skip it
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto t = uint8_t(utf8[i + k]);
      valid = valid && (t >> 6) == 0x2;
      c = (c << 6) | (t & 0x3F);
    }
    if (!valid) {
      ++i;
      continue;
    }
    i += length;
    if (int code = UnicodeToCp437(c); code >= 0) codes.push_back(uint8_t(code));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char byte : cp437) {
    const auto code = uint8_t(byte);
    // The line ends of a text of several lines stay; the other control codes are glyphs.
    const char32_t c = code == '\n' || (code >= 0x20 && code < 0x7F) ? char32_t(code)
                                                                     : Cp437ToUnicode(code);
    if (c == 0) continue;  // no glyph
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace idealgas
