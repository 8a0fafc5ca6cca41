// tests/support/test_database.cpp: scratch databases on file or in a server schema of their own.
#include "tests/support/test_database.hpp"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/db/transaction.hpp"

namespace wmstest {
namespace {

// Guards the map from Schemas() and is released before any server work, so a slow statement
// doesn't hold up other threads.
std::mutex mutex;
// Callers hand back only the target, so this map is how EmptyDatabase and RemoveDatabase tell a
// server schema from a file path.
std::map<std::string, std::string>& Schemas() {  // target -> schema
  static std::map<std::string, std::string> schemas;
  return schemas;
}

// Runs `sql` on the server as the test run's own connection; an error aborts the test run,
// since no test could go on without its database.
void OnServer(const std::string& sql) {
  rt::Transaction admin;
  if (admin.Connect(ServerTarget()) != 0 || admin.ExecuteScript(sql) != 0) {
    std::fprintf(stderr, "test database: %s: %s\n", sql.c_str(), admin.SQLErrText.c_str());
    std::abort();
  }
}

}  // namespace

std::string ServerTarget() {
  const char* target = std::getenv("WMS_TEST_DATABASE");
  return target != nullptr ? target : "";
}

std::string ScratchDatabase(const std::string& name, bool on_server) {
  // Keeps schemas apart when one process asks for the same name twice; the process id separates
  // parallel test programs. File paths have no counter, so the file is emptied before use.
  static std::atomic<long> counter{0};
  if (ServerTarget().empty() || !on_server) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("wms_" + std::to_string(::getpid()) + "_" + name + ".db"))
                                 .string();
    EmptyDatabase(path);
    return path;
  }
  std::string schema = "wt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_";
  for (char c : name) {
    // PostgreSQL cuts identifiers at 63 bytes. The unique parts come first, so only the readable
    // name is shortened. With process 41, a first "Stock_Add" becomes "wt_41_1_stock_add".
    if (schema.size() >= 60) break;
    schema += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  }
  // The search path goes into the connection string, so unqualified table names resolve to this
  // schema. A URI needs the inner "=" written as %3D and joins with "?" or "&"; the key=value form
  // takes a quoted option.
  const std::string base = ServerTarget();
  const std::string target =
      base.find("://") != std::string::npos
          ? base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema
          : base + " options='-csearch_path=" + schema + "'";
  {
    // Recorded before EmptyDatabase, which would otherwise take the target for a file path.
    std::lock_guard<std::mutex> lock(mutex);
    Schemas()[target] = schema;
  }
  EmptyDatabase(target);
  return target;
}

void EmptyDatabase(const std::string& target) {
  std::string schema;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = Schemas().find(target);
    if (found != Schemas().end()) schema = found->second;
  }
  // No schema means an SQLite file. Its -wal and -shm companions go too, and removing one that
  // doesn't exist is not an error.
  if (schema.empty()) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(target + suffix);
    return;
  }
  OnServer("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
}

void RemoveDatabase(const std::string& target) {
  std::string schema;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = Schemas().find(target);
    if (found != Schemas().end()) {
      schema = found->second;
      Schemas().erase(found);
    }
  }
  if (schema.empty()) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(target + suffix);
    return;
  }
  OnServer("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
}

}  // namespace wmstest
