set(TEST_LIBS outbound test_support)
