# tests/platform/db: the default transaction's outcomes, conversions and locking, on each driver
# (test_support gives the server's scratch schemas and the schema's server types).
set(TEST_LIBS rt_db test_support)
