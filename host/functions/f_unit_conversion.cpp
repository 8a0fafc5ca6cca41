// host/functions/f_unit_conversion.cpp: f_unit_conversion(material, unit, fee unit).
//
// Reads c_materiel_unit, the weight (tonnes) and volume (cubic metres) of one unit of a material:
// "001" answers the weight, "002" the volume, as decimal(6). A null argument, another fee unit,
// an unknown material or unit, a null factor or a failed select answer a null decimal, which the
// caller's product carries on as null. One bound select on sqlca; SQLCode, SQLNRows and
// SQLErrText are put back as they were, so a caller reading its own statement's outcome after
// this call still finds it.
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"

rt::Value f_unit_conversion(const rt::Value& materiel, const rt::Value& unit,
                            const rt::Value& fee_unit) {
  rt::Value none = rt::Value::Null(rt::Type::Decimal);
  if (materiel.IsNull() || unit.IsNull() || fee_unit.IsNull()) return none;
  const std::string code = fee_unit.ToText();
  const char* sql = nullptr;
  // Column names are fixed texts chosen here; the values are bound.
  if (code == "001") {
    sql = "SELECT weight FROM c_materiel_unit WHERE materiel_code = ? AND unit_id = ?";
  } else if (code == "002") {
    sql = "SELECT volume FROM c_materiel_unit WHERE materiel_code = ? AND unit_id = ?";
  } else {
    return none;
  }
  const long code_before = sqlca.SQLCode, rows_before = sqlca.SQLNRows;
  const std::string text_before = sqlca.SQLErrText;
  rt::Value factor = none;
  std::vector<std::vector<rt::Value>> rows;
  if (sqlca.Query(sql, {rt::Value::FromString(materiel.ToText()), rt::Value::FromString(unit.ToText())},
                  {rt::ColumnType{rt::Type::Decimal, 0, 6}}, rows) == 0 &&
      !rows.empty() && !rows.front().empty()) {
    factor = rows.front().front();
  }
  sqlca.SQLCode = code_before;
  sqlca.SQLNRows = rows_before;
  sqlca.SQLErrText = text_before;
  return factor;
}

rt::Value f_unit_conversion(const std::string& materiel, const std::string& unit,
                            const std::string& fee_unit) {
  return f_unit_conversion(rt::Value::FromString(materiel), rt::Value::FromString(unit),
                           rt::Value::FromString(fee_unit));
}
