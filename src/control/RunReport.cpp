#include "control/RunReport.h"

#include <string_view>

#include "boxview/BoxView.h"
#include "panel/Panel.h"
#include "screen/NumberText.h"
#include "texts/Texts.h"

namespace idealgas {

namespace {

// A counter's label without the blanks that line its colon up with the others'.
std::string Label(std::string_view label) {
  std::string_view name = label;
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name) + ": ";
}

}  // namespace

std::string RunReport(const GasState& gs, const Run& run) {
  const Texts& tx = TextsOf(gs.Lang);
  // Both counters are 32-bit; their difference is taken without overflow, as the panel does.
  const int64_t walls = int64_t(gs.EventCount) - gs.PairCollisions;
  std::string text = Label(tx.WallCounter) + IntToText(int32_t(walls)) + '\n' +
                     Label(tx.PairCounter) + IntToText(gs.PairCollisions) + '\n' +
                     Label(tx.TimeCounter) + SimTimeText(gs.SimTime) + '\n';
  for (const FigureRow& row : FigureRows(gs, run.Measure, tx.Box))
    text += std::string(row.Name) + ": " + row.Measured + " (" + std::string(tx.Box.SetHead) +
            ": " + row.Set + ")\n";
  return text;
}

}  // namespace idealgas
