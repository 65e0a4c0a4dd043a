#pragma once

#include <QString>

namespace tarvex::clubs
{

// The club admin PIN's stored form: a salt of 16 secure random bytes as 32 lower-case hex characters,
// and the lower-case hex SHA-256 of the salt text followed by the PIN. Other machines read the same
// columns, so the form never changes.
QString hashPin(const QString& pin, const QString& salt);
// Every character pair is compared, so the time taken says nothing of where a wrong PIN differs.
bool pinMatches(const QString& pin, const QString& salt, const QString& storedHash);
QString newPinSalt();
// Exactly four ASCII digits.
bool isValidClubPin(const QString& pin);

} // namespace tarvex::clubs
