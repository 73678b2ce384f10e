// Screenshots of the canvas as PNG files, and reading them back as palette
// indices (to compare a window's screenshot with the canvas it showed).
#pragma once

#include <string>

#include "screen/Canvas.h"
#include "screen/RgbCanvas.h"

namespace idealgas {

// Writes the canvas as a 640 x 480 palette PNG in the 16 screen colours.  Each form
// replaces the file whole or leaves it as it was (desktop/FileReplace.h), and says why not.
bool WritePng(const Canvas& cv, const std::string& path, std::string& error);

// The part of the canvas that WritePng's other form writes: Width x Height pixels
// from the top left corner (1..640 x 1..480), and the colour written as fully
// transparent (0..15), or none (-1).
struct PngArea {
  int Width = ScreenWidth, Height = ScreenHeight;
  int Transparent = -1;
};
bool WritePng(const Canvas& cv, const std::string& path, std::string& error, const PngArea& area);

// Writes a true-colour canvas (the box view) as an 8-bit RGB PNG of its size.
bool WritePng(const RgbCanvas& cv, const std::string& path, std::string& error);

// Reads a 640 x 480 PNG of any colour type into out.Pixels; every pixel must be
// exactly one of the 16 screen colours.  Only the pixels of out are changed,
// and only when the whole file was read.
bool ReadPng(const std::string& path, Canvas& out, std::string& error);

}  // namespace idealgas
