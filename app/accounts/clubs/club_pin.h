#pragma once

#include <QString>

namespace tarvex::clubs
{

// The club admin PIN's stored form: a salt of 16 secure random bytes as 32 lower-case hex characters
// in its column, and in the hash column the slow digest of the PIN with that salt text
// ("pbkdf2-sha256$<count>$<key hex>", shell/controller_pin.h). Rows of the older form hold the
// lower-case hex SHA-256 of the salt text followed by the PIN; they still verify, and are renewed at
// the next correct entry.
QString hashPin(const QString& pin, const QString& salt);
// The stored hash is of the older fast form or a lower count.
bool pinHashNeedsRenewal(const QString& storedHash);
// Every character pair is compared, so the time taken says nothing of where a wrong PIN differs.
bool pinMatches(const QString& pin, const QString& salt, const QString& storedHash);
QString newPinSalt();
// Exactly four ASCII digits.
bool isValidClubPin(const QString& pin);

} // namespace tarvex::clubs
