// host/login/password_hash.cpp: HashPassword and PasswordMatches over libsodium.
#include "host/login/password_hash.hpp"

#include <sodium.h>

namespace host {
namespace {

// sodium_init is safe to call again and from several threads; below 0 it cannot run at all.
bool SodiumReady() { return sodium_init() >= 0; }

}  // namespace

std::optional<std::string> HashPassword(const std::string& password) {
  if (!SodiumReady()) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool PasswordMatches(const std::string& hash, const std::string& password) {
  // crypto_pwhash_str_verify reads a NUL-terminated text of at most STRBYTES bytes.
  if (!SodiumReady() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void Forget(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace host
