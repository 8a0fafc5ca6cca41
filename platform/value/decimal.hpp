// platform/value/decimal.hpp: exact decimal as a scaled 128-bit integer; rounded only when stored.
//
// Quantities are never held in binary floating point. A Decimal keeps every place its operands had
// (and up to kMaxScale places for a quotient) while computing; RoundToScale (half away from zero)
// is called where a value is stored into a column of a given scale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The 128-bit integers are a compiler extension; __extension__ keeps -Wpedantic quiet about them
// in every file that includes this header.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  Decimal() = default;  // 0 with scale 0
  static Decimal FromInt(int64_t v);
  // Parses "-12", "3.1400", "1,234.5" (thousands separators allowed); empty or junk gives nullopt.
  static std::optional<Decimal> TryParse(std::string_view text);
  // Throws std::invalid_argument on text that TryParse refuses; for literals in code and tests.
  static Decimal Parse(std::string_view text);
  // Only for values read back from the database's REAL storage: rounded to `scale` at once.
  static Decimal FromDouble(double v, int scale);
  // mantissa * 10^-scale exactly; 0 <= scale <= kMaxScale, else std::invalid_argument.
  static Decimal FromParts(Int128 mantissa, int scale);

  int scale() const { return scale_; }
  Int128 mantissa() const { return mantissa_; }

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;
  // Division by zero: nullopt (the caller turns it into null or an error).
  std::optional<Decimal> Divide(const Decimal& o) const;
  Decimal operator-() const;

  int Compare(const Decimal& o) const;  // -1, 0, 1
  bool operator==(const Decimal& o) const { return Compare(o) == 0; }
  bool operator<(const Decimal& o) const { return Compare(o) < 0; }
  bool operator<=(const Decimal& o) const { return Compare(o) <= 0; }
  bool operator>(const Decimal& o) const { return Compare(o) > 0; }
  bool operator>=(const Decimal& o) const { return Compare(o) >= 0; }
  bool IsZero() const { return mantissa_ == 0; }
  bool IsNegative() const { return mantissa_ < 0; }

  // Half-up (away from zero) rounding to `scale` places; a larger scale pads with zeros.
  // Inline for the common case of a decimal already at its column's places (every read).
  Decimal RoundToScale(int scale) const { return scale == scale_ ? *this : Rescaled(scale); }
  // Drops trailing zero places ("1.5000" -> "1.5"), as the runtime's string(decimal) shows it.
  Decimal Normalized() const;

  double ToDouble() const;
  int64_t ToInt64() const;  // truncates toward zero
  // Plain text with exactly scale() places, no separators: "-1234.5000".
  std::string ToString() const;

 private:
  Decimal(Int128 m, int s) : mantissa_(m), scale_(s) {}
  Decimal Rescaled(int scale) const;  // RoundToScale's work
  Int128 mantissa_ = 0;
  int scale_ = 0;
};

}  // namespace rt
