# tests/platform/expr: the expression language, text in, value or refusal out.
set(TEST_LIBS rt_expr)
