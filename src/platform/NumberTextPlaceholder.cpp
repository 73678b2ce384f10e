// PLACEHOLDER, to be deleted when the platform's own number texts are merged:
// just enough of IntToText and RealToText(v, 1) for the chart captions to link.
#include <cstdio>

#include "platform/NumberText.h"

namespace idealgas {

std::string IntToText(int32_t v) { return std::to_string(v); }

std::string RealToText(long double v, int decimals) {
  char buf[128];
  if (decimals > 0)
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, v);
  else
    std::snprintf(buf, sizeof buf, "%.1LE", v);
  return buf;
}

}  // namespace idealgas
