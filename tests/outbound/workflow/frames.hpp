// tests/outbound/workflow/frames.hpp: messages between the programs of a run over a pipe, each
// a length and then its bytes.
#pragma once

#include <optional>
#include <string>

namespace workflow {

bool WriteFrame(int fd, const std::string& data);
// The next message; nothing when the pipe ended or failed.
std::optional<std::string> ReadFrame(int fd);

}  // namespace workflow
