// What the page (page.js) reads from the module instead of keeping copies of its own: the
// screen's colours, the codes the program reads for the keys that type no character, the
// size of a slot file and the first bytes of a lab file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/Canvas.h"
#include "screen/Keyboard.h"
#include "screen/ViewPort.h"
#include "slots/LabFile.h"
#include "slots/SaveRecord.h"
#include "slots/SlotRefusal.h"
#include "web/WebKeyboard.h"

using namespace idealgas;

namespace {

// The keys by the names the page gives them, each with the codes the program reads: one
// code, or 0 and the scan code of an extended key.
std::vector<std::pair<std::string, std::vector<int>>> KeyCodes() {
  std::vector<std::pair<std::string, std::vector<int>>> keys = {{"Enter", {KeyEnter}},
                                                                {"Esc", {KeyEsc}},
                                                                {"Backspace", {KeyBackspace}},
                                                                {"Tab", {KeyTab}},
                                                                {"ShiftTab", {0, Scan::ShiftTab}},
                                                                {"Up", {0, Scan::Up}},
                                                                {"Down", {0, Scan::Down}},
                                                                {"Left", {0, Scan::Left}},
                                                                {"Right", {0, Scan::Right}},
                                                                {"Home", {0, Scan::Home}},
                                                                {"End", {0, Scan::End}},
                                                                {"PgUp", {0, Scan::PgUp}},
                                                                {"PgDn", {0, Scan::PgDn}},
                                                                {"Ins", {0, Scan::Ins}},
                                                                {"Del", {0, Scan::Del}}};
  for (int n = 1; n <= Scan::F10 - Scan::F1 + 1; ++n)
    keys.push_back({"F" + std::to_string(n), {0, Scan::F1 + n - 1}});
  return keys;
}

std::string PageConstants() {
  std::string json = "{\"palette\":[";
  for (std::size_t k = 0; k < Palette.size(); ++k)
    json += (k ? "," : "") + std::to_string(Palette[k]);
  json += "],\"rawCode\":" + std::to_string(WebKeyboard::RawCode) + ",\"keys\":{";
  bool first = true;
  for (const auto& [name, codes] : KeyCodes()) {
    json += (first ? "\"" : ",\"") + name + "\":[";
    for (std::size_t k = 0; k < codes.size(); ++k)
      json += (k ? "," : "") + std::to_string(codes[k]);
    json += "]";
    first = false;
  }
  // The box view's keys of the experiments: the character typed -> its ViewAction.
  json += "},\"viewKeys\":{";
  first = true;
  for (const ViewActionKey& k : ViewActionKeys) {
    const char c = char(k.Key);  // every one of them a printable ASCII character
    json += std::string(first ? "\"" : ",\"") + (c == '"' || c == '\\' ? "\\" : "") + c +
            "\":" + std::to_string(int(k.Action));
    first = false;
  }
  json += "},\"slotRecordBytes\":" + std::to_string(SaveRecordSize) +
          ",\"slotAccepted\":" + std::to_string(int(SlotRefusal::None)) + ",\"labMagic\":[";
  for (std::size_t k = 0; k < LabMagic.size(); ++k)
    json += (k ? "," : "") + std::to_string(LabMagic[k]);
  json += "]}";
  return json;
}

}  // namespace

// The constants as a JSON object: palette (16 colours as 0xRRGGBB, by palette index),
// rawCode (what the page adds to a program code, web/WebKeyboard.h), keys (a key's name
// -> the codes the program reads for it), viewKeys (a character typed in the box view ->
// the experiment it asks for, screen/ViewPort.h), slotRecordBytes and slotAccepted (what
// idealgas_check_slot and idealgas_check_lab return for a file the load prompt takes),
// labMagic (the first bytes of a lab file).  Kept for the page's life.
extern "C" const char* idealgas_page_constants() {
  static const std::string text = PageConstants();
  return text.c_str();
}
