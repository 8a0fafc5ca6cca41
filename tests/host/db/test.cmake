# tests/host/db: schema, demo data, database opener and settings.
set(TEST_LIBS host_db)
