// The program's own load check for a file the page is about to put into a slot, a slot
// file or a lab file: the page keeps a file the load prompt would refuse out of the
// browser's storage, and says why in the words the load prompt uses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/Language.h"
#include "screen/Fonts.h"
#include "slots/LabFile.h"
#include "slots/SaveRecord.h"
#include "slots/SlotRefusal.h"
#include "texts/Texts.h"

using namespace idealgas;

// The SlotRefusal of the file's `size` bytes at `bytes`, as a number: None (the value of
// slotAccepted in the page's constants) when the load prompt would load it.
extern "C" int idealgas_check_slot(const uint8_t* bytes, std::size_t size) {
  auto rec = std::make_unique<SaveRecord>();  // some 62 kB: not on the stack
  return int(DecodeSlotFile(std::span<const uint8_t>(bytes, size), *rec));
}

// The same for a lab file (saveN.lab), by the lab file's own check.
extern "C" int idealgas_check_lab(const uint8_t* bytes, std::size_t size) {
  auto rec = std::make_unique<LabRecord>();
  return int(DecodeLabFile(std::span<const uint8_t>(bytes, size), *rec));
}

// Why the load prompt refuses a slot (a SlotRefusal after None) in the screen's words,
// in the language `lang` (its place in Languages: 0 German, 1 English, 2 French, 3
// Spanish; German for any other), as UTF-8; empty for any other refusal.  Kept until the
// next call.
extern "C" const char* idealgas_slot_refusal_text(int refusal, int lang) {
  static std::string text;
  text.clear();
  const bool known = lang >= 0 && std::size_t(lang) < Languages.size();
  const Texts& tx = TextsOf(known ? Languages[std::size_t(lang)] : Language::German);
  if (refusal < 1 || std::size_t(refusal) > tx.SlotReasons.size()) return text.c_str();
  for (const char c : tx.SlotReasons[std::size_t(refusal) - 1]) {  // code page 437 to UTF-8
    const char32_t u = Cp437ToUnicode(uint8_t(c));
    if (u < 0x80) {
      text += char(u);
    } else if (u < 0x800) {
      text += char(0xC0 | (u >> 6));
      text += char(0x80 | (u & 0x3F));
    } else {
      text += char(0xE0 | (u >> 12));
      text += char(0x80 | ((u >> 6) & 0x3F));
      text += char(0x80 | (u & 0x3F));
    }
  }
  return text.c_str();
}
