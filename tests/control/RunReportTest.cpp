// The run in words (RunReport) for the page's live region: the panel's counters and the box
// view's measurements, under the labels the screens give them in each language.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Scenario.h"
#include "boxview/BoxView.h"
#include "control/RunReport.h"
#include "panel/Panel.h"
#include "texts/Texts.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

TEST(RunReport, TheCountersAndTheMeasurementsUnderTheScreensLabels) {
  for (const Language lang : Languages) {
    const ScenarioResult r = RunScenario(SetupKeys('B', 300, 100, 100000, 'A') + "wait 700 <Esc>",
                                         7, FreshDir(), {}, lang);
    const GasState& gs = *r.gs;
    auto run = std::make_unique<idealgas::Run>();
    ParticlesChanged(*run, gs);
    std::vector<std::string> lines;
    std::istringstream in(RunReport(gs, *run));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), std::size_t(3 + FigureRowCount)) << int(lang);
    const Texts& tx = TextsOf(lang);
    // Each counter's label without the blanks that line the panel's colons up, then the
    // value as the panel shows it.
    const auto counter = [](std::string_view label, const std::string& value) {
      std::string words(label.substr(0, label.find_last_not_of(" :") + 1));
      words += ": ";
      words += value;
      return words;
    };
    EXPECT_EQ(lines[0], counter(tx.WallCounter, std::to_string(gs.EventCount - gs.PairCollisions)));
    EXPECT_EQ(lines[1], counter(tx.PairCounter, std::to_string(gs.PairCollisions)));
    EXPECT_EQ(lines[2], counter(tx.TimeCounter, SimTimeText(gs.SimTime)));
    const auto rows = FigureRows(gs, run->Measure, tx.Box);
    for (int k = 0; k < FigureRowCount; ++k)
      EXPECT_EQ(lines[3 + k], std::string(rows[k].Name) + ": " + rows[k].Measured + " (" +
                                  std::string(tx.Box.SetHead) + ": " + rows[k].Set + ")");
    EXPECT_GT(gs.EventCount, 0);
  }
}

}  // namespace
