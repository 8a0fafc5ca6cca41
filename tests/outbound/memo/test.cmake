# tests/outbound/memo: the weight-memo window and the memo-line picker.
set(TEST_LIBS outbound test_support)
