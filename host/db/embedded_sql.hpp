// host/db/embedded_sql.hpp: the schema, demo and server guard SQL texts, compiled into host_db.
//
// The arrays are generated at build time from host/db/schema.sql, demo.sql and server_guard.sql (see
// embed_sql.cmake), so the program needs no SQL file beside it. Each ends with a 0 byte that
// `<name>_size` does not count. Private to host/db: others call LoadSchema and LoadDemoData.
#pragma once

#include <cstddef>

namespace host::embedded {

extern const unsigned char schema_sql[];
extern const std::size_t schema_sql_size;
extern const unsigned char demo_sql[];
extern const std::size_t demo_sql_size;
extern const unsigned char server_guard_sql[];
extern const std::size_t server_guard_sql_size;

}  // namespace host::embedded
