/*
 * Runs ReadNumber against scripted keys and checks both the number it returns and the pixels it
 * clears. The table cases feed key batches through ScriptedKeyboard, which brings the next batch
 * only when the current one is used up. A separate test hooks each key read to inspect the canvas
 * at that moment.
 */
#include <gtest/gtest.h>

#include "ScriptedKeyboard.h"
#include "setup/Setup.h"

using namespace idealgas;
using idealgas::test::Ext;
using idealgas::test::ScriptedKeyboard;

namespace {

struct NumberCase {
  const char* name;
  std::vector<std::string> keys;  // batch 0 waits before the field appears
  // The digit limit acts while typing, the value limit on Enter: with 2600 and 4, "26001" drops
  // its last digit and yields 2600, while "2601" is rejected and entry starts again.
  int32_t maxValue, maxDigits;
  int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ReadNumberCases : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberCases, AcceptsOnlyValuesInRange) {
  const NumberCase& c = GetParam();
  Canvas cv;
  ScriptedKeyboard kb(c.keys);
  EXPECT_EQ(ReadNumber(cv, kb, 480, 250, c.maxValue, c.maxDigits), c.expected);
  // Catches a return before the last Enter; reading too far makes the keyboard throw instead.
  EXPECT_TRUE(kb.UsedUp());
}

const std::string Enter = "\r";

// An extended key arrives as 0 and then its scan code, so codes 50 and 57 count as '2' and '9',
// while 72 ('H') is ignored, giving 29.
INSTANTIATE_TEST_SUITE_P(
    Field, ReadNumberCases,
    testing::Values(
        NumberCase{"EmptyStartsAnew", {"", "\r5\r"}, 2600, 4, 5},
        NumberCase{"ZeroStartsAnew", {"", "0\r", "12\r"}, 2600, 4, 12},
        NumberCase{"ZerosStartAnew", {"", "000\r3\r"}, 2600, 4, 3},
        NumberCase{"LeadingZeros", {"", "007\r"}, 999, 3, 7},
        NumberCase{"UpperLimit", {"", "2600\r"}, 2600, 4, 2600},
        NumberCase{"AboveLimitStartsAnew", {"", "2601\r26\r"}, 2600, 4, 26},
        NumberCase{"DigitTooManyIgnored", {"", "26001\r"}, 2600, 4, 2600},
        NumberCase{"LargestPressure", {"", "9999999\r"}, 9999999, 7, 9999999},
        NumberCase{"EighthDigitIgnored", {"", "99999998\r"}, 9999999, 7, 9999999},
        NumberCase{"WideFieldCannotOverflow", {"", "99999999999\r5\r"}, INT32_MAX, 11, 5},
        NumberCase{"BackspaceOnEmpty", {"", "\b\b12\b3\r"}, 2600, 4, 13},
        NumberCase{"BackspacePastStart", {"", "12\b\b\b7\r"}, 2600, 4, 7},
        NumberCase{"OtherKeysIgnored", {"", "1a\x1b-.+ 2\r"}, 2600, 4, 12},
        NumberCase{"TypedBeforeFieldDiscarded", {"99\r", "4\r"}, 2600, 4, 4},
        NumberCase{"ScanCodesAsDigits", {"", Ext(50) + Ext(57) + Ext(72) + Enter}, 2600, 4, 29},
        NumberCase{"CursorKeysIgnored", {"", "1" + Ext(80) + Ext(75) + "8\r"}, 2600, 4, 18}),
    [](const auto& info) { return std::string(info.param.name); });

// The field (X, Y)..(X+120, Y+20) is black whenever a key is awaited, after a
// rejected entry too, and nothing around it is touched.
TEST(ReadNumber, ErasesExactlyItsField) {
  // No font is attached, so typed digits paint nothing and the field can be expected wholly black
  // at every read.
  Canvas cv;
  for (auto& row : cv.Pixels) row.fill(Magenta);
  ScriptedKeyboard kb({"", "2601\r", "5\r"});
  int reads = 0;
  kb.OnRead = [&](uint8_t) {
    ++reads;
    for (int y = 350; y <= 370; ++y)
      for (int x = 480; x <= 600; ++x) ASSERT_EQ(cv.At(x, y), Black) << x << "," << y;
    for (int x = 479; x <= 601; ++x) {
      ASSERT_EQ(cv.At(x, 349), Magenta);
      ASSERT_EQ(cv.At(x, 371), Magenta);
    }
    ASSERT_EQ(cv.At(479, 360), Magenta);
    ASSERT_EQ(cv.At(601, 360), Magenta);
  };
  EXPECT_EQ(ReadNumber(cv, kb, 480, 350, 2600, 4), 5);
  // Five keys of the rejected "2601" entry plus two of "5", each with its Enter.
  EXPECT_EQ(reads, 7);
}

}  // namespace
