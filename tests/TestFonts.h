// The two Debian fonts, loaded once per test program, for canvases whose text
// pixels a test looks at.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screen/Canvas.h"
#include "screen/Fonts.h"

namespace idealgas::test {

inline const Fonts& TestFonts() {
  static const std::unique_ptr<Fonts> fonts = [] {
    auto f = std::make_unique<Fonts>();
    std::string error;
    if (!LoadFonts(*f, error)) ADD_FAILURE() << error;
    return f;
  }();
  return *fonts;
}

// A black screen that draws text in the Debian fonts.
inline Canvas FontCanvas() {
  Canvas cv;
  cv.FontData = &TestFonts();
  return cv;
}

}  // namespace idealgas::test
