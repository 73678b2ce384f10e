// The box view before the first run: what it will show once a run begins and its keys,
// in the language of the screens.  The run's first picture replaces it whole.
#pragma once

#include "screen/RgbCanvas.h"
#include "texts/Texts.h"

namespace idealgas {

struct ViewLayout;  // boxview/ViewLayout.h

// Draws the view's canvas (made the layout's size) as it stands before the first run,
// its lines broken at spaces where the layout is narrower than they are.
void DrawBoxViewIntro(RgbCanvas& cv, const ViewLayout& layout, const Texts& tx);
// The same in the standard layout (ViewWidth x ViewHeight).
void DrawBoxViewIntro(RgbCanvas& cv, const Texts& tx);

}  // namespace idealgas
