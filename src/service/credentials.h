#pragma once
// Passwords and session tokens, on libsodium. Passwords are kept only as
// Argon2id strings (memory-hard, salted, parameters inside the string);
// tokens are 256 random bits shown once to the client and kept only as their
// BLAKE2b digest, so a copy of the database signs nobody in.
#include <string>
#include <string_view>

namespace hueloom::service {

// Must run once before any other function here (thread-safe, idempotent).
void initCredentials();

// An Argon2id string for `password` (libsodium's interactive limits: 64 MiB,
// a few tenths of a second on this machine's cores).
std::string hashPassword(std::string_view password);

// Whether `password` matches `stored` (an Argon2id string). A malformed
// stored string matches nothing.
bool verifyPassword(std::string_view stored, std::string_view password);

// Spends the time of one verification against a fixed hash: used for unknown
// e-mails, so the answer's timing does not tell which addresses exist.
void verifyAgainstDummy(std::string_view password);

// 32 random bytes from the system's generator as 64 lower-case hex digits.
std::string newSessionToken();

// The digest a token is stored and looked up under (64 hex digits).
std::string tokenDigest(std::string_view token);

// Constant-time equality of two digests of equal length.
bool digestsEqual(std::string_view a, std::string_view b);

}  // namespace hueloom::service
