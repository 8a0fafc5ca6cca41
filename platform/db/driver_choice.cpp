// platform/db/driver_choice.cpp: the driver a connection target names.
#include "platform/db/driver_choice.hpp"

#include "platform/db/server_driver.hpp"

namespace rt::db {

std::unique_ptr<Driver> MakeDriverFor(const std::string& target) {
  return IsServerTarget(target) ? MakeServerDriver() : MakeSqliteDriver();
}

}  // namespace rt::db
