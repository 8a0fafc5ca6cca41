// platform/value/wide_int.hpp: a 256-bit unsigned integer for Decimal's intermediate results.
//
// A product of two 128-bit mantissas, or a dividend scaled up by 10^36, does not fit in 128 bits;
// Decimal computes such values here and only then rounds them back into its mantissa. Internal to
// platform/value: nothing outside decimal.cpp needs it.
#pragma once

#include <cstdint>

#include "platform/value/decimal.hpp"

namespace rt::internal {

struct U256 {
  uint64_t limb[4] = {0, 0, 0, 0};  // little-endian 64-bit limbs

  static U256 FromU128(UInt128 v);
  static U256 Multiply(UInt128 a, UInt128 b);
  static U256 Pow10(int n);  // 0 <= n <= 76

  bool IsZero() const;
  bool FitsI128() const;  // below 2^127, so it can be a positive Int128
  UInt128 ToU128() const;  // precondition: the upper two limbs are zero

  void MultiplySmall(uint64_t k);      // overflow past 2^256 is a caller's bug
  uint64_t DivideSmall(uint64_t k);    // quotient in place, remainder returned; k != 0
  void Add(const U256& o);
  void Subtract(const U256& o);        // precondition: *this >= o
  int Compare(const U256& o) const;    // -1, 0, 1
  // Quotient in place, remainder in `rem`; d != 0. Shift-and-subtract: only divisions use it.
  void Divide(const U256& d, U256& rem);

 private:
  void ShiftLeft1();
  bool Bit(int i) const { return (limb[i / 64] >> (i % 64)) & 1U; }
};

}  // namespace rt::internal
