# tests/platform/db: the default transaction's outcomes, conversions and locking, on each driver
# (test_support gives the server's scratch schemas and the schema's server types); the server's
# cells are also read with libpq itself, to hold the binary reading to the text one.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TEST_DB_LIBPQ REQUIRED IMPORTED_TARGET libpq)
set(TEST_LIBS rt_db test_support PkgConfig::TEST_DB_LIBPQ)
