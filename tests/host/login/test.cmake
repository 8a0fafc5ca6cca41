# tests/host/login: password hashes, the login, the entitled user, the administrator's
# --set-password, and a file made before logins existed.
set(TEST_LIBS test_support)
