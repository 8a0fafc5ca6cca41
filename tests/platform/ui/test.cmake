# tests/platform/ui/test.cmake: the UI runtime tests link the UI library (and through it the
# data-view engine, the database and the values).
set(TEST_LIBS rt_ui)
