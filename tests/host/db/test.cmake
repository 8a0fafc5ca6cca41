# tests/host/db: schema, demo data, database opener, settings and the program's start on them.
set(TEST_LIBS host test_support)
