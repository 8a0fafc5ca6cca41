// tests/desktop/busy_database_test.cpp: while another program holds the database's write lock,
// a statement that waits for it shows the wait cursor until the command is over.
#include <cstdio>
#include <string>

#include <QCursor>
#include <QGuiApplication>
#include <sqlite3.h>

#include "desktop_fixture.hpp"
#include "platform/db/transaction.hpp"

namespace {

using BusyDatabaseTest = DesktopTest;

TEST_F(BusyDatabaseTest, AWaitForTheWriteLockShowsTheWaitCursorUntilTheCommandIsOver) {
  const std::string path = "desktop-busy-database-test.db";
  // A file left by an aborted run would already have table t and make the CREATE fail.
  std::remove(path.c_str());
  rt::Transaction first;
  ASSERT_EQ(first.Connect(path, 150), 0) << first.SQLErrText;
  ASSERT_EQ(first.ExecuteScript("CREATE TABLE t (a INTEGER);"), 0) << first.SQLErrText;
  ASSERT_EQ(first.Commit(), 0) << first.SQLErrText;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write,
  // and the INSERT below could succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Without this baseline, a cursor left over from before could pass for the one the wait shows.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_NE(first.ExecuteScript("INSERT INTO t VALUES (1);"), 0) << "the other program holds the lock";
  // Checked before Rollback and Settle, after which the cursor must be gone. ASSERT, because the
  // next line dereferences the pointer.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the wait showed the wait cursor";
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  first.Rollback();
  Settle();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and the cursor is back once it is over";

  // The lock is released and both connections are closed before the file is removed.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  first.Disconnect();
  std::remove(path.c_str());
}

}  // namespace
