// outbound/common/fee_unit.cpp: the fee-unit rule and the read of a material's fee unit.
//
// The read is one bound select on sqlca; it ends no transaction, as a read inside a window's
// script must not.
#include "outbound/common/fee_unit.hpp"

#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace outbound {

bool IsChargedByWeight(const rt::Value& fee_unit) {
  if (fee_unit.IsNull()) return false;
  std::string code = fee_unit.ToText();
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return code == kFeeUnitWeight;
}

std::string ConversionFeeUnit(const rt::Value& fee_unit) {
  return IsChargedByWeight(fee_unit) ? kFeeUnitWeight : kFeeUnitVolume;
}

rt::Value FeeUnitOf(const rt::Value& materiel_code) {
  rt::Value fee_unit = rt::Value::Null(rt::Type::String);
  if (materiel_code.IsNull()) return fee_unit;
  // SQLCode tells the caller whether the read failed (fee_unit.hpp).
  (void)sqlca.SelectInto("SELECT fee_unit FROM c_materiel WHERE materiel_code = ?",
                         {rt::Value::FromString(materiel_code.ToText())}, {&fee_unit});
  return fee_unit;
}

}  // namespace outbound
