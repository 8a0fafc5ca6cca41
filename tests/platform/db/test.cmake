# tests/platform/db: the default transaction's outcomes, conversions and locking.
set(TEST_LIBS rt_db)
