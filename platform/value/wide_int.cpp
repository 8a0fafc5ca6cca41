// platform/value/wide_int.cpp: the 256-bit unsigned arithmetic behind Decimal.
//
// Limb arithmetic with UInt128 carries; division by a wide divisor is binary long
// division, which is slow but only runs for Decimal::Divide.
#include "platform/value/wide_int.hpp"

namespace rt::internal {

using u128 = rt::UInt128;

U256 U256::FromU128(u128 v) {
  U256 r;
  r.limb[0] = static_cast<uint64_t>(v);
  r.limb[1] = static_cast<uint64_t>(v >> 64);
  return r;
}

U256 U256::Multiply(u128 a, u128 b) {
  const uint64_t x[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
  const uint64_t y[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
  U256 r;
  for (int i = 0; i < 2; ++i) {
    u128 carry = 0;
    for (int j = 0; j < 2; ++j) {
      // The sum cannot overflow: with every operand at its maximum it is (2^64-1)^2 + 2(2^64-1) =
      // 2^128-1, which just fits.
      const u128 cur = static_cast<u128>(x[i]) * y[j] + r.limb[i + j] + carry;
      r.limb[i + j] = static_cast<uint64_t>(cur);
      carry = cur >> 64;
    }
    // Plain assignment loses nothing, since no earlier row has written this limb: row 0 ends at
    // limb 2, row 1 at limb 3.
    r.limb[i + 2] = static_cast<uint64_t>(carry);
  }
  return r;
}

U256 U256::Pow10(int n) {
  U256 r = FromU128(1);
  for (int i = 0; i < n; ++i) r.MultiplySmall(10);
  return r;
}

bool U256::IsZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }

bool U256::FitsI128() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 63) == 0; }

u128 U256::ToU128() const { return (static_cast<u128>(limb[1]) << 64) | limb[0]; }

void U256::MultiplySmall(uint64_t k) {
  u128 carry = 0;
  for (uint64_t& l : limb) {
    const u128 cur = static_cast<u128>(l) * k + carry;
    l = static_cast<uint64_t>(cur);
    carry = cur >> 64;
  }
}

uint64_t U256::DivideSmall(uint64_t k) {
  u128 rem = 0;
  // Goes from the top limb down, carrying the remainder. As rem < k, cur / k fits one limb. 2^64 /
  // 10: limb 1 gives 0 remainder 1, limb 0 then 1844674407370955161 remainder 6.
  for (int i = 3; i >= 0; --i) {
    const u128 cur = (rem << 64) | limb[i];
    limb[i] = static_cast<uint64_t>(cur / k);
    rem = cur % k;
  }
  return static_cast<uint64_t>(rem);
}

void U256::Add(const U256& o) {
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 cur = static_cast<u128>(limb[i]) + o.limb[i] + carry;
    limb[i] = static_cast<uint64_t>(cur);
    carry = cur >> 64;
  }
}

void U256::Subtract(const U256& o) {
  uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t a = limb[i];
    const uint64_t b = o.limb[i];
    const uint64_t d = a - b - borrow;
    // Equal limbs still borrow if the limb below did. For 2^64 - 1, limb 0 wraps to all ones and
    // borrows, and limb 1 becomes 1 - 0 - 1 = 0.
    borrow = (a < b || (a == b && borrow)) ? 1 : 0;
    limb[i] = d;
  }
}

int U256::Compare(const U256& o) const {
  for (int i = 3; i >= 0; --i) {
    if (limb[i] != o.limb[i]) return limb[i] < o.limb[i] ? -1 : 1;
  }
  return 0;
}

void U256::ShiftLeft1() {
  // Top limb first, so that limb[i - 1] still has its old high bit to hand up.
  for (int i = 3; i > 0; --i) limb[i] = (limb[i] << 1) | (limb[i - 1] >> 63);
  limb[0] <<= 1;
}

void U256::Divide(const U256& d, U256& rem) {
  // The quotient grows apart from *this, whose bits are read until the last round. `rem` is
  // cleared first, so it must be a different object from both `d` and the dividend. 7 / 2: bits 1,
  // 1, 1 make rem 1, then 3 (less 2, q bit 1), then 3 (less 2, q bit 0), so q = 3, rem = 1.
  U256 q;
  rem = U256{};
  for (int i = 255; i >= 0; --i) {
    rem.ShiftLeft1();
    if (Bit(i)) rem.limb[0] |= 1U;
    if (rem.Compare(d) >= 0) {
      rem.Subtract(d);
      q.limb[i / 64] |= (uint64_t{1} << (i % 64));
    }
  }
  *this = q;
}

}  // namespace rt::internal
