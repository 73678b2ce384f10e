// What the page's on-screen keys and its live region show (touch.js): the keys that answer
// the screen's question, the question and the answer typed so far, and during a run the
// run in words.  Told beside the page's state (WebPage.h), when it changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/Keyboard.h"

namespace idealgas {

// The screen asks `q`: the page offers the keys AnswerKeys(q.Keys) and says the question.
void PublishQuestion(const Question& q);

// The run in words (code page 437, control/RunReport.h), for the live region.
void PublishRunReport(const std::string& text);

// The box view's buttons for the page's own (touch.js): for each, in the order of the
// view's buttons, the key it stands for in the notation of idealgas-script and its label
// (code page 437).
struct PageViewButton {
  std::string Key;
  std::string_view Label;
};
void PublishViewButtons(const std::vector<PageViewButton>& buttons);

}  // namespace idealgas
