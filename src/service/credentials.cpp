/*
 * Wraps libsodium for sign-in: a one-time initialisation, Argon2id password strings made and
 * checked, a check against a fixed hash for unknown accounts, and random session tokens whose hex
 * BLAKE2b digests are compared in constant time. initCredentials must have run before the others,
 * since each calls into libsodium.
 */
#include "credentials.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include <sodium.h>

namespace hueloom::service {

namespace {

constexpr std::size_t kTokenBytes = 32;  // 256 bits

std::string toHex(const unsigned char* bytes, std::size_t count) {
    // sodium_bin2hex writes two digits per byte plus a terminating NUL, so the buffer holds
    // 2·count+1 chars; popping the NUL leaves exactly 2·count digits, e.g. 64 for a 32-byte token.
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

const std::string& dummyHash() {
    static const std::string hash = hashPassword("a password nobody has");
    return hash;
}

}  // namespace

void initCredentials() {
    static std::once_flag once;
    std::call_once(once, [] {
        // If this throws, std::call_once leaves the flag unset, so a later call tries again.
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

std::string hashPassword(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::string(out.data());
}

bool verifyPassword(std::string_view stored, std::string_view password) {
    // crypto_pwhash_str_verify reads a NUL-terminated string, and a string_view need not be
    // terminated, so it is copied first.
    const std::string terminated(stored);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstDummy(std::string_view password) { (void)verifyPassword(dummyHash(), password); }

std::string newSessionToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

std::string tokenDigest(std::string_view token) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return toHex(digest.data(), digest.size());
}

bool digestsEqual(std::string_view a, std::string_view b) {
    // Sizes are compared first because sodium_memcmp compares one fixed length; a length mismatch
    // is false at once.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace hueloom::service
