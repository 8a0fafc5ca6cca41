set(TEST_LIBS rt_dataview)
