// host/functions/gs_user_id.cpp: the logged-in user's id, and the one user entitled to reverse.
//
// Empty until the application object sets them after the login (the tests' fixture logs in
// through the same code); the module stamps gs_user_id as a bill's operator.
#include "host/functions/globals.hpp"

std::string gs_user_id;
std::string gs_reverse_user_id;
