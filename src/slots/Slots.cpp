// Placeholder until the slot files are in: storing does nothing, loading refuses.
#include "slots/Slots.h"

namespace idealgas {

void SaveSlot(GasState&, Canvas&, char, const std::filesystem::path&) {}

bool LoadSlot(GasState&, char, const std::filesystem::path&, std::string& why) {
  why = "Speicherst\x84nde sind noch nicht verf\x81gbar";
  return false;
}

}  // namespace idealgas
