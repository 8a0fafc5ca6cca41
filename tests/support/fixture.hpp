// tests/support/fixture.hpp: WmsTest, the fixture of host and module tests.
//
// Each test gets an in-memory sqlca holding the schema and only the rows the test inserts itself
// (Exec commits them, so a window's ROLLBACK never takes them away), a HeadlessFrontend installed
// whose surprises are test failures, the clock fixed at 2026-07-03 09:30:00, the test user clerk1
// (name 王) logged in through the program's own login, and the host's windows registered. Teardown closes every window, checks that every expected
// box was shown, checks the lock ledger when the test ran a stock operation (a test that seeds
// stock out of balance on purpose says so with AllowLockDrift), and disconnects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/menu/m_main.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/value.hpp"

class WmsTest : public ::testing::Test {
 protected:
  WmsTest();
  ~WmsTest() override;
  void SetUp() override;
  void TearDown() override;

  // Runs one INSERT, UPDATE or DELETE and commits it; answers sqlca.SQLCode (0, 100, -1), and
  // fails the test on -1.
  long Exec(const std::string& sql, const std::vector<rt::Value>& params = {});
  // The first column of the first row of a select, as `type` (null when no row).
  rt::Value Scalar(const std::string& sql, const std::vector<rt::Value>& params = {},
                   rt::ColumnType type = rt::ColumnType{rt::Type::String});
  // SELECT COUNT(*) ...: the count; -1 when the select failed.
  long Count(const std::string& sql, const std::vector<rt::Value>& params = {});
  // A decimal column read back, as text without trailing zero places ("7.5"); "null" for null.
  std::string DecimalText(const std::string& sql, const std::vector<rt::Value>& params = {});

  // Registers a window class and refreshes the frame menu, so its item is enabled.
  template <class T>
  void Register(const std::string& class_name) {
    rt::ui::WindowRegistry::Instance().Register<T>(class_name);
    m_main().Refresh();
  }
  // Opens a window by class name (with a string parameter) and answers it as a T.
  template <class T>
  T* OpenAs(const std::string& class_name) {
    return dynamic_cast<T*>(rt::ui::Open(class_name));
  }
  template <class T>
  T* OpenAs(const std::string& class_name, const std::string& parm) {
    return dynamic_cast<T*>(rt::ui::OpenWithParm(class_name, parm));
  }

  // This test leaves stock out of balance on purpose (a seeded drift, a host stock test): its
  // teardown skips the lock ledger check.
  void AllowLockDrift() { allow_lock_drift_ = true; }
  // The rows that break the lock ledger, as text ("" when it holds); fails the test when the
  // ledger's query fails.
  std::string LockDriftText();

  // ---- two programs on one database ----
  // Set in the constructor of a fixture whose tests need a second program: the test then runs
  // on a scratch database file (removed at teardown) instead of memory.
  bool on_file_ = false;
  // A second program's connection to the test's database file, opened on first use with no
  // busy wait, so a write that meets our write lock fails at once ("database is locked").
  rt::Transaction& SecondProgram();
  // Runs `while_open` each time a box whose text contains `text_fragment` is shown, before the
  // box is answered (as if the clerk had not clicked yet); the box itself is still expected
  // and answered through ui.
  void WhileBoxShown(const std::string& text_fragment, std::function<void()> while_open);

  rt::ui::HeadlessFrontend ui;

 private:
  class BoxHook;
  std::string file_path_;
  std::unique_ptr<rt::Transaction> second_;
  std::unique_ptr<BoxHook> box_hook_;

  bool allow_lock_drift_ = false;
  long stock_operations_at_start_ = 0;

 public:
  // Value shorthands for parameters and items (public: test windows use them too).
  static rt::Value S(const std::string& text) { return rt::Value::FromString(text); }
  static rt::Value D(const std::string& text);  // exact decimal from text
  static rt::Value Null() { return rt::Value::Null(rt::Type::String); }
};
