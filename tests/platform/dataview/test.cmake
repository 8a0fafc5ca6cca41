set(TEST_LIBS rt_dataview test_support)
