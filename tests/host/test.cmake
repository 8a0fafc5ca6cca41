# tests/host: the bill-window frame, the other ancestors, the global functions, the stock
# operations and the frame menu, over the shared fixture.
set(TEST_LIBS test_support)
