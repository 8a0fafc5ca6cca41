// platform/db/server_cells.cpp: reading a server result's cells, as text or binary
// (server_cells.hpp).
//
// The text form is the reference: every binary reading below either gives what the text would
// have given, or turns the cell into its text (a numeric too long for the fast road) and reads
// that. Binary forms, as the server sends them: integers big-endian; a numeric as its count of
// base-10000 digits, the weight of the first, a sign word and the places shown, then the digits;
// a timestamp as microseconds and a date as days, both counted from 2000-01-01.
#include "platform/db/server_cells.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/value/datetime.hpp"

namespace rt::db {
namespace {

constexpr unsigned kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kTextOid = 25, kBpcharOid = 1042,
                   kVarcharOid = 1043, kDateOid = 1082, kTimestampOid = 1114, kNumericOid = 1700;
// Seconds and days from 1970-01-01 (the runtime's epoch) to 2000-01-01 (the server's).
constexpr int64_t kEpochSeconds = 946684800, kEpochDays = 10957;

bool IsTextOid(unsigned oid) { return oid == kTextOid || oid == kBpcharOid || oid == kVarcharOid; }
bool IsIntOid(unsigned oid) { return oid == kInt2Oid || oid == kInt4Oid || oid == kInt8Oid; }

uint16_t Be16(const char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return __builtin_bswap16(v);
}
uint32_t Be32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
uint64_t Be64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

// The text the server would have sent for a binary numeric: its digits with exactly the places
// it shows, or NaN and the infinities as the server spells them.
std::string NumericText(const char* p, int length) {
  if (length < 8) return "NaN";
  const int ndigits = static_cast<int16_t>(Be16(p)), weight = static_cast<int16_t>(Be16(p + 2));
  const uint16_t sign = Be16(p + 4);
  const int dscale = static_cast<int16_t>(Be16(p + 6));
  if (sign == 0xC000 || length < 8 + 2 * ndigits) return "NaN";
  if (sign == 0xD000) return "Infinity";
  if (sign == 0xF000) return "-Infinity";
  auto digit = [&](int i) { return i >= 0 && i < ndigits ? static_cast<int>(Be16(p + 8 + 2 * i)) : 0; };
  std::string out = sign == 0x4000 ? "-" : "";
  if (weight < 0) {
    out += '0';
  } else {
    out += std::to_string(digit(0));
    for (int i = 1; i <= weight; ++i) {
      const std::string group = std::to_string(digit(i));
      out += std::string(4 - group.size(), '0') + group;
    }
  }
  if (dscale > 0) {
    out += '.';
    std::string fraction;
    for (int i = weight + 1; static_cast<int>(fraction.size()) < dscale; ++i) {
      const std::string group = std::to_string(digit(i));
      fraction += std::string(4 - group.size(), '0') + group;
    }
    out += fraction.substr(0, static_cast<std::size_t>(dscale));
  }
  return out;
}

// A binary numeric as a decimal of the places it shows, when it fits the runtime's decimal
// comfortably (at most 36 digits, at most Decimal::kMaxScale places); false otherwise (the
// caller reads its text instead).
bool NumericFast(const char* p, int length, Decimal& out) {
  if (length < 8) return false;
  const int ndigits = static_cast<int16_t>(Be16(p)), weight = static_cast<int16_t>(Be16(p + 2));
  const uint16_t sign = Be16(p + 4);
  const int dscale = static_cast<int16_t>(Be16(p + 6));
  if ((sign != 0 && sign != 0x4000) || dscale < 0 || dscale > Decimal::kMaxScale || length < 8 + 2 * ndigits)
    return false;
  const int fraction_groups = (dscale + 3) / 4;
  const int first = weight > 0 ? weight : 0;  // the highest group position read
  if (first + 1 + fraction_groups > 9) return false;
  Int128 m = 0;
  for (int pos = first; pos >= -fraction_groups; --pos) {
    const int i = weight - pos;
    m = m * 10000 + (i >= 0 && i < ndigits ? Be16(p + 8 + 2 * i) : 0);
  }
  // Read to whole groups; the places past `dscale` are zeros, so this division is exact.
  for (int extra = fraction_groups * 4 - dscale; extra > 0; --extra) m /= 10;
  out = Decimal::FromParts(sign == 0x4000 ? -m : m, dscale);
  return true;
}

// A cell's text as `type`, as the server wrote it for a column of type `oid`.
Value ReadText(std::string_view text, unsigned oid, const ColumnType& type) {
  switch (type.type) {
    case Type::String:
      if (oid == kNumericOid) {
        // A number read as text shows as the runtime shows a decimal ("2", not "2.0000").
        if (auto d = Decimal::TryParse(text)) return Value::FromString(d->Normalized().ToString());
      }
      if (oid == kBoolOid) return Value::FromString(text == "t" ? "1" : "0");
      return Value::FromString(std::string(text));
    case Type::Decimal:
      if (auto d = Decimal::TryParse(text)) return Value::FromDecimal(d->RoundToScale(type.scale));
      return Value::Null(Type::Decimal);
    case Type::Long:
      if (auto d = Decimal::TryParse(text)) return Value::FromLong(d->ToInt64());
      return Value::Null(Type::Long);
    case Type::Date:
    case Type::DateTime: {
      // A timestamp's fraction of a second is not kept, as the file keeps none.
      auto dt = ParseDateTime(text.substr(0, std::min<std::size_t>(text.size(), 19)));
      if (!dt) return Value::Null(type.type);
      return type.type == Type::Date ? Value::FromDate(dt->date) : Value::FromDateTime(*dt);
    }
    case Type::Boolean:
      if (oid == kBoolOid) return Value::FromBool(text == "t");
      return Value::FromString(std::string(text)).CastTo(Type::Boolean);
  }
  return Value::Null(type.type);
}

Value FromDecimalAs(const Decimal& d, const ColumnType& type) {
  switch (type.type) {
    case Type::String: return Value::FromString(d.Normalized().ToString());
    case Type::Long: return Value::FromLong(d.ToInt64());
    default: return Value::FromDecimal(d.RoundToScale(type.scale));
  }
}

Value FromDateTimeAs(const DateTime& dt, const ColumnType& type) {
  if (dt.date.year < 1 || dt.date.year > 9999) return Value::Null(type.type);  // as the text fails to parse
  return type.type == Type::Date ? Value::FromDate(dt.date) : Value::FromDateTime(dt);
}

}  // namespace

bool BinaryFits(const std::vector<unsigned>& oids, const std::vector<ColumnType>& types, bool integer_times) {
  if (types.size() > oids.size()) return false;
  for (std::size_t c = 0; c < oids.size(); ++c) {
    const unsigned oid = oids[c];
    const bool known = IsTextOid(oid) || IsIntOid(oid) || oid == kNumericOid || oid == kBoolOid ||
                       oid == kDateOid || (oid == kTimestampOid && integer_times);
    if (!known) return false;
    if (c >= types.size() || IsTextOid(oid)) continue;  // a text's binary form is its text
    const Type t = types[c].type;
    const bool fits = (oid == kNumericOid || IsIntOid(oid))
                          ? (t == Type::String || t == Type::Decimal || t == Type::Long)
                      : oid == kBoolOid ? (t == Type::Boolean || t == Type::String)
                                        : (t == Type::Date || t == Type::DateTime);
    if (!fits) return false;
  }
  return true;
}

bool ComesBinary(const std::vector<unsigned>& oids, const std::vector<ColumnType>& types, bool integer_times) {
  const bool has_time =
      std::any_of(oids.begin(), oids.end(), [](unsigned oid) { return oid == kTimestampOid || oid == kDateOid; });
  return has_time && BinaryFits(oids, types, integer_times);
}

CellReader::CellReader(const PGresult* res, const std::vector<ColumnType>& types, bool binary) : res_(res) {
  plan_.reserve(types.size());
  for (std::size_t c = 0; c < types.size(); ++c) {
    const unsigned oid = PQftype(res, static_cast<int>(c));
    Form form = Form::Text;
    if (binary) {
      switch (oid) {
        case kNumericOid: form = Form::Numeric; break;
        case kInt2Oid: form = Form::Int2; break;
        case kInt4Oid: form = Form::Int4; break;
        case kInt8Oid: form = Form::Int8; break;
        case kTimestampOid: form = Form::Timestamp; break;
        case kDateOid: form = Form::Date; break;
        case kBoolOid: form = Form::Bool; break;
        default: form = Form::Text;
      }
    }
    // A text read as text is the cell as it stands (ReadText), a number's or a flag's excepted.
    Into into = Into::AsValue;
    if (form == Form::Text && types[c].type == Type::String && oid != kNumericOid && oid != kBoolOid)
      into = Into::AsText;
    else if ((oid == kNumericOid || IsIntOid(oid)) && types[c].type == Type::Decimal)
      into = Into::AsNumber;
    plan_.push_back(Column{form, oid, types[c], into});
  }
}

Value CellReader::Read(int row, int col) const {
  const Column& c = plan_[static_cast<std::size_t>(col)];
  // A null has no bytes, so a cell with bytes needs no null check.
  const int length = PQgetlength(res_, row, col);
  if (length == 0 && PQgetisnull(res_, row, col)) return Value::Null(c.type.type);
  return ReadCell(c, PQgetvalue(res_, row, col), length);
}

std::vector<Value> CellReader::Values(int row) const {
  std::vector<Value> values;
  values.reserve(plan_.size());
  for (std::size_t c = 0; c < plan_.size(); ++c) values.push_back(Read(row, static_cast<int>(c)));
  return values;
}

void CellReader::RowInto(int row, CellSink& sink) const {
  const int columns = static_cast<int>(plan_.size());
  for (int col = 0; col < columns; ++col) CellInto(plan_[static_cast<std::size_t>(col)], row, col, sink);
  sink.EndRow();
}

void CellReader::CellInto(const Column& c, int row, int col, CellSink& sink) const {
  const int length = PQgetlength(res_, row, col);
  if (length == 0 && PQgetisnull(res_, row, col)) {
    sink.Null(c.type.type);
    return;
  }
  const char* data = PQgetvalue(res_, row, col);
  if (c.into == Into::AsText) {
    sink.Text(std::string_view(data, static_cast<std::size_t>(length)));
    return;
  }
  // As ReadCell reads it, with no Value on the way.
  if (c.into == Into::AsNumber) {
    if (c.form == Form::Int2 || c.form == Form::Int4 || c.form == Form::Int8) {
      sink.Number(Decimal::FromInt(WholeNumber(c.form, data)).RoundToScale(c.type.scale));
      return;
    }
    if (c.form == Form::Text) {
      if (auto d = Decimal::TryParse(std::string_view(data, static_cast<std::size_t>(length)))) {
        sink.Number(d->RoundToScale(c.type.scale));
        return;
      }
    } else if (Decimal d; NumericFast(data, length, d)) {
      sink.Number(d.RoundToScale(c.type.scale));
      return;
    }
  }
  sink.Cell(ReadCell(c, data, length));
}

int64_t CellReader::WholeNumber(Form form, const char* data) {
  return form == Form::Int2   ? static_cast<int16_t>(Be16(data))
         : form == Form::Int4 ? static_cast<int32_t>(Be32(data))
                              : static_cast<int64_t>(Be64(data));
}

Value CellReader::ReadCell(const Column& c, const char* data, int length) const {
  switch (c.form) {
    case Form::Numeric:
      if (Decimal d; NumericFast(data, length, d)) return FromDecimalAs(d, c.type);
      return ReadText(NumericText(data, length), c.oid, c.type);
    case Form::Int2:
    case Form::Int4:
    case Form::Int8: {
      const int64_t v = WholeNumber(c.form, data);
      if (c.type.type == Type::Long) return Value::FromLong(v);
      if (c.type.type == Type::String) return Value::FromString(std::to_string(v));
      return Value::FromDecimal(Decimal::FromInt(v).RoundToScale(c.type.scale));
    }
    case Form::Timestamp: {
      const int64_t us = static_cast<int64_t>(Be64(data));
      if (us == std::numeric_limits<int64_t>::max() || us == std::numeric_limits<int64_t>::min())
        return Value::Null(c.type.type);  // infinity
      // Whole seconds, rounded down as the text's first 19 characters are.
      int64_t seconds = us / 1000000;
      if (us % 1000000 < 0) --seconds;
      return FromDateTimeAs(DateTime::FromSecondNumber(seconds + kEpochSeconds), c.type);
    }
    case Form::Date: {
      const int32_t days = static_cast<int32_t>(Be32(data));
      if (days == std::numeric_limits<int32_t>::max() || days == std::numeric_limits<int32_t>::min())
        return Value::Null(c.type.type);  // infinity
      return FromDateTimeAs(DateTime::FromDate(Date::FromDayNumber(days + kEpochDays)), c.type);
    }
    case Form::Bool: {
      const bool b = data[0] != 0;
      if (c.type.type == Type::String) return Value::FromString(b ? "1" : "0");
      return Value::FromBool(b);
    }
    case Form::Text: break;
  }
  return ReadText(std::string_view(data, static_cast<std::size_t>(length)), c.oid, c.type);
}

}  // namespace rt::db
