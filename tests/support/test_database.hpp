// tests/support/test_database.hpp: where a test's database lives.
//
// By default every test runs on SQLite. With WMS_TEST_DATABASE set to a server's connection
// string (key=value pairs, or a postgresql:// URI), the tests built on WmsTest run on that
// server instead, each in a schema of its own (ctest runs tests in parallel), dropped when the
// test ends. Tests that are about SQLite itself (its files, its locks) stay on SQLite.
#pragma once

#include <string>

namespace wmstest {

// The server's connection string, or "" when the tests run on SQLite.
std::string ServerTarget();
// A fresh empty database named after `name`: a file in the temporary folder, or a new schema on
// the server (ServerTarget non-empty and `on_server`). Answers the target to connect to.
std::string ScratchDatabase(const std::string& name, bool on_server);
// Makes the scratch database of `target` empty again (the file removed, the schema made anew).
void EmptyDatabase(const std::string& target);
// Removes the scratch database of `target`.
void RemoveDatabase(const std::string& target);

}  // namespace wmstest
