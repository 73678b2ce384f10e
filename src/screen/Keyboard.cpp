/*
 * Gives, for each kind of answer, the names of the keys listed for it. The lists are constant
 * tables joined at compile time, so AnswerKeys builds nothing at run time and its spans stay valid
 * for the whole program.
 */
#include <array>

#include "screen/Keyboard.h"

namespace idealgas {

namespace {

constexpr std::string_view Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Both lengths are deduced from the arguments, so a key added to either list resizes the result:
// Digits and SlotOnly give 10 + 1 = 11 entries, "n" at index 10.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> Join(const std::string_view (&a)[N],
                                                   const std::string_view (&b)[M]) {
  std::array<std::string_view, N + M> all{};
  for (std::size_t k = 0; k < N; ++k) all[k] = a[k];
  for (std::size_t k = 0; k < M; ++k) all[N + k] = b[k];
  return all;
}

constexpr std::string_view SlotOnly[] = {"n"};
constexpr auto SlotKeys = Join(Digits, SlotOnly);
constexpr std::string_view GasKeys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R"};
constexpr std::string_view NumberOnly[] = {"<Backspace>", "<Enter>"};
constexpr auto NumberKeys = Join(Digits, NumberOnly);
constexpr std::string_view DistributionKeys[] = {"A", "B", "C"};
// In the order of the run's legend, the slots' digits last.
constexpr std::string_view RunOnly[] = {"a", "o", "<Up>",    "<Down>", "k",
                                        "v", "q", "<Enter>", "<Esc>"};
// Digits come second here, so "0" stands at index 9, not 0.
constexpr auto RunKeys = Join(RunOnly, Digits);

}  // namespace

std::span<const std::string_view> AnswerKeys(Answer a) {
  switch (a) {
    case Answer::None: break;
    case Answer::Slot: return SlotKeys;
    case Answer::Gas: return GasKeys;
    case Answer::Number: return NumberKeys;
    case Answer::Distribution: return DistributionKeys;
    case Answer::Run: return RunKeys;
  }
  // Answer::None, or a value outside the cases, ends here with an empty span.
  return {};
}

}  // namespace idealgas
