# tests/outbound/faults: every command on a bill with a fault injected at each of its statements.
set(TEST_LIBS outbound test_support)
