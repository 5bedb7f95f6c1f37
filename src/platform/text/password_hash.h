// Salted password hashes as settings hold them: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>",
// PBKDF2 with HMAC-SHA256. A setting never holds a password itself, only such a line.
#pragma once

#include <string>

namespace pf {

// The iteration count new hash lines are made with.
constexpr int PasswordHashIterations = 200000;
// Lines whose iteration count lies outside 1..PasswordHashMaxIterations are refused, so a damaged
// setting cannot stall the program in one derivation.
constexpr int PasswordHashMaxIterations = 5000000;

// A hash line for the password with a fresh random salt of 16 bytes.
std::string MakePasswordHash(const std::string& password, int iterations = PasswordHashIterations);
// The same with a given salt (bytes); tests and known vectors.
std::string MakePasswordHashWithSalt(const std::string& password, const std::string& salt, int iterations);

enum class TPasswordCheck { Match, Mismatch, BadLine };
// Derives the key of the password with the line's salt and count and compares it with the line's hash in
// constant time. BadLine, without deriving anything, when the line does not have the form above (wrong
// scheme, count out of range, empty or odd hex, a hash that is not 32 bytes).
TPasswordCheck CheckPasswordHash(const std::string& line, const std::string& password);

// Equal length and content, in time that depends only on the length.
bool ConstantTimeEqual(const std::string& a, const std::string& b);

}  // namespace pf
