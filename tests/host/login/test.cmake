# tests/host/login: password hashes, the login, the entitled user, the administrator's
# --set-password, a file made before logins existed, and on a server the role as the clerk, the
# server's own guard of the reversal and its password (the guard is tried over plain libpq).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LOGIN_TEST_LIBPQ REQUIRED IMPORTED_TARGET libpq)
set(TEST_LIBS test_support PkgConfig::LOGIN_TEST_LIBPQ)
