// tests/support/fixture.cpp: WmsTest's set-up, teardown and database helpers.
#include "tests/support/fixture.hpp"

#include <unistd.h>

#include <filesystem>

#include <sodium.h>

#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/frame/forwarding_frontend.hpp"
#include "host/frame/print_service.hpp"
#include "host/functions/globals.hpp"
#include "host/login/login.hpp"
#include "host/stock/lock_ledger.hpp"
#include "platform/ui/message.hpp"
#include "platform/value/clock.hpp"
#include "tests/support/test_database.hpp"

namespace {

// The fixture's test user: clerk1, with a password of the tests' own. Its hash is made once per
// test program with libsodium's smallest limits, so the thousands of logins of a test run cost
// microseconds; the login that checks it is the program's own (host::LogIn).
const char kTestUser[] = "clerk1";
// An array rather than a pointer, so sizeof less one gives the 12 characters without the closing
// NUL. Hashing the NUL as well would make the login's check fail.
const char kTestPassword[] = "fixture-pass";

// The static's initializer runs on the first call and later calls share the string. sodium_init
// answers 1 when the library is already set up, so only a negative result is a failure. The zeroed
// buffer makes a failed hash an empty string.
const std::string& TestUserHash() {
  static const std::string hash = [] {
    char out[crypto_pwhash_STRBYTES] = {};
    if (sodium_init() < 0 ||
        crypto_pwhash_str(out, kTestPassword, sizeof kTestPassword - 1, crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0) {
      ADD_FAILURE() << "the test user's password hash could not be made";
    }
    return std::string(out);
  }();
  return hash;
}

}  // namespace

// Passes everything to the headless front end; a box first runs the hooks its text matches.
class WmsTest::BoxHook : public host::ForwardingFrontend {
 public:
  explicit BoxHook(rt::ui::Frontend& inner) : ForwardingFrontend(&inner) {}
  std::vector<std::pair<std::string, std::function<void()>>> hooks;

  // Every matching hook runs, in the order added, before the inner front end answers. A hook must
  // not call WhileBoxShown itself: growing the vector during this loop would invalidate its
  // references.
  int MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                 rt::ui::Buttons buttons, int default_button) override {
    for (auto& [fragment, run] : hooks) {
      if (text.find(fragment) != std::string::npos) run();
    }
    return inner().MessageBox(title, text, icon, buttons, default_button);
  }
};

// Defined here, not in the header, because destroying the unique_ptr to BoxHook needs the complete
// class, which only this file has.
WmsTest::WmsTest() = default;
WmsTest::~WmsTest() = default;

// A second connection to ":memory:" would open a separate, empty database, hence the check on the
// target. The connection is kept, so later calls share one transaction.
rt::Transaction& WmsTest::SecondProgram() {
  if (!second_) {
    EXPECT_NE(target_, ":memory:") << "a second program needs the database on file (on_file_)";
    second_ = std::make_unique<rt::Transaction>();
    EXPECT_EQ(second_->Connect(target_, 0), 0) << second_->SQLErrText;
  }
  return *second_;
}

// The hook is put in front of ui on the first call only; later calls add to the same one. TearDown
// takes it out again.
void WmsTest::WhileBoxShown(const std::string& text_fragment, std::function<void()> while_open) {
  if (!box_hook_) {
    box_hook_ = std::make_unique<BoxHook>(ui);
    rt::ui::SetFrontend(box_hook_.get());
  }
  box_hook_->hooks.emplace_back(text_fragment, std::move(while_open));
}

// A failed ASSERT leaves at once and skips the test body, but TearDown still runs, so it has to
// cope with a half-finished set-up.
void WmsTest::SetUp() {
  ui.on_unexpected = [](const std::string& what) { ADD_FAILURE() << "front end: " << what; };
  const bool on_server = !wmstest::ServerTarget().empty() && !sqlite_only_;
  target_ = ":memory:";
  if (on_file_ || on_server) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    target_ = wmstest::ScratchDatabase(std::string(info->test_suite_name()) + "_" + info->name(), on_server);
  }
  ASSERT_EQ(sqlca.Connect(target_), 0) << sqlca.SQLErrText;
  ASSERT_EQ(host::LoadSchema(sqlca), 0) << sqlca.SQLErrText;
  rt::Clock::SetFixed(rt::DateTime{rt::Date{2026, 7, 3}, 9, 30, 0});
  ASSERT_EQ(Exec("INSERT INTO c_user (id, name, pass_hash) VALUES (?, '王', ?)",
                 {S(kTestUser), S(TestUserHash())}),
            0);
  std::string logged_in;
  // The user row must be committed before this point, since the login looks it up. The callback
  // stands in for the login window by supplying the password, and the id comes back in logged_in.
  ASSERT_EQ(host::LogIn(
                sqlca, kTestUser,
                [](host::Credentials& asked) {
                  asked.password = kTestPassword;
                  return true;
                },
                {}, logged_in),
            0)
      << sqlca.SQLErrText;
  gs_user_id = logged_in;
  // The message object is shared by the whole process, so parameters left by an earlier test would
  // otherwise reach this one.
  rt::ui::message().ClearParms();
  rt::ui::message().return_value = 0;
  host::RegisterHostWindows();
  m_main().Refresh();
  allow_lock_drift_ = false;
  // The baseline is taken last, so only operations of the test itself make TearDown check the
  // ledger.
  stock_operations_at_start_ = host::stock::StockOperationCount();
}

// The order matters: windows close while the database and front end still exist, the ledger is
// read before the rollback discards uncommitted work, and both connections end before the database
// is removed.
void WmsTest::TearDown() {
  rt::ui::WindowRegistry::Instance().CloseAll();
  ui.Verify();
  if (!allow_lock_drift_ && host::stock::StockOperationCount() != stock_operations_at_start_) {
    std::string drift = LockDriftText();
    EXPECT_EQ(drift, "") << "the stock locks drifted from the lines of the bills holding them";
  }
  sqlca.Rollback();
  sqlca.Disconnect();
  if (box_hook_) {
    // The global front end points at the hook, so it goes back to ui before the hook is destroyed.
    rt::ui::SetFrontend(&ui);
    box_hook_.reset();
  }
  if (second_) {
    second_->Disconnect();
    second_.reset();
  }
  if (target_ != ":memory:") wmstest::RemoveDatabase(target_);
  // The clock, user id and print service outlive the fixture, so they are put back for the next
  // test in the process.
  rt::Clock::UseSystem();
  gs_user_id.clear();
  SetPrintService(nullptr);
  headless_print_service().calls.clear();
}

// A failed query is reported here and answered with "", so TearDown's comparison doesn't report it
// a second time as drift.
std::string WmsTest::LockDriftText() {
  auto drifts = host::stock::FindLockDrift();
  if (!drifts) {
    ADD_FAILURE() << "lock ledger: " << sqlca.SQLErrText;
    return "";
  }
  return host::stock::DescribeLockDrift(*drifts);
}

long WmsTest::Exec(const std::string& sql, const std::vector<rt::Value>& params) {
  (void)sqlca.Execute(sql, params);
  // Copied before the Commit or Rollback below, which use the same sqlca and could replace the
  // code. The rollback also ends a failed transaction, which a PostgreSQL server requires before
  // it accepts more statements.
  long code = sqlca.SQLCode;
  EXPECT_NE(code, -1) << sql << ": " << sqlca.SQLErrText;
  if (code == -1) {
    sqlca.Rollback();
  } else {
    EXPECT_EQ(sqlca.Commit(), 0) << sqlca.SQLErrText;
  }
  return code;
}

// Both a failed query and an empty result give a null of the requested type; only the failed query
// also fails the test.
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
