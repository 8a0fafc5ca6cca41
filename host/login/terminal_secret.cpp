// host/login/terminal_secret.cpp: ReadSecretLine over termios.
#include "host/login/terminal_secret.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/login/password_hash.hpp"

namespace host {
namespace {

// The terminal's settings from before the echo went off, for the signal handler to put back.
// Only touched while a secret is being read, and only with async-signal-safe calls.
volatile sig_atomic_t g_restore_fd = -1;
termios g_saved;

void RestoreAndRaise(int signal_number) {
  if (g_restore_fd >= 0) ::tcsetattr(g_restore_fd, TCSANOW, &g_saved);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void Write(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool ReadSecretLine(int in_fd, int out_fd, const std::string& prompt, std::string& line) {
  Forget(line);
  line.reserve(256);  // a password fits without the text moving (and leaving copies) as it grows

  termios quiet;
  const bool terminal = ::tcgetattr(in_fd, &g_saved) == 0;
  struct sigaction restore {}, old_int {}, old_term {}, old_hup {};
  if (terminal) {
    restore.sa_handler = RestoreAndRaise;
    sigemptyset(&restore.sa_mask);
    g_restore_fd = in_fd;
    ::sigaction(SIGINT, &restore, &old_int);
    ::sigaction(SIGTERM, &restore, &old_term);
    ::sigaction(SIGHUP, &restore, &old_hup);
    quiet = g_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the line break still shows, so the next prompt starts anew
    ::tcsetattr(in_fd, TCSAFLUSH, &quiet);
  }
  // Only now: whatever is typed once the prompt shows is already unseen.
  Write(out_fd, prompt);

  bool ended = false, ok = true;  // ended: a line break was read
  for (;;) {
    char c;
    const ssize_t n = ::read(in_fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    line.push_back(c);
  }

  if (!terminal) Write(out_fd, "\n");  // what a terminal's ECHONL would have shown
  if (terminal) {
    ::tcsetattr(in_fd, TCSANOW, &g_saved);
    g_restore_fd = -1;
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
    ::sigaction(SIGHUP, &old_hup, nullptr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (ok && (ended || !line.empty())) return true;
  Forget(line);
  return false;
}

}  // namespace host
