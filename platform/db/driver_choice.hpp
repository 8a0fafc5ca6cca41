// platform/db/driver_choice.hpp: which driver a connection target names. Internal to platform/db.
#pragma once

#include <memory>
#include <string>

#include "platform/db/driver.hpp"

namespace rt::db {

// A server URI or connection string is the server (server_driver.hpp); a file path (or
// ":memory:") is SQLite.
std::unique_ptr<Driver> MakeDriverFor(const std::string& target);

}  // namespace rt::db
