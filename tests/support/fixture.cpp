// tests/support/fixture.cpp: WmsTest's set-up, teardown and database helpers.
#include "tests/support/fixture.hpp"

#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/frame/print_service.hpp"
#include "host/functions/globals.hpp"
#include "host/stock/lock_ledger.hpp"
#include "platform/ui/message.hpp"
#include "platform/value/clock.hpp"

void WmsTest::SetUp() {
  ui.on_unexpected = [](const std::string& what) { ADD_FAILURE() << "front end: " << what; };
  ASSERT_EQ(sqlca.Connect(":memory:"), 0) << sqlca.SQLErrText;
  ASSERT_EQ(host::LoadSchema(sqlca), 0) << sqlca.SQLErrText;
  rt::Clock::SetFixed(rt::DateTime{rt::Date{2026, 7, 3}, 9, 30, 0});
  gs_user_id = "clerk1";
  rt::ui::message().ClearParms();
  rt::ui::message().return_value = 0;
  host::RegisterHostWindows();
  m_main().Refresh();
  allow_lock_drift_ = false;
  stock_operations_at_start_ = host::stock::StockOperationCount();
}

void WmsTest::TearDown() {
  rt::ui::WindowRegistry::Instance().CloseAll();
  ui.Verify();
  if (!allow_lock_drift_ && host::stock::StockOperationCount() != stock_operations_at_start_) {
    std::string drift = LockDriftText();
    EXPECT_EQ(drift, "") << "the stock locks drifted from the lines of the bills holding them";
  }
  sqlca.Rollback();
  sqlca.Disconnect();
  rt::Clock::UseSystem();
  gs_user_id.clear();
  SetPrintService(nullptr);
  headless_print_service().calls.clear();
}

std::string WmsTest::LockDriftText() {
  auto drifts = host::stock::FindLockDrift();
  if (!drifts) {
    ADD_FAILURE() << "lock ledger: " << sqlca.SQLErrText;
    return "";
  }
  return host::stock::DescribeLockDrift(*drifts);
}

long WmsTest::Exec(const std::string& sql, const std::vector<rt::Value>& params) {
  sqlca.Execute(sql, params);
  long code = sqlca.SQLCode;
  EXPECT_NE(code, -1) << sql << ": " << sqlca.SQLErrText;
  if (code == -1) {
    sqlca.Rollback();
  } else {
    EXPECT_EQ(sqlca.Commit(), 0) << sqlca.SQLErrText;
  }
  return code;
}

rt::Value WmsTest::Scalar(const std::string& sql, const std::vector<rt::Value>& params,
                          rt::ColumnType type) {
  std::vector<std::vector<rt::Value>> rows;
  if (sqlca.Query(sql, params, {type}, rows) < 0) {
    ADD_FAILURE() << sql << ": " << sqlca.SQLErrText;
    return rt::Value::Null(type.type);
  }
  if (rows.empty() || rows.front().empty()) return rt::Value::Null(type.type);
  return rows.front().front();
}

long WmsTest::Count(const std::string& sql, const std::vector<rt::Value>& params) {
  rt::Value v = Scalar(sql, params, rt::ColumnType{rt::Type::Long});
  return v.IsNull() ? -1 : static_cast<long>(v.AsLong());
}

std::string WmsTest::DecimalText(const std::string& sql, const std::vector<rt::Value>& params) {
  rt::Value v = Scalar(sql, params, rt::ColumnType{rt::Type::Decimal, 0, 6});
  return v.IsNull() ? "null" : v.AsDecimal().Normalized().ToString();
}

rt::Value WmsTest::D(const std::string& text) {
  return rt::Value::FromDecimal(rt::Decimal::Parse(text));
}
