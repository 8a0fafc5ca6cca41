// tests/outbound/workflow/frames.cpp: the pipe's messages.
#include "frames.hpp"

#include <unistd.h>

#include <cstdint>

namespace workflow {

namespace {

// A pipe may hand over fewer bytes than asked for, so this reads on until `size` bytes are in. The
// pipe's end (0) and an error (-1) both give false.
bool ReadAll(int fd, char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, into + done, size - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFrame(int fd, const std::string& data) {
  // The length goes out as four bytes in the machine's own order: "hello" travels as nine bytes,
  // four of length and five of text.
  uint32_t size = static_cast<uint32_t>(data.size());
  std::string buffer(reinterpret_cast<const char*>(&size), sizeof size);
  buffer += data;
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> ReadFrame(int fd) {
  uint32_t size = 0;
  if (!ReadAll(fd, reinterpret_cast<char*>(&size), sizeof size)) return std::nullopt;
  // A length of zero is a real message and comes back as an empty string, not as nullopt.
  std::string data(size, '\0');
  if (size > 0 && !ReadAll(fd, data.data(), size)) return std::nullopt;
  return data;
}

}  // namespace workflow
