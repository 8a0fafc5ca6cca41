// host/login/password_hash.hpp: a login's password kept only as a salted slow hash.
//
// libsodium's crypto_pwhash_str does the work (no hash of our own): Argon2id with a fresh random
// salt on every call and the interactive limits, and the algorithm, limits and salt written into
// the one text it answers. Verifying therefore needs nothing but that text, and two users with one
// password get two different texts. Nothing here logs, shows or keeps a password.
#pragma once

#include <optional>
#include <string>

namespace host {

// The hash text of `password` (at most crypto_pwhash_STRBYTES - 1 characters); nullopt when
// libsodium cannot start or the memory the hash needs is not there.
std::optional<std::string> HashPassword(const std::string& password);

// True when `hash` is a hash text made from exactly `password`; false for any other password and
// for a text that is no hash text at all (an empty or damaged column).
bool PasswordMatches(const std::string& hash, const std::string& password);

// Overwrites a secret held in memory, then empties it; for passwords once they are checked.
void Forget(std::string& secret);

}  // namespace host
