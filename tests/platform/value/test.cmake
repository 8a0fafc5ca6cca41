# tests/platform/value: exact decimals, values and their null rules, formats, masks, dates.
set(TEST_LIBS rt_value)
