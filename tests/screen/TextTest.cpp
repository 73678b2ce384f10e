// The two fonts and the text operations: loading from the Debian font files,
// glyph placement in both directions, the fallbacks, and the layout of the setup
// screens in the stroke font.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "screen/Canvas.h"
#include "screen/CodePage.h"
#include "screen/Fonts.h"

namespace idealgas {
namespace {

const Fonts& DebianFonts() {
  static Fonts fonts;
  static bool loaded = [] {
    std::string error;
    bool ok = LoadFonts(fonts, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  EXPECT_TRUE(loaded);
  return fonts;
}

struct Extent {
  int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
  long Count = 0;
};

Extent PaintedExtent(const Canvas& cv, uint8_t background = Black) {
  Extent e;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (cv.At(x, y) != background) {
        e.MinX = std::min(e.MinX, x);
        e.MaxX = std::max(e.MaxX, x);
        e.MinY = std::min(e.MinY, y);
        e.MaxY = std::max(e.MaxY, y);
        ++e.Count;
      }
  return e;
}

// Private to this process: other test runs may share the temporary directory.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "idealgas_screen_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Fonts, BothFontsLoadWithTheGermanLetters) {
  const Fonts& f = DebianFonts();
  ASSERT_TRUE(f.StrokeLoaded);
  const unsigned char german[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1};  // ä ö ü Ä Ö Ü ß
  for (int c = 33; c <= 126; ++c) {
    EXPECT_TRUE(f.Bitmap.Present[c]) << c;
    EXPECT_FALSE(f.Stroke.Glyphs[c].Strokes.empty()) << c;
  }
  for (unsigned char c : german) {
    EXPECT_TRUE(f.Bitmap.Present[c]) << int(c);
    EXPECT_FALSE(f.Stroke.Glyphs[c].Strokes.empty()) << int(c);
  }
  EXPECT_NE(f.Bitmap.Glyphs[0x84], f.Bitmap.Glyphs['a']);
  EXPECT_NE(f.Bitmap.Glyphs[0xE1], f.Bitmap.Glyphs['B']);
  EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
  EXPECT_EQ(Cp437ToUnicode(0x8E), U'\u00C4');

  // A letter with diaeresis is the letter itself with two dots above it.
  auto top = [](const StrokeGlyph& g) {
    int t = 1 << 30;
    for (auto& s : g.Strokes)
      for (auto& p : s) t = std::min(t, p.Y);
    return t;
  };
  const std::pair<unsigned char, char> umlauts[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'},
                                                    {0x8E, 'A'}, {0x99, 'O'}, {0x9A, 'U'}};
  const StrokeGlyph& stop = f.Stroke.Glyphs['.'];
  for (auto [composed, base] : umlauts) {
    const StrokeGlyph& g = f.Stroke.Glyphs[composed];
    const StrokeGlyph& b = f.Stroke.Glyphs[(unsigned char)base];
    ASSERT_EQ(g.Strokes.size(), b.Strokes.size() + 2 * stop.Strokes.size()) << base;
    EXPECT_EQ(g.Right - g.Left, b.Right - b.Left);
    for (size_t k = b.Strokes.size(); k < g.Strokes.size(); ++k)
      for (auto& p : g.Strokes[k]) EXPECT_LT(p.Y, top(b)) << base;
  }
  // Every letter that draws takes room, so the next one cannot overwrite it ("J. Krypton").
  for (int code = 33; code <= 126; ++code) {
    const StrokeGlyph& g = f.Stroke.Glyphs[code];
    if (!g.Strokes.empty()) {
      EXPECT_GT(g.Right - g.Left, 0) << char(code);
    }
  }
  // The sharp s is a letter of its own, an ascender high, not a pair of s.
  const StrokeGlyph& sz = f.Stroke.Glyphs[0xE1];
  EXPECT_EQ(top(sz), top(f.Stroke.Glyphs['B']));
  EXPECT_LT(sz.Right - sz.Left, 2 * (f.Stroke.Glyphs['s'].Right - f.Stroke.Glyphs['s'].Left));
}

// The same font written as PSF2 (UTF-8 table) reads to the same glyphs as the PSF1 file.
// The screens' texts for the page, in UTF-8: each code as the glyph the font draws, the
// line ends kept.
TEST(CodePage, TextsInUtf8AsTheFontDrawsThem) {
  const struct {
    std::string_view cp437;
    std::string_view utf8;
  } rows[] = {
      {"Pr\201fsumme", "Pr\u00fcfsumme"},
      {"Sto\xe1rate: x\xab", "Sto\u00dfrate: x\u00bd"},
      {"Kolben \x19\nhoch \x18", "Kolben \u2193\nhoch \u2191"},
      {"\250Qu\202?", "\u00bfQu\u00e9?"},
      {"A. Brom", "A. Brom"},
  };
  for (const auto& r : rows) EXPECT_EQ(Cp437ToUtf8(r.cp437), r.utf8) << r.utf8;
  // Back through the page's way in (the characters typed), every printable code comes out
  // as it went in.
  std::string all;
  for (int code = 0x20; code < 256; ++code)
    if (code != 0x7F) all += char(code);
  std::deque<uint8_t> back;
  AppendCp437(Cp437ToUtf8(all), back);
  EXPECT_EQ(std::string(back.begin(), back.end()), all);
}

TEST(Fonts, ReadsPsf2LikePsf1) {
  const std::string psf1 = FontPaths{}.Bitmap;
  gzFile in = gzopen(psf1.c_str(), "rb");
  ASSERT_TRUE(in);
  std::vector<uint8_t> d;
  uint8_t buf[4096];
  for (int n; (n = gzread(in, buf, sizeof buf)) > 0;) d.insert(d.end(), buf, buf + n);
  gzclose(in);
  ASSERT_EQ(d[0], 0x36);
  ASSERT_TRUE(d[2] & 2) << "the test needs a PSF1 file with a Unicode table";
  const uint32_t count = (d[2] & 1) ? 512 : 256;

  std::vector<uint8_t> out;
  auto le32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
  };
  out = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 32u, 1u, count, 8u, 8u, 8u}) le32(v);
  out.insert(out.end(), d.begin() + 4, d.begin() + 4 + count * 8);
  for (size_t i = 4 + count * 8; i + 1 < d.size(); i += 2) {
    uint32_t u = d[i] | d[i + 1] << 8;
    if (u == 0xFFFF)
      out.push_back(0xFF);
    else if (u == 0xFFFE)
      out.push_back(0xFE);
    else if (u < 0x80)
      out.push_back(uint8_t(u));
    else if (u < 0x800)
      out.insert(out.end(), {uint8_t(0xC0 | u >> 6), uint8_t(0x80 | (u & 0x3F))});
    else
      out.insert(out.end(), {uint8_t(0xE0 | u >> 12), uint8_t(0x80 | (u >> 6 & 0x3F)),
                             uint8_t(0x80 | (u & 0x3F))});
  }
  const std::string path = TempPath("font.psfu");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));

  BitmapFont a, b;
  std::string error;
  ASSERT_TRUE(LoadBitmapFont(psf1, a, error)) << error;
  ASSERT_TRUE(LoadBitmapFont(path, b, error)) << error;
  EXPECT_EQ(a.Glyphs, b.Glyphs);
  EXPECT_EQ(a.Present, b.Present);
  std::remove(path.c_str());
}

TEST(Fonts, MissingOrUnfitFiles) {
  Fonts f;
  std::string error;
  FontPaths paths;
  paths.Bitmap = "/nonexistent/font.psf.gz";
  EXPECT_FALSE(LoadFonts(f, error, paths));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos) << error;

  paths.Bitmap = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
  EXPECT_FALSE(LoadFonts(f, error, paths));
  EXPECT_NE(error.find("8 x 8"), std::string::npos) << error;

  // A truncated stroke font is refused as a whole.
  const std::string cut = TempPath("cut.jhf");
  {
    std::ifstream in(FontPaths{}.Stroke);
    std::ofstream out(cut);
    std::string line;
    for (int k = 0; k < 40 && std::getline(in, line); ++k) out << line << '\n';
  }
  StrokeFont stroke;
  EXPECT_FALSE(LoadStrokeFont(cut, stroke, error));
  std::remove(cut.c_str());

  // Without the stroke font the program still runs, its texts in the 8 x 8 font.
  paths = FontPaths{};
  paths.Stroke = "/nonexistent/rowmant.jhf";
  ASSERT_TRUE(LoadFonts(f, error, paths)) << error;
  EXPECT_FALSE(f.StrokeLoaded);
  static Canvas cv;
  cv.FontData = &f;
  cv.SetTextStyle(TriplexFont, VertDir, 4);
  EXPECT_EQ(cv.Font, DefaultFont);
  EXPECT_EQ(cv.Direction, VertDir);
  EXPECT_EQ(cv.CharSize, 1);
  EXPECT_EQ(cv.TextWidth("Boltzmann"), 72);
}

// Paints the text in yellow over blue and returns which pixels turned yellow;
// every other pixel must have kept its blue.
std::vector<std::vector<bool>> PaintOverBlue(Canvas& cv, int x, int y, const std::string& text) {
  cv.SetFillStyle(SolidFill, Blue);
  cv.Bar(0, 0, 639, 479);
  cv.SetColor(Yellow);
  cv.OutTextXY(x, y, text);
  std::vector<std::vector<bool>> on(ScreenHeight, std::vector<bool>(ScreenWidth));
  for (int py = 0; py < ScreenHeight; ++py)
    for (int px = 0; px < ScreenWidth; ++px) {
      EXPECT_TRUE(cv.At(px, py) == Blue || cv.At(px, py) == Yellow);
      on[py][px] = cv.At(px, py) == Yellow;
    }
  return on;
}

TEST(Text, BitmapGlyphsHorizontalAndTurnedUpwards) {
  static Canvas cv;
  cv.FontData = &DebianFonts();
  const std::string text = "Ag\204\3419";
  const int w = cv.TextWidth(text);
  ASSERT_EQ(w, 40);

  // Horizontal: the glyph bits, each character 8 pixels right of the one before.
  auto h = PaintOverBlue(cv, 100, 50, text);
  for (int py = 0; py < ScreenHeight; ++py)
    for (int px = 0; px < ScreenWidth; ++px) {
      int k = (px - 100) / 8, col = (px - 100) % 8, row = py - 50;
      bool inside = px >= 100 && px < 100 + w && row >= 0 && row < 8;
      bool bit = inside &&
                 (cv.FontData->Bitmap.Glyphs[(unsigned char)text[k]][row] & (0x80 >> col));
      ASSERT_EQ(h[py][px], bit) << px << "," << py;
    }

  // Vertical: the same pixels a quarter turn anticlockwise, the first character at
  // the bottom of rows 200 .. 200 + w - 1, the glyph rows in columns 300 - 7 .. 300.
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  EXPECT_EQ(cv.TextWidth(text), w);
  auto v = PaintOverBlue(cv, 300, 200, text);
  long count = 0;
  for (int py = 0; py < ScreenHeight; ++py)
    for (int px = 0; px < ScreenWidth; ++px) count += v[py][px];
  long expected = 0;
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < w; ++dx) {
      expected += h[50 + dy][100 + dx];
      EXPECT_EQ(v[200 + w - 1 - dx][300 - 7 + dy], h[50 + dy][100 + dx]) << dx << "," << dy;
    }
  EXPECT_EQ(count, expected);
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

TEST(Text, VerticalCaptionIsCentredLeftOfTheAxis) {
  static Canvas cv;
  cv.FontData = &DebianFonts();
  cv.ClearDevice();
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  const std::string caption = "entspricht 29 Teilchen";
  const int w = cv.TextWidth(caption);
  ASSERT_EQ(w, 176);
  cv.OutTextXY(17, 115 - w / 2, caption);
  Extent e = PaintedExtent(cv);
  EXPECT_GE(e.MinX, 10);
  EXPECT_LE(e.MaxX, 17);
  EXPECT_GE(e.MinY, 27);
  EXPECT_LE(e.MaxY, 27 + w - 1);
  // The glyphs' ink is spread evenly about row 115 (within a character's margin).
  EXPECT_NEAR((e.MinY + e.MaxY) / 2.0, 115, 4);
}

TEST(Text, OutTextMovesRightByTheTextWidth) {
  static Canvas cv;
  cv.FontData = &DebianFonts();
  cv.ClearDevice();
  cv.MoveTo(10, 20);
  cv.OutText("abc");
  EXPECT_EQ(cv.CurX, 34);
  EXPECT_EQ(cv.CurY, 20);
  cv.SetTextStyle(TriplexFont, HorizDir, 1);
  const int w = cv.TextWidth("Gas");
  cv.OutText("Gas");
  EXPECT_EQ(cv.CurX, 34 + w);
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  cv.OutText("abc");
  EXPECT_EQ(cv.CurX, 34 + w);
  EXPECT_EQ(cv.CurY, 20);
}

TEST(Text, WithoutFontsTextIsMeasuredButNotPainted) {
  static Canvas cv;
  cv.ClearDevice();
  cv.SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(cv.Font, DefaultFont);
  EXPECT_EQ(cv.CharSize, 1);
  EXPECT_EQ(cv.TextWidth("Boltzmann"), 72);
  cv.OutTextXY(0, 0, "Boltzmann");
  cv.MoveTo(0, 100);
  cv.OutText("Boltzmann");
  EXPECT_EQ(cv.CurX, 72);
  EXPECT_EQ(PaintedExtent(cv).Count, 0);
}

TEST(Text, StrokeWidthIsTheSumOfAdvancesAtTheScale) {
  static Canvas cv;
  const Fonts& f = DebianFonts();
  cv.FontData = &f;
  const std::string title = "Boltzmann-Maxwell-Verteilung";
  long units = 0;
  for (unsigned char c : title) units += f.Stroke.Glyphs[c].Right - f.Stroke.Glyphs[c].Left;
  units /= StrokeSub;
  cv.SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(cv.TextWidth(title), units);  // one font unit per pixel
  cv.SetTextStyle(TriplexFont, HorizDir, 1);
  EXPECT_EQ(cv.TextWidth(title), (units + 1) / 2);  // half a pixel per unit, halves up
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

// The setup screens: questions at x = 0 end before their field at x = 480, the
// typed number stays inside its 120 x 20 field, centred lines and the title fit
// the screen, menu lines 20 pixels apart keep a blank row between them, and a
// text's position is the top of its capitals.
TEST(Text, SetupScreensLayOutInTheStrokeFont) {
  static Canvas cv;
  cv.FontData = &DebianFonts();
  auto extentOf = [&](int size, int x, int y, const std::string& text) {
    cv.ClearDevice();
    cv.SetTextStyle(TriplexFont, HorizDir, size);
    cv.OutTextXY(x, y, text);
    return PaintedExtent(cv);
  };

  const char* questions[] = {
      "Welche Temperatur soll das Gas haben (in Kelvin) :",
      "Wie gro\xe1 ist der Durchmesser? (in pico Meter) :",
      "Welche Masse soll ein Molek\x81l haben? (in u) :",
      "Welchen Druck soll das Gas haben (in Pascal) :",
      "Wieviel Teilchen ? (bis 2600) :",
  };
  for (const char* q : questions) {
    Extent e = extentOf(1, 0, 150, q);
    EXPECT_LT(e.MaxX, 480 - 4) << q;
    EXPECT_GE(e.MinY, 150) << q;  // wholly below its position, brackets included
  }
  EXPECT_EQ(extentOf(1, 0, 150, "(WHO)").MinY, 150);
  EXPECT_GT(extentOf(1, 0, 150, "WHO").MinY, 150);
  for (const char* number : {"9999999", "0000000", "2600"}) {
    Extent e = extentOf(1, 480, 350, number);
    EXPECT_GE(e.MinX, 480);
    EXPECT_LE(e.MaxX, 600);
    EXPECT_GE(e.MinY, 350);
    EXPECT_LE(e.MaxY, 370);
  }

  auto expectCentredFits = [&](int size, int y, const std::string& text) {
    cv.SetTextStyle(TriplexFont, HorizDir, size);
    const int x = CentredX(cv, 320, text), w = cv.TextWidth(text);
    EXPECT_GE(x, 0) << text;
    EXPECT_LE(x + w, 640) << text;
    Extent e = extentOf(size, x, y, text);
    EXPECT_GE(e.MinX, x) << text;
    EXPECT_LT(e.MaxX, x + w) << text;
    EXPECT_NEAR((e.MinX + e.MaxX) / 2.0, 320, 6) << text;
    return e;
  };
  expectCentredFits(1, 150, "Wollen sie einen abgespeicherten Stand laden: (0-9/n)");
  expectCentredFits(1, 80, "Welches Gas wollen Sie simulieren? (A-R dr\201cken)");
  expectCentredFits(1, 80, "Welche Ausgangsverteilung soll das Gas haben? (A-C dr\201cken)");
  Extent title = expectCentredFits(4, 10, "Boltzmann-Maxwell-Verteilung");
  EXPECT_GE(title.MinY, 10);
  EXPECT_LT(title.MaxY, 10 + 50);  // clear of the questions below

  const char* menu[] = {
      "A. Benutzerdefiniert",
      "B. Sauerstoff",
      "C. Fluor",
      "D. Chlor",
      "E. Brom",
      "F. Iod",
      "G. Helium",
      "H. Neon",
      "I. Argon",
      "J. Krypton",
      "K. Xenon",
      "L. Radon",
      "M. Wassergas",
      "N. Kohlenstoffdioxyd",
      "O. Salzs\x84ure ( HCl )",
      "P. Butan",
      "Q. Ethanol",
      "R. Ethin",
      "A. Funktion 0. Grades",
      "B. Funktion 1. Grades",
      "C. Funktion 2. Grades",
  };
  // The band of rows any menu line takes, relative to its position.
  int bandTop = 1 << 30, bandBottom = -(1 << 30);
  for (const char* line : menu) {
    Extent e = extentOf(1, 240, 120, line);
    bandTop = std::min(bandTop, e.MinY - 120);
    bandBottom = std::max(bandBottom, e.MaxY - 120);
    EXPECT_LT(e.MaxX, 640) << line;
  }
  EXPECT_LE(bandBottom - bandTop + 1, 20 - 1) << "menu lines 20 rows apart would touch";
  EXPECT_GE(bandTop, -3);  // the top line stays clear of the question at y = 80
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

TEST(Text, VerticalStrokeTextReadsUpwards) {
  static Canvas cv;
  const Fonts& f = DebianFonts();
  cv.FontData = &f;
  cv.ClearDevice();
  cv.SetTextStyle(TriplexFont, VertDir, 1);
  const std::string text = "Teee";  // only the T reaches the height of the capitals
  const int w = cv.TextWidth(text);
  cv.OutTextXY(100, 200, text);
  Extent e = PaintedExtent(cv);
  EXPECT_GE(e.MinY, 200);
  EXPECT_LE(e.MaxY, 200 + w - 1);
  EXPECT_LE(e.MaxX, 100);  // the baseline at the point, the glyphs' tops to the left
  EXPECT_GE(e.MinX, 100 - 11);
  // The capitals' top is the leftmost ink, and the T, read first, is at the bottom.
  const int advanceT = (f.Stroke.Glyphs['T'].Right - f.Stroke.Glyphs['T'].Left) / StrokeSub / 2;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = e.MinX; x <= e.MinX + 1; ++x)
      if (cv.At(x, y) != Black) {
        EXPECT_GE(y, 200 + w - 1 - advanceT - 1) << x << "," << y;
      }
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

}  // namespace
}  // namespace idealgas
