// The two fonts of the screen, read once from the Debian font packages and then
// shared read-only by every canvas:
//   font 0, the 8 x 8 VGA console font (a gzip-compressed PSF file), and
//   font 1, the Hershey roman triplex stroke font (a .jhf file).
// Both are indexed by code page 437 bytes, the encoding of the program's texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace idealgas {

// Where the font files are; the defaults are the Debian package paths.
struct FontPaths {
  std::string Bitmap = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
  std::string Stroke = "/usr/share/hershey-fonts/rowmant.jhf";
};

// 8 x 8 glyphs, one byte per row, the most significant bit the leftmost pixel.
struct BitmapFont {
  static constexpr int Size = 8;
  std::array<std::array<uint8_t, Size>, 256> Glyphs{};  // by code page 437 code
  std::array<bool, 256> Present{};  // false: the font has no glyph for the code (drawn blank)
};

// Stroke glyph coordinates are in quarter font units (one font unit = 4), so that
// composed glyphs may place their parts between the font's own grid points.
constexpr int StrokeSub = 4;

struct StrokePoint {
  int X, Y;  // quarter font units, y downwards
};

struct StrokeGlyph {
  int Left = 0, Right = 0;                        // horizontal bounds; the advance is Right - Left
  std::vector<std::vector<StrokePoint>> Strokes;  // each a pen-down polyline
};

struct StrokeFont {
  std::array<StrokeGlyph, 256> Glyphs{};  // by code page 437 code; missing ones are blank
  int Top = -12 * StrokeSub;              // top of the capitals and ascenders
  int Baseline = 9 * StrokeSub;           // foot of the capitals
};

struct Fonts {
  BitmapFont Bitmap;
  StrokeFont Stroke;
  bool StrokeLoaded = false;  // false: font 1 falls back to font 0 at size 1
};

// Scale of the stroke font at a character size, as the fraction Num / Den of
// font units per pixel: size 1 (the setup questions) is 1/2, size 4 (the title)
// is 1, and the sizes between and beyond follow the same line.
struct StrokeScale {
  int Num, Den;
};
StrokeScale StrokeScaleFor(int size);

// Unicode code point of a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t code);

// Reads an 8 x 8 PSF1 or PSF2 file (gzip-compressed or plain) and maps code page
// 437 onto its glyphs through the file's Unicode table.
bool LoadBitmapFont(const std::string& path, BitmapFont& out, std::string& error);

// Reads a Hershey .jhf file: ASCII 32..126 in order, plus the German letters
// composed from the font's own strokes.
bool LoadStrokeFont(const std::string& path, StrokeFont& out, std::string& error);

// Loads both fonts.  A stroke font that cannot be read only clears StrokeLoaded;
// a bitmap font that cannot be read fails the whole load with a message in error.
bool LoadFonts(Fonts& out, std::string& error, const FontPaths& paths = {});

}  // namespace idealgas
