// A keyboard for tests: the keys the user types, in batches.  Batch 0 is already
// waiting when the code under test starts; each later batch is typed while the
// program waits for a key (a ReadKey on an empty queue brings the next batch).
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "screen/Keyboard.h"

namespace idealgas::test {

// An extended key: 0, then its scan code.
inline std::string Ext(uint8_t scan) { return std::string{'\0', char(scan)}; }

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::vector<std::string> batches) : batches_(std::move(batches)) {
    if (batches_.empty()) batches_.emplace_back();
  }

  bool KeyPressed() override { return pos_ < Batch().size(); }

  uint8_t ReadKey() override {
    WaitForKey();
    const uint8_t key = uint8_t(Batch()[pos_++]);
    if (OnRead) OnRead(key);
    return key;
  }

  void WaitForKey() override {
    while (pos_ >= Batch().size()) {
      if (batch_ + 1 >= batches_.size()) throw std::runtime_error("the program wants more keys");
      ++batch_;
      pos_ = 0;
    }
  }

  // True when every key of every batch has been read.
  bool UsedUp() const { return batch_ + 1 >= batches_.size() && pos_ >= Batch().size(); }

  // Called with every key as it is read, to look at the screen at that moment.
  std::function<void(uint8_t)> OnRead;

 private:
  const std::string& Batch() const { return batches_[batch_]; }
  std::vector<std::string> batches_;
  size_t batch_ = 0, pos_ = 0;
};

}  // namespace idealgas::test
