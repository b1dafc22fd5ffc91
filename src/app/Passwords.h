#pragma once
// Employee passwords are stored as salted Argon2id hashes. Older rows hold
// the MD5 digest of the password; they still verify, and the sign-in that
// verified one replaces it with a hash. Every comparison runs in code, in
// constant time, never in SQL.
#include <QString>

namespace passwords {
// Argon2id hash string of `plain` (empty on failure).
QString hash(const QString& plain);

// The work each new hash costs: the program always hashes at Interactive
// (libsodium's interactive limits). The test databases lower it to Minimum,
// since their tests save hundreds of employees; verifying reads the cost
// from the stored hash either way.
enum class HashCost { Interactive, Minimum };
void setHashCost(HashCost cost);

enum class Match { No, Yes, YesLegacy };
// Checks `plain` against a stored hash or legacy MD5 digest.
Match verify(const QString& plain, const QString& stored);

// Constant-time equality of two texts of any length.
bool sameText(const QString& a, const QString& b);

// The built-in password of the administrator of a new account (a setting,
// "tepul" unless the settings file says otherwise).
QString defaultAdminPassword();
}
