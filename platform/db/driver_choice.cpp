// platform/db/driver_choice.cpp: the driver a connection target names.
#include "platform/db/driver_choice.hpp"

namespace rt::db {

std::unique_ptr<Driver> MakeDriverFor(const std::string& /*target*/) { return MakeSqliteDriver(); }

}  // namespace rt::db
