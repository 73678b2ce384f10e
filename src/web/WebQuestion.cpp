#include "web/WebQuestion.h"

#include <emscripten.h>

#include "screen/CodePage.h"

namespace idealgas {

namespace {

// keys: blank-separated; text, typed: UTF-8.  The page's side is touch.js, which may be
// missing (a page without it): then nothing is shown.
EM_JS(void, PageAsk, (const char* keys, const char* text, const char* typed), {
  const page = window.idealgasPage;
  if (page.ask) page.ask(UTF8ToString(keys), UTF8ToString(text), UTF8ToString(typed));
});
EM_JS(void, PageRunReport, (const char* text), {
  const page = window.idealgasPage;
  if (page.runReport) page.runReport(UTF8ToString(text));
});
// keys and labels: one a line, in the same order.
EM_JS(void, PageViewButtons, (const char* keys, const char* labels), {
  const page = window.idealgasPage;
  if (page.viewButtons) page.viewButtons(UTF8ToString(keys), UTF8ToString(labels));
});

}  // namespace

void PublishQuestion(const Question& q) {
  std::string keys;
  for (std::string_view k : AnswerKeys(q.Keys)) keys += (keys.empty() ? "" : " ") + std::string(k);
  PageAsk(keys.c_str(), Cp437ToUtf8(q.Text).c_str(), Cp437ToUtf8(q.Typed).c_str());
}

void PublishRunReport(const std::string& text) { PageRunReport(Cp437ToUtf8(text).c_str()); }

void PublishViewButtons(const std::vector<PageViewButton>& buttons) {
  std::string keys, labels;
  for (const PageViewButton& b : buttons) {
    keys += b.Key + '\n';
    labels += Cp437ToUtf8(b.Label) + '\n';
  }
  PageViewButtons(keys.c_str(), labels.c_str());
}

}  // namespace idealgas
