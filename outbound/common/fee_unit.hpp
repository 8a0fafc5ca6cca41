// outbound/common/fee_unit.hpp: the fee-unit rule shared by every bill window.
//
// A material whose c_materiel.fee_unit is "001" is charged by weight; any other value, a null,
// or no material row at all means it is charged by volume. The unit conversion is asked for
// "001" (weight) or "002" (volume) accordingly, and a line's weight-or-volume quantity is the
// one column the rule picks.
#pragma once

#include <string>

#include "platform/value/value.hpp"

namespace outbound {

inline constexpr const char* kFeeUnitWeight = "001";
inline constexpr const char* kFeeUnitVolume = "002";

// True only for a non-null "001" (trailing blanks ignored, as the char column compares).
bool IsChargedByWeight(const rt::Value& fee_unit);

// "001" or "002": the code to ask f_unit_conversion for.
std::string ConversionFeeUnit(const rt::Value& fee_unit);

// c_materiel.fee_unit of the material, read on sqlca with a bound select. A null string when the
// material is null or unknown, or the select fails; SQLCode is left as the select set it (test
// it: -1 must not pass as "volume"). For a line's quantities use outbound::ReadLineQuantity or
// outbound::ChargedByWeight (line_stock.hpp), which answer a failed select as a failure.
rt::Value FeeUnitOf(const rt::Value& materiel_code);

}  // namespace outbound
