#include "numeric/Decimal.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace idealgas {

namespace {

// A non-negative integer of any size: 32-bit limbs, least significant first, no
// leading zero limbs (zero is the empty vector).
struct BigInt {
  std::vector<uint32_t> Limbs;
};

void Trim(BigInt& n) {
  while (!n.Limbs.empty() && n.Limbs.back() == 0) n.Limbs.pop_back();
}

BigInt FromU64(uint64_t v) {
  BigInt n{{uint32_t(v), uint32_t(v >> 32)}};
  Trim(n);
  return n;
}

void MulSmall(BigInt& n, uint32_t f) {
  uint64_t carry = 0;
  for (uint32_t& limb : n.Limbs) {
    const uint64_t t = uint64_t(limb) * f + carry;
    limb = uint32_t(t);
    carry = t >> 32;
  }
  if (carry) n.Limbs.push_back(uint32_t(carry));
}

// n = floor(n / d), d > 0; returns the remainder.
uint32_t DivSmall(BigInt& n, uint32_t d) {
  uint64_t rem = 0;
  for (size_t k = n.Limbs.size(); k-- > 0;) {
    const uint64_t t = (rem << 32) | n.Limbs[k];
    n.Limbs[k] = uint32_t(t / d);
    rem = t % d;
  }
  Trim(n);
  return uint32_t(rem);
}

constexpr uint32_t Pow5Small[14] = {1,       5,        25,        125,       625,
                                    3125,    15625,    78125,     390625,    1953125,
                                    9765625, 48828125, 244140625, 1220703125};

void MulPow5(BigInt& n, int p) {
  for (; p >= 13; p -= 13) MulSmall(n, Pow5Small[13]);
  if (p > 0) MulSmall(n, Pow5Small[p]);
}

void ShiftLeft(BigInt& n, int bits) {
  if (n.Limbs.empty()) return;
  const size_t limbs = size_t(bits / 32);
  const int rest = bits % 32;
  if (rest) {
    uint32_t carry = 0;
    for (uint32_t& limb : n.Limbs) {
      const uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry) n.Limbs.push_back(carry);
  }
  n.Limbs.insert(n.Limbs.begin(), limbs, 0);
}

// n = floor(n / 2^bits); `inexact` is set when a one bit is dropped.
void ShiftRight(BigInt& n, int bits, bool& inexact) {
  const size_t limbs = size_t(bits / 32);
  const int rest = bits % 32;
  if (limbs >= n.Limbs.size()) {
    inexact |= !n.Limbs.empty();
    n.Limbs.clear();
    return;
  }
  for (size_t k = 0; k < limbs; ++k) inexact |= n.Limbs[k] != 0;
  n.Limbs.erase(n.Limbs.begin(), n.Limbs.begin() + std::ptrdiff_t(limbs));
  if (rest) {
    inexact |= (n.Limbs[0] & ((uint32_t(1) << rest) - 1)) != 0;
    for (size_t k = 0; k < n.Limbs.size(); ++k) {
      const uint32_t high = k + 1 < n.Limbs.size() ? n.Limbs[k + 1] << (32 - rest) : 0;
      n.Limbs[k] = (n.Limbs[k] >> rest) | high;
    }
  }
  Trim(n);
}

void AddOne(BigInt& n) {
  for (uint32_t& limb : n.Limbs)
    if (++limb != 0) return;
  n.Limbs.push_back(1);
}

// -1, 0, 1 as a < b, a == b, a > b.
int Compare(const BigInt& a, const BigInt& b) {
  if (a.Limbs.size() != b.Limbs.size()) return a.Limbs.size() < b.Limbs.size() ? -1 : 1;
  for (size_t k = a.Limbs.size(); k-- > 0;)
    if (a.Limbs[k] != b.Limbs[k]) return a.Limbs[k] < b.Limbs[k] ? -1 : 1;
  return 0;
}

int BitLength(const BigInt& n) {
  return n.Limbs.empty() ? 0 : int(32 * n.Limbs.size()) - std::countl_zero(n.Limbs.back());
}

// a -= b, b <= a.
void Subtract(BigInt& a, const BigInt& b) {
  uint32_t borrow = 0;
  for (size_t k = 0; k < a.Limbs.size(); ++k) {
    const uint64_t t = uint64_t(a.Limbs[k]) - (k < b.Limbs.size() ? b.Limbs[k] : 0) - borrow;
    a.Limbs[k] = uint32_t(t);
    borrow = uint32_t(t >> 63);
  }
  Trim(a);
}

// n = floor(n / d), d > 0, bit by bit (the quotients here have a few dozen bits, the
// operands thousands); `inexact` is set when the remainder is not zero.
void Divide(BigInt& n, const BigInt& d, bool& inexact) {
  const int bits = BitLength(n) - BitLength(d) + 1;  // of the quotient, at most
  BigInt quotient;
  if (bits > 0) {
    BigInt step = d;
    ShiftLeft(step, bits - 1);
    quotient.Limbs.assign(size_t(bits + 31) / 32, 0);
    for (int k = bits - 1; k >= 0; --k) {
      if (Compare(n, step) >= 0) {
        Subtract(n, step);
        quotient.Limbs[size_t(k) / 32] |= uint32_t(1) << (k % 32);
      }
      bool dropped = false;
      ShiftRight(step, 1, dropped);
    }
    Trim(quotient);
  }
  inexact |= !n.Limbs.empty();
  n = quotient;
}

BigInt Pow10(int p) {
  BigInt n = FromU64(1);
  MulPow5(n, p);
  ShiftLeft(n, p);
  return n;
}

// m * 2^q / 10^s rounded to the nearest integer, ties to even: the quotient is first
// taken to one bit more than needed (twice the value, floored), with a flag for
// whatever was dropped below that bit.
BigInt RoundedQuotient(uint64_t m, int q, int s) {
  BigInt n = FromU64(m);
  bool inexact = false;
  if (s < 0) MulPow5(n, -s);
  const int shift = q - s + 1;  // the 2^-s of 10^-s, and the extra bit
  if (shift > 0)
    ShiftLeft(n, shift);
  else if (shift < 0)
    ShiftRight(n, -shift, inexact);
  if (s > 0) {
    BigInt five = FromU64(1);
    MulPow5(five, s);
    Divide(n, five, inexact);
  }
  const bool half = !n.Limbs.empty() && (n.Limbs[0] & 1);
  bool dropped = false;
  ShiftRight(n, 1, dropped);
  const bool odd = !n.Limbs.empty() && (n.Limbs[0] & 1);
  if (half && (inexact || odd)) AddOne(n);
  return n;
}

}  // namespace

void SignificantDigits(ExtendedBits x, int count, int* digits, int& exponent) {
  const uint64_t m = x.Significand;
  exponent = 0;
  if (m == 0) {
    for (int k = 0; k < count; ++k) digits[k] = 0;
    return;
  }
  // |x| = m * 2^q; the exponent field 0 has the scale of the field 1.
  const int field = x.SignExponent & ExtendedExponentMask;
  const int q = (field == 0 ? 1 : field) - ExtendedBias - 63;
  // 2^b <= |x| < 2^(b+1); floor(b * log10(2)) is the decimal exponent or one below it
  // (the loop corrects either way, and a carry to 10^count as well).
  const int b = 63 - std::countl_zero(m) + q;
  int e = int((int64_t(b) * 1292913986) >> 32);
  const BigInt low = Pow10(count - 1), high = Pow10(count);
  BigInt r;
  for (;;) {
    r = RoundedQuotient(m, q, e - count + 1);
    if (Compare(r, high) >= 0)
      ++e;
    else if (Compare(r, low) < 0)
      --e;
    else
      break;
  }
  exponent = e;
  for (int k = count; k-- > 0;) digits[k] = int(DivSmall(r, 10));
}

WholeNumber ParseWholeNumber(std::string_view text, uint64_t max, uint64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (text.empty() || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return WholeNumber::NotANumber;
  if (ec == std::errc::result_out_of_range || v > max) return WholeNumber::TooLarge;
  value = v;
  return WholeNumber::Ok;
}

bool ParseDecimal(std::string_view text, Extended& value) {
  uint64_t digits = 0;  // the significant digits as a whole number M
  int significant = 0, fraction = 0, seen = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++seen;
    if (point) ++fraction;
    if (significant == 0 && c == '0') continue;  // leading zeros are not significant
    if (++significant > MaxParsedDigits) return false;
    digits = digits * 10 + uint64_t(c - '0');  // below 10^19 < 2^64
  }
  if (seen == 0 || fraction > MaxParsedFractionDigits) return false;
  // M < 10^19 < 2^64 and 10^k = 2^k 5^k with 5^27 < 2^64 are both exact in the 64-bit
  // significand (the products of the loop too), so the number is M / 10^k rounded once.
  Extended scale = 1;
  for (int k = 0; k < fraction; ++k) scale = scale * 10;
  value = Extended(static_cast<unsigned long long>(digits)) / scale;
  return true;
}

}  // namespace idealgas
