// The box view before the first run: what it will show once a run begins and its keys,
// in the language of the screens.  The run's first picture replaces it whole.
#pragma once

#include "screen/RgbCanvas.h"
#include "texts/Texts.h"

namespace idealgas {

// Draws the view's canvas (ViewWidth x ViewHeight) as it stands before the first run.
void DrawBoxViewIntro(RgbCanvas& cv, const Texts& tx);

}  // namespace idealgas
