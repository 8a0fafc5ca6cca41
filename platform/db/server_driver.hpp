// platform/db/server_driver.hpp: the server driver's place in the choice of drivers. Internal to
// platform/db.
#pragma once

#include <memory>
#include <string>

#include "platform/db/driver.hpp"

namespace rt::db {

// A "postgresql://" (or "postgres://") URI, or a connection string of key=value pairs.
bool IsServerTarget(const std::string& target);
std::unique_ptr<Driver> MakeServerDriver();

}  // namespace rt::db
