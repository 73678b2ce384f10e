#include "screen/Fonts.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace idealgas {

namespace {

// Code page 437 as Unicode, including the graphic characters of the control range.
constexpr std::array<char32_t, 256> Cp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

#ifndef __EMSCRIPTEN__
// Reads a whole file; gzread passes uncompressed files through unchanged.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  out.clear();
  uint8_t buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  if (!ok) error = "cannot read " + path;
  return ok;
}
#else
// The page carries the font files inside its module, the compressed one unpacked
// when the page was built: plain reads.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  out.clear();
  uint8_t buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) error = "cannot read " + path;
  return ok;
}
#endif

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[i]; advances i.  Returns false on a malformed byte.
bool NextUtf8(const std::vector<uint8_t>& d, size_t& i, size_t end, char32_t& cp) {
  uint8_t b = d[i++];
  int more = b < 0x80             ? 0
             : (b & 0xE0) == 0xC0 ? 1
             : (b & 0xF0) == 0xE0 ? 2
             : (b & 0xF8) == 0xF0 ? 3
                                  : -1;
  if (more < 0) return false;
  cp = more == 0 ? b : b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= end || (d[i] & 0xC0) != 0x80) return false;
    cp = cp << 6 | (d[i++] & 0x3F);
  }
  return true;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return Cp437[code]; }

bool LoadBitmapFont(const std::string& path, BitmapFont& out, std::string& error) {
  std::vector<uint8_t> d;
  if (!ReadFile(path, d, error)) return false;
  size_t glyphsAt, count, height, width, bytesPerGlyph;
  bool hasTable, psf2;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    psf2 = false;
    count = (d[2] & 1) ? 512 : 256;
    hasTable = (d[2] & 6) != 0;
    height = bytesPerGlyph = d[3];
    width = 8;
    glyphsAt = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    psf2 = true;
    glyphsAt = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    count = Le32(d, 16);
    bytesPerGlyph = Le32(d, 20);
    height = Le32(d, 24);
    width = Le32(d, 28);
  } else {
    error = path + " is not a PSF console font";
    return false;
  }
  if (width != 8 || height != 8 || bytesPerGlyph != 8) {
    error = path + " is not an 8 x 8 font";
    return false;
  }
  size_t tableAt = glyphsAt + count * bytesPerGlyph;
  if (count == 0 || count > 65536 || tableAt > d.size()) {
    error = path + " is truncated";
    return false;
  }

  // Unicode code point -> glyph number, the first glyph listing it winning.
  std::vector<std::pair<char32_t, size_t>> map;
  if (hasTable) {
    size_t i = tableAt;
    size_t g = 0;
    bool inSequence = false;  // after the sequence mark only whole sequences follow
    while (g < count && i < d.size()) {
      if (!psf2) {
        if (i + 1 >= d.size()) break;
        char32_t u = char32_t(d[i] | d[i + 1] << 8);
        i += 2;
        if (u == 0xFFFF) {
          ++g;
          inSequence = false;
        } else if (u == 0xFFFE)
          inSequence = true;
        else if (!inSequence)
          map.emplace_back(u, g);
      } else {
        if (d[i] == 0xFF) {
          ++i;
          ++g;
          inSequence = false;
          continue;
        }
        if (d[i] == 0xFE) {
          ++i;
          inSequence = true;
          continue;
        }
        char32_t u;
        if (!NextUtf8(d, i, d.size(), u)) {
          error = path + " has a malformed Unicode table";
          return false;
        }
        if (!inSequence) map.emplace_back(u, g);
      }
    }
  }
  auto glyphOf = [&](char32_t u, size_t& g) {
    for (auto& [cp, glyph] : map)
      if (cp == u) {
        g = glyph;
        return true;
      }
    return false;
  };

  out = BitmapFont{};
  for (int code = 0; code < 256; ++code) {
    size_t g = 0;
    bool found = hasTable ? glyphOf(Cp437[code], g) || glyphOf(0xFFFD, g) : size_t(code) < count;
    if (!hasTable) g = size_t(code);
    if (code == 0 || Cp437[code] == U' ') found = false;  // blanks need no glyph
    if (!found) continue;
    std::memcpy(out.Glyphs[code].data(), &d[glyphsAt + g * bytesPerGlyph], 8);
    out.Present[code] = true;
  }
  return true;
}

namespace {

// One glyph of a .jhf file: "NNNNNCCC" then CCC coordinate pairs (bounds first),
// each coordinate a character offset by 'R'; the pair " R" lifts the pen.
bool ParseJhfGlyph(std::string_view text, size_t& i, StrokeGlyph& g) {
  while (i < text.size() && (text[i] == '\n' || text[i] == '\r')) ++i;
  if (i + 8 > text.size()) return false;
  std::string_view head = text.substr(i, 8);
  if (head.find_first_of("\r\n") != std::string_view::npos) return false;
  int pairs = 0;
  for (char c : head.substr(5, 3)) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    pairs = pairs * 10 + (c - '0');
  }
  i += 8;
  if (pairs < 1) return false;
  // Long glyphs may be wrapped onto further lines.
  std::string data;
  while (data.size() < 2 * size_t(pairs) && i < text.size()) {
    char c = text[i++];
    if (c != '\n' && c != '\r') data += c;
  }
  if (data.size() < 2 * size_t(pairs)) return false;
  g = StrokeGlyph{};
  g.Left = (data[0] - 'R') * StrokeSub;
  g.Right = (data[1] - 'R') * StrokeSub;
  std::vector<StrokePoint> stroke;
  for (int p = 1; p < pairs; ++p) {
    char a = data[2 * p], b = data[2 * p + 1];
    if (a == ' ' && b == 'R') {
      if (!stroke.empty()) g.Strokes.push_back(std::move(stroke));
      stroke.clear();
      continue;
    }
    stroke.push_back({(a - 'R') * StrokeSub, (b - 'R') * StrokeSub});
  }
  if (!stroke.empty()) g.Strokes.push_back(std::move(stroke));
  return true;
}

struct Box {
  int MinX = 1 << 30, MinY = 1 << 30, MaxX = -(1 << 30), MaxY = -(1 << 30);
};

Box BoxOf(const StrokeGlyph& g) {
  Box b;
  for (auto& s : g.Strokes)
    for (auto& p : s) {
      b.MinX = std::min(b.MinX, p.X);
      b.MaxX = std::max(b.MaxX, p.X);
      b.MinY = std::min(b.MinY, p.Y);
      b.MaxY = std::max(b.MaxY, p.Y);
    }
  return b;
}

// A letter with two dots above it, each dot the font's own full stop moved into place.
StrokeGlyph WithDiaeresis(const StrokeGlyph& base, const StrokeGlyph& stop, bool capital) {
  StrokeGlyph g = base;
  Box b = BoxOf(base), d = BoxOf(stop);
  if (base.Strokes.empty() || stop.Strokes.empty()) return g;
  constexpr int U = StrokeSub;
  int centre = (b.MinX + b.MaxX) / 2;
  int halfGap = capital ? 9 * U / 2 : 7 * U / 2;  // dot centre to letter centre
  int dotCentre = (d.MinX + d.MaxX) / 2;
  // Air between dots and letter: enough to stay a visible gap at half scale.
  int dy = b.MinY - (capital ? 2 : 3) * U - d.MaxY;
  for (int side : {-1, 1}) {
    int dx = centre + side * halfGap - dotCentre;
    for (auto& s : stop.Strokes) {
      std::vector<StrokePoint> moved;
      moved.reserve(s.size());
      for (auto& p : s) moved.push_back({p.X + dx, p.Y + dy});
      g.Strokes.push_back(std::move(moved));
    }
  }
  return g;
}

// A letter with a mark above or below it, drawn with the pen's strokes as a triplex
// letter is: `mark` in font units, x from the letter's centre, y from the top of its ink
// (above) or from its foot (below, y > 0).
StrokeGlyph WithMark(const StrokeGlyph& base, std::initializer_list<std::vector<StrokePoint>> mark,
                     bool below) {
  StrokeGlyph g = base;
  if (base.Strokes.empty()) return g;
  constexpr int U = StrokeSub;
  const Box b = BoxOf(base);
  const int cx = (b.MinX + b.MaxX) / 2, cy = below ? b.MaxY : b.MinY;
  for (const auto& s : mark) {
    std::vector<StrokePoint> moved;
    moved.reserve(s.size());
    for (const auto& p : s) moved.push_back({cx + p.X * U, cy + p.Y * U});
    g.Strokes.push_back(std::move(moved));
  }
  return g;
}

// The letter without the strokes wholly above `top` (the dot of the i).
StrokeGlyph Dotless(const StrokeGlyph& base, int top) {
  StrokeGlyph g = base;
  g.Strokes.clear();
  for (const auto& s : base.Strokes) {
    Box sb;
    for (const auto& p : s) sb.MaxY = std::max(sb.MaxY, p.Y);
    if (sb.MaxY >= top) g.Strokes.push_back(s);
  }
  return g;
}

// The glyph turned upside down within its own box (the inverted ? and ! of Spanish).
StrokeGlyph Inverted(const StrokeGlyph& base) {
  StrokeGlyph g = base;
  const Box b = BoxOf(base);
  for (auto& s : g.Strokes)
    for (auto& p : s) p = {b.MinX + b.MaxX - p.X, b.MinY + b.MaxY - p.Y};
  return g;
}

// The sharp s, built from the font's capital B: the stem gets a rounded top
// running into the upper bowl, the upper serifs go, the bowls no longer join the
// stem at the waist and the foot, the stem stands on a serif of its own, and the
// letter is drawn a little narrower than the capital.
StrokeGlyph SharpS(const StrokeGlyph& b) {
  constexpr int U = StrokeSub;
  Box box = BoxOf(b);
  if (b.Strokes.empty()) return b;
  int top = box.MinY, base = box.MaxY;
  // The stem: the straight vertical strokes running from top to foot.
  int stemL = 1 << 30, stemR = -(1 << 30);
  auto isStem = [&](const std::vector<StrokePoint>& s) {
    return s.size() == 2 && s[0].X == s[1].X && std::min(s[0].Y, s[1].Y) <= top + U &&
           std::max(s[0].Y, s[1].Y) >= base - U;
  };
  for (auto& s : b.Strokes)
    if (isStem(s)) {
      stemL = std::min(stemL, s[0].X);
      stemR = std::max(stemR, s[0].X);
    }
  if (stemL > stemR) return b;  // not a B we know how to reshape

  StrokeGlyph g;
  g.Left = b.Left;
  int shoulder = top + 5 * U;  // where the stem turns into the arc
  for (auto s : b.Strokes) {
    Box sb;
    for (auto& p : s) {
      sb.MinX = std::min(sb.MinX, p.X);
      sb.MaxX = std::max(sb.MaxX, p.X);
      sb.MaxY = std::max(sb.MaxY, p.Y);
    }
    if (sb.MaxY <= top + 2 * U && sb.MaxX <= stemR + 2 * U) continue;  // an upper serif
    bool reachesBowl = sb.MaxX > stemR + 4 * U;
    if (isStem(s)) {
      auto& upper = s[0].Y < s[1].Y ? s[0] : s[1];
      upper.Y = std::max(upper.Y, shoulder);
    }
    if (reachesBowl && s.front().X < stemL && s.front().Y == top) {
      // The top bar: begin it as an arc rising from the stem.
      std::vector<StrokePoint> arc = {
          {stemL, shoulder}, {stemL, top + 3 * U}, {stemL + U, top + U}, {stemL + 3 * U, top}};
      for (auto& p : s)
        if (p.X > stemL + 3 * U) arc.push_back(p);
      s = std::move(arc);
      g.Strokes.push_back({{stemR, shoulder},
                           {stemR, top + 3 * U},
                           {stemR + U, top + 2 * U},
                           {stemR + 3 * U, top + U}});
    }
    if (reachesBowl && s.front().X == stemR && s.front().Y > shoulder && s.front().Y < base - U)
      s.front().X = stemR + 3 * U;  // the waist, off the stem
    if (reachesBowl && s.back().X < stemL && s.back().Y == base) {
      s.back() = {stemR + 4 * U, base};  // the foot of the lower bowl, off the stem
      s.push_back({stemR + 3 * U, base - U});
    }
    g.Strokes.push_back(std::move(s));
  }
  g.Strokes.push_back({{stemL - 3 * U, base}, {stemR + 2 * U, base}});

  auto squeeze = [&](int x) { return stemL + ((x - stemL) * 17 + (x >= stemL ? 10 : -10)) / 20; };
  for (auto& s : g.Strokes)
    for (auto& p : s) p.X = squeeze(p.X);
  g.Right = squeeze(b.Right);
  return g;
}

}  // namespace

bool LoadStrokeFont(const std::string& path, StrokeFont& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return false;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  out = StrokeFont{};
  size_t i = 0;
  for (int code = 32; code <= 126; ++code) {
    if (!ParseJhfGlyph(text, i, out.Glyphs[code])) {
      error = path + ": glyph for character " + std::to_string(code) + " missing or malformed";
      return false;
    }
  }
  auto& G = out.Glyphs;
  // A glyph whose file entry gives it no width (the J of the triplex file) would be
  // overwritten by the next letter: give it its ink and the usual two units each side.
  for (int code = 33; code <= 126; ++code) {
    StrokeGlyph& g = G[code];
    if (g.Right <= g.Left && !g.Strokes.empty()) {
      const Box b = BoxOf(g);
      g.Left = b.MinX - 2 * StrokeSub;
      g.Right = b.MaxX + 2 * StrokeSub;
    }
  }
  const StrokeGlyph& stop = G['.'];
  G[0x84] = WithDiaeresis(G['a'], stop, false);  // ä
  G[0x94] = WithDiaeresis(G['o'], stop, false);  // ö
  G[0x81] = WithDiaeresis(G['u'], stop, false);  // ü
  G[0x8E] = WithDiaeresis(G['A'], stop, true);   // Ä
  G[0x99] = WithDiaeresis(G['O'], stop, true);   // Ö
  G[0x9A] = WithDiaeresis(G['U'], stop, true);   // Ü
  G[0xE1] = SharpS(G['B']);                      // ß
  // The marked letters of French and Spanish, on the lower case only: each mark stays
  // below the top of the capitals.
  const std::initializer_list<std::vector<StrokePoint>> acute = {
      {{-1, -3}, {2, -7}}, {{0, -3}, {3, -7}}, {{-1, -3}, {3, -7}}};
  const std::initializer_list<std::vector<StrokePoint>> grave = {
      {{1, -3}, {-2, -7}}, {{0, -3}, {-3, -7}}, {{1, -3}, {-3, -7}}};
  const std::initializer_list<std::vector<StrokePoint>> tilde = {
      {{-4, -3}, {-3, -5}, {-1, -5}, {1, -3}, {3, -3}, {4, -5}},
      {{-4, -4}, {-3, -6}, {-1, -6}, {1, -4}, {3, -4}, {4, -6}}};
  const std::initializer_list<std::vector<StrokePoint>> cedilla = {
      {{0, 0}, {0, 2}, {2, 3}, {2, 4}, {0, 5}, {-2, 5}}, {{1, 0}, {1, 2}}};
  const int xHeight = BoxOf(G['x']).MinY;
  const StrokeGlyph dotlessI = Dotless(G['i'], xHeight);
  G[0x82] = WithMark(G['e'], acute, false);    // é
  G[0x8A] = WithMark(G['e'], grave, false);    // è
  G[0x85] = WithMark(G['a'], grave, false);    // à
  G[0x87] = WithMark(G['c'], cedilla, true);   // ç
  G[0xA0] = WithMark(G['a'], acute, false);    // á
  G[0xA1] = WithMark(dotlessI, acute, false);  // í
  G[0xA2] = WithMark(G['o'], acute, false);    // ó
  G[0xA3] = WithMark(G['u'], acute, false);    // ú
  G[0x97] = WithMark(G['u'], grave, false);    // ù
  G[0xA4] = WithMark(G['n'], tilde, false);    // ñ
  G[0xA8] = Inverted(G['?']);                  // ¿
  G[0xAD] = Inverted(G['!']);                  // ¡
  G[0x90] =
      WithMark(G['E'], {{{-1, -1}, {2, -4}}, {{0, -1}, {3, -4}}}, false);  // É, its mark flatter
  // Every other code draws as a blank of the width of a space.
  for (int code = 0; code < 256; ++code)
    if (code < 32 || code > 126)
      if (G[code].Strokes.empty()) G[code] = G[' '];
  // A text's position is the top of the highest glyph the program writes (brackets
  // reach above the capitals), so that every text lies wholly below it and a bar from
  // there down erases it.
  Box all;
  for (int code = 32; code <= 126; ++code) all.MinY = std::min(all.MinY, BoxOf(G[code]).MinY);
  for (int code : {0x84, 0x94, 0x81, 0xE1}) all.MinY = std::min(all.MinY, BoxOf(G[code]).MinY);
  Box h = BoxOf(G['H']);
  if (all.MinY < h.MaxY) {
    out.Top = all.MinY;
    out.Baseline = h.MaxY;
  }
  return true;
}

bool LoadFonts(Fonts& out, std::string& error, const FontPaths& paths) {
  out.StrokeLoaded = false;
  if (!LoadBitmapFont(paths.Bitmap, out.Bitmap, error)) {
    error = "cannot load the 8 x 8 screen font: " + error;
    return false;
  }
  std::string strokeError;
  out.StrokeLoaded = LoadStrokeFont(paths.Stroke, out.Stroke, strokeError);
  return true;
}

StrokeScale StrokeScaleFor(int size) {
  size = std::clamp(size, 1, 10);
  return {size + 2, 6};
}

}  // namespace idealgas
