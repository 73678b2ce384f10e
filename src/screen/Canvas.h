// The 640 x 480 screen of 16 palette colours, and the drawing operations the
// screens of the program use.  Pixels are palette indices; nothing here knows
// about windows or files (the backends present or save the pixels).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace idealgas {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Palette indices of the standard 16-colour palette.
enum Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

// The default 16-colour palette as 0xRRGGBB.
extern const std::array<uint32_t, 16> Palette;

constexpr int SolidFill = 1;
constexpr int DefaultFont = 0;  // 8 x 8 bitmap font
constexpr int TriplexFont = 1;  // stroked roman triplex font
constexpr int HorizDir = 0;
constexpr int VertDir = 1;  // a quarter turn, reading upwards

struct Fonts;  // loaded font data (screen/Fonts.h), shared read-only

// A rectangle whose drawing operations are counted: a routine that repaints it often
// can tell whether anybody drew there since its own last paint, and then repaint
// only what changed.  Counted conservatively: an operation whose bounding box meets
// the rectangle counts, whether or not it changed a pixel there.
struct CanvasWatch {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;  // inclusive; empty until set
  uint64_t Touches = 0;
};

struct Canvas;

// Drawing owed to a canvas.  The run loop does not paint the time, the counters and the
// charts after every event: it notes what its events changed and leaves its debt with
// the canvas it draws on (control/Run.h); the debt is paid when a picture is about to
// be shown, with exactly the pixels drawing after every event would have left.
struct OwedDrawing;

class CanvasDebt {
 public:
  // Paints everything owed onto cv.
  virtual void Pay(Canvas& cv) = 0;
  // The canvas whose link is `owed` goes before the debt: the debt forgets it.
  virtual void Forget(const OwedDrawing& owed) = 0;

 protected:
  CanvasDebt() = default;
  CanvasDebt(const CanvasDebt&) = default;
  CanvasDebt(CanvasDebt&&) = default;
  CanvasDebt& operator=(const CanvasDebt&) = default;
  CanvasDebt& operator=(CanvasDebt&&) = default;
  ~CanvasDebt() = default;
};

// A canvas's link to the drawing owed to it.  A copy of a canvas owes nothing (settle
// the canvas before copying its picture); an assigned one keeps its own debt.
struct OwedDrawing {
  CanvasDebt* Debt = nullptr;  // null: the pixels are up to date

  OwedDrawing() = default;
  OwedDrawing(const OwedDrawing& /*other*/) noexcept {}
  // Nothing is taken from `other`, so that assigning to itself changes nothing either.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  OwedDrawing& operator=(const OwedDrawing& /*other*/) noexcept { return *this; }
  // Whichever goes first, the canvas or the run owing it drawing, leaves no link behind.
  ~OwedDrawing() {
    if (Debt) Debt->Forget(*this);
  }
};

struct Canvas {
  std::array<std::array<uint8_t, ScreenWidth>, ScreenHeight> Pixels{};
  const Fonts* FontData = nullptr;  // null: text is measured but not painted

  // Drawing state.
  int Color = White;
  int FillPattern = SolidFill;
  int FillColor = White;
  int Font = DefaultFont;
  int Direction = HorizDir;
  int CharSize = 1;
  int CurX = 0, CurY = 0;
  std::array<CanvasWatch, 2> Watches{};
  OwedDrawing Owed;

  // Brings the pixels up to date: pays the drawing owed, if any.  Whoever shows the
  // canvas or reads its pixels calls it first: the backends when they present, the png
  // steps, the run loop before a key draws and at the run's end.
  void Settle() {
    if (CanvasDebt* debt = Owed.Debt) {
      Owed.Debt = nullptr;
      debt->Pay(*this);
    }
  }

  uint8_t At(int x, int y) const { return Pixels[y][x]; }

  void ClearDevice();
  void SetColor(int c);
  void SetFillStyle(int pattern, int c);
  // Fills the rectangle, both corners included, given in either order; clipped.
  void Bar(int x1, int y1, int x2, int y2);
  // A 1-pixel Bresenham line in the current colour, end points included; clipped,
  // showing exactly the on-screen pixels of the unclipped line.
  void Line(long x1, long y1, long x2, long y2);
  void MoveTo(int x, int y);
  // Text in code page 437 bytes.  Only glyph pixels are painted.
  void OutTextXY(int x, int y, std::string_view text);
  void OutText(std::string_view text);  // at the current position, which moves right
  void SetTextStyle(int font, int direction, int size);
  int TextWidth(std::string_view text) const;

  // Counts an operation with this bounding box in every watch it meets.
  void Touch(long x1, long y1, long x2, long y2) {
    for (CanvasWatch& w : Watches)
      if (x1 <= w.X2 && x2 >= w.X1 && y1 <= w.Y2 && y2 >= w.Y1) ++w.Touches;
  }
};

// Centre column helper: x such that text is centred on column m.
int CentredX(const Canvas& cv, int m, std::string_view text);

}  // namespace idealgas
