// platform/value/decimal.cpp: Decimal arithmetic, rounding, parsing and printing.
//
// Every operation works on magnitudes in 256 bits and rounds back once, half away from zero, so
// no intermediate step loses a place silently. A result too large for the 128-bit mantissa gives
// up places first (its value stays as exact as the mantissa allows) and throws
// std::overflow_error only beyond 10^38, far past any warehouse quantity.
#include "platform/value/decimal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/value/wide_int.hpp"

namespace rt {
namespace {

using internal::U256;
using u128 = rt::UInt128;

u128 Magnitude(Int128 m) { return m < 0 ? -static_cast<u128>(m) : static_cast<u128>(m); }

int Sign(Int128 m) { return m < 0 ? -1 : (m > 0 ? 1 : 0); }

// mag / 10^k rounded half away from zero (the caller applies the sign). Half-up needs only the
// first dropped digit, so digits beyond the 18th dropped one are cut exactly.
U256 RoundDivPow10(U256 mag, int k) {
  while (k > 18) {
    mag.DivideSmall(10);
    --k;
  }
  if (k <= 0) return mag;
  uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  U256 q = mag;
  q.DivideSmall(p / 10);            // drop all but the first dropped digit
  const uint64_t first_dropped = q.DivideSmall(10);
  if (first_dropped >= 5) q.Add(U256::FromU128(1));
  return q;
}

U256 Rescale(const U256& mag, int from_scale, int to_scale) {
  if (to_scale < from_scale) return RoundDivPow10(mag, from_scale - to_scale);
  U256 r = mag;
  for (int i = from_scale; i < to_scale; ++i) r.MultiplySmall(10);
  return r;
}

// Sign, magnitude and scale back into a Decimal, giving up places until the magnitude fits;
// nullopt when it does not fit even with no places.
std::optional<Decimal> TryFromWide(bool negative, U256 mag, int scale) {
  while (!mag.FitsI128() && scale > 0) {
    mag = RoundDivPow10(mag, 1);
    --scale;
  }
  if (!mag.FitsI128()) return std::nullopt;
  const Int128 m = static_cast<Int128>(mag.ToU128());
  return Decimal::FromParts(negative ? -m : m, scale);
}

Decimal FromWide(bool negative, const U256& mag, int scale) {
  auto r = TryFromWide(negative, mag, scale);
  if (!r) throw std::overflow_error("decimal out of range");
  return *r;
}

U256 Wide(Int128 m) { return U256::FromU128(Magnitude(m)); }

// `text` after its sign, when it is plain digits with at most one point and at most 18 digits
// (a number as a database writes it), read in 64 bits; nullopt for any other text, which the
// full parse then reads.
std::optional<Decimal> PlainDigits(std::string_view text, bool negative) {
  int64_t m = 0;
  int digits = 0, places = -1;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 18) return std::nullopt;
      m = m * 10 + (c - '0');
      if (places >= 0) ++places;
    } else if (c == '.' && places < 0) {
      places = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return Decimal::FromParts(negative ? -m : m, places < 0 ? 0 : places);  // places <= digits <= kMaxScale
}

}  // namespace

Decimal Decimal::FromInt(int64_t v) { return Decimal(v, 0); }

Decimal Decimal::FromParts(Int128 mantissa, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale out of range");
  return Decimal(mantissa, scale);
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  text = text.substr(b, e - b);

  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (auto plain = PlainDigits(text.substr(i), negative)) return plain;

  U256 mag;
  int digits = 0;       // significant digits taken into mag
  int scale = 0;
  bool any_digit = false;
  bool seen_point = false;
  bool round_up = false;  // set by the first fraction digit beyond kMaxScale
  bool past_max = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      any_digit = true;
      if (seen_point && scale == kMaxScale) {
        if (!past_max) round_up = c >= '5';
        past_max = true;
        continue;
      }
      if (digits > 0 || c != '0') ++digits;
      if (digits > 60) return std::nullopt;  // far beyond any mantissa
      mag.MultiplySmall(10);
      mag.Add(U256::FromU128(static_cast<unsigned>(c - '0')));
      if (seen_point) ++scale;
    } else if (c == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
    } else if (c == ',') {
      // A thousands separator stands between digits of the integer part.
      const bool digit_before = i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
      const bool digit_after = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
      if (seen_point || !digit_before || !digit_after) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!any_digit) return std::nullopt;
  if (round_up) mag.Add(U256::FromU128(1));
  if (mag.IsZero()) negative = false;
  return TryFromWide(negative, mag, scale);
}

Decimal Decimal::Parse(std::string_view text) {
  auto d = TryParse(text);
  if (!d) throw std::invalid_argument("not a decimal: " + std::string(text));
  return *d;
}

Decimal Decimal::FromDouble(double v, int scale) {
  scale = std::clamp(scale, 0, kMaxScale);
  // A REAL that is not a number has no decimal value; the database never holds one for a
  // quantity, so it reads as zero rather than failing the whole row.
  if (!std::isfinite(v)) return Decimal(0, scale);
  // Most stored quantities have no more places than their column: when v is the double nearest
  // to some r / 10^scale with r below 10^15, its 15 digits below are exactly that number, so r is
  // the answer without writing the digits out (each decimal cell of a retrieve passes here).
  {
    double p = 1;
    for (int i = 0; i < scale; ++i) p *= 10;  // exact up to 10^22
    const double x = v * p;
    if (std::fabs(x) < 1e15) {
      const double r = std::nearbyint(x);
      if (r / p == v) return Decimal(static_cast<Int128>(static_cast<int64_t>(r)), scale);
    }
  }
  // 15 significant digits are exact for every double (DBL_DIG), so a stored 2.675 reads back as
  // 2.675 and not as its binary neighbour 2.67499999999999982236431605997495353221893310546875.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t epos = s.find('e');
  bool negative = false;
  uint64_t digits = 0;  // 15 digits fit in 64 bits
  for (std::size_t i = 0; i < epos; ++i) {
    if (s[i] == '-') negative = true;
    if (s[i] >= '0' && s[i] <= '9') digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
  }
  int exponent = 0;
  std::string_view es = s.substr(epos + 1);
  if (!es.empty() && es[0] == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exponent);
  // value = digits * 10^(exponent - 14)
  int raw_scale = 14 - exponent;
  // Quantities (a few places, well below 10^18) are worked out in plain integers; the same
  // half-up rounding as RoundDivPow10, decided by the first dropped digit. Every column read
  // from the database passes here, so this is what a retrieve of decimals costs.
  if (raw_scale >= 0 && raw_scale <= 36) {
    Int128 m = 0;
    if (raw_scale > scale) {
      const int drop = raw_scale - scale;
      if (drop <= 18) {
        uint64_t p = 1;
        for (int i = 1; i < drop; ++i) p *= 10;  // 10^(drop - 1)
        const uint64_t rest = digits / p;
        m = static_cast<Int128>(rest / 10 + (rest % 10 >= 5 ? 1 : 0));
      }
    } else {
      m = static_cast<Int128>(digits);
      for (int i = raw_scale; i < scale; ++i) m *= 10;  // below 10^15 * 10^18: fits
    }
    return Decimal(negative && m != 0 ? -m : m, scale);
  }
  U256 mag = U256::FromU128(digits);
  if (raw_scale < 0) {
    if (-raw_scale > 40) throw std::overflow_error("decimal out of range");
    for (int i = 0; i < -raw_scale; ++i) mag.MultiplySmall(10);
    raw_scale = 0;
  }
  if (raw_scale > scale) {
    mag = RoundDivPow10(mag, raw_scale - scale);
  } else {
    mag = Rescale(mag, raw_scale, scale);
  }
  if (mag.IsZero()) negative = false;
  return FromWide(negative, mag, scale);
}

Decimal Decimal::operator+(const Decimal& o) const {
  const int s = std::max(scale_, o.scale_);
  U256 a = Rescale(Wide(mantissa_), scale_, s);
  U256 b = Rescale(Wide(o.mantissa_), o.scale_, s);
  const bool na = mantissa_ < 0, nb = o.mantissa_ < 0;
  if (na == nb) {
    a.Add(b);
    return FromWide(na && !a.IsZero(), a, s);
  }
  if (a.Compare(b) >= 0) {
    a.Subtract(b);
    return FromWide(na && !a.IsZero(), a, s);
  }
  b.Subtract(a);
  return FromWide(nb, b, s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator-() const {
  if (mantissa_ == std::numeric_limits<Int128>::min()) {
    return FromWide(false, Wide(mantissa_), scale_);  // -min does not fit: give up a place
  }
  return Decimal(-mantissa_, scale_);
}

Decimal Decimal::operator*(const Decimal& o) const {
  U256 mag = U256::Multiply(Magnitude(mantissa_), Magnitude(o.mantissa_));
  int s = scale_ + o.scale_;
  if (s > kMaxScale) {
    mag = RoundDivPow10(mag, s - kMaxScale);
    s = kMaxScale;
  }
  const bool negative = (Sign(mantissa_) * Sign(o.mantissa_)) < 0 && !mag.IsZero();
  return FromWide(negative, mag, s);
}

std::optional<Decimal> Decimal::Divide(const Decimal& o) const {
  if (o.mantissa_ == 0) return std::nullopt;
  const bool negative = (Sign(mantissa_) * Sign(o.mantissa_)) < 0;
  // The quotient to kMaxScale places, rounded at the last; fewer places only when it is too
  // large for the mantissa with all of them.
  for (int target = kMaxScale; target >= 0; --target) {
    // |a| / 10^sa / (|b| / 10^sb) * 10^target = |a| * 10^(target + sb - sa) / |b|
    const int e = target + o.scale_ - scale_;
    U256 num = Wide(mantissa_);
    U256 den = Wide(o.mantissa_);
    for (int i = 0; i < e; ++i) num.MultiplySmall(10);
    for (int i = 0; i < -e; ++i) den.MultiplySmall(10);
    U256 rem;
    num.Divide(den, rem);
    U256 twice = rem;
    twice.Add(rem);
    if (twice.Compare(den) >= 0) num.Add(U256::FromU128(1));
    if (num.FitsI128()) return FromWide(negative && !num.IsZero(), num, target);
  }
  throw std::overflow_error("decimal out of range");
}

int Decimal::Compare(const Decimal& o) const {
  const int sa = Sign(mantissa_), sb = Sign(o.mantissa_);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  const int s = std::max(scale_, o.scale_);
  const int c = Rescale(Wide(mantissa_), scale_, s).Compare(Rescale(Wide(o.mantissa_), o.scale_, s));
  return sa > 0 ? c : -c;
}

Decimal Decimal::Rescaled(int scale) const {
  scale = std::clamp(scale, 0, kMaxScale);
  if (scale == scale_) return *this;
  const U256 mag = Rescale(Wide(mantissa_), scale_, scale);
  return FromWide(mantissa_ < 0 && !mag.IsZero(), mag, scale);
}

Decimal Decimal::Normalized() const {
  Int128 m = mantissa_;
  int s = scale_;
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  return Decimal(m, s);
}

double Decimal::ToDouble() const {
  // A mantissa below 2^53 and a power of ten up to 10^22 are both exact doubles, and a division
  // is rounded correctly, so their quotient is the nearest double to the decimal, as from_chars
  // would give it; every decimal bound into a statement passes here.
  constexpr Int128 kExact = Int128{1} << 53;
  if (mantissa_ > -kExact && mantissa_ < kExact && scale_ <= 22) {
    double p = 1;
    for (int i = 0; i < scale_; ++i) p *= 10;
    return static_cast<double>(static_cast<int64_t>(mantissa_)) / p;
  }
  // from_chars rounds the exact decimal text to the nearest double and ignores the locale.
  const std::string s = ToString();
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

int64_t Decimal::ToInt64() const {
  Int128 q = mantissa_;
  for (int i = 0; i < scale_; ++i) q /= 10;
  if (q > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(q);
}

std::string Decimal::ToString() const {
  u128 mag = Magnitude(mantissa_);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  if (static_cast<int>(digits.size()) <= scale_) {
    digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
  }
  if (scale_ > 0) digits.insert(digits.size() - static_cast<std::size_t>(scale_), 1, '.');
  if (mantissa_ < 0) digits.insert(0, 1, '-');
  return digits;
}

}  // namespace rt
