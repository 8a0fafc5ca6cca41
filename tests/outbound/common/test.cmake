# tests/outbound/common: the shared pieces of the bill windows (line stock walks, the void).
set(TEST_LIBS outbound test_support)
