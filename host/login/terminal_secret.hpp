// host/login/terminal_secret.hpp: reading a password typed on the terminal without showing it.
//
// The terminal's echo is switched off while the line is typed and switched back on afterwards,
// also when the administrator interrupts with Ctrl+C or the program is ended, so the terminal is
// never left silent. Input that is no terminal (a pipe from an administrator's script) is read as
// it comes.
#pragma once

#include <string>

namespace host {

// Writes `prompt` to `out_fd`, then reads one line from `in_fd` into `line` (without its line
// break). False at the end of the input with nothing read, or on a read error.
bool ReadSecretLine(int in_fd, int out_fd, const std::string& prompt, std::string& line);

}  // namespace host
