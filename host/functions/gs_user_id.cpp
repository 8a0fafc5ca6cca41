// host/functions/gs_user_id.cpp: the logged-in user's id, and the one user entitled to reverse.
//
// Empty until the application object sets it from the settings (tests set it in their fixture);
// the module stamps it as a bill's operator.
#include "host/functions/globals.hpp"

std::string gs_user_id;
std::string gs_reverse_user_id;
