# tests/outbound/space: the space check, the space chooser, the split dialog and the stock chooser.
set(TEST_LIBS outbound test_support)
