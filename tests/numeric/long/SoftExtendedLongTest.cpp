// The long run: every operation of the software extended type against the x87 on 10^8
// random cases (every float pattern for the widening of floats), bit for bit.  One CTest
// test per operation, so that they run side by side.
#include <gtest/gtest.h>

#include "numeric/SoftExtendedOracle.h"

namespace idealgas {
namespace {

class SoftExtendedLongTest : public testing::TestWithParam<int> {};

TEST_P(SoftExtendedLongTest, MatchesTheHardware) {
  const oracle::Op op = oracle::Op(GetParam());
  const uint64_t count = op == oracle::Op::FromFloat ? uint64_t(1) << 32 : 100000000;
  const oracle::Outcome out = oracle::Check(op, 20240601, count);
  EXPECT_EQ(out.Cases, count);
  EXPECT_EQ(out.Mismatches, 0u) << out.First;
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftExtendedLongTest, testing::Range(0, oracle::OpCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(oracle::OpNames[info.param]);
                         });

}  // namespace
}  // namespace idealgas
