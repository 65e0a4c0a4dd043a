#pragma once

#include <QSet>
#include <QString>

namespace tarvex
{
class PreferenceStore;
}

// What a player must still give before training: a PIN and the dominant hand, and the preference
// that says the hand was asked once.
namespace tarvex::players
{

enum class MissingEssential { pin, handedness };

// "MissingEssential.pin", "MissingEssential.handedness".
QString toText(MissingEssential item);

inline size_t qHash(MissingEssential item, size_t seed = 0)
{
    return ::qHash(static_cast<int>(item), seed);
}

// pin for a stored PIN that is blank or a "temp_pin_" placeholder; handedness unless it was asked.
QSet<MissingEssential> missingProfileItems(bool handednessAsked, const QString& storedPin);

// "handedness_asked_" and the id.
QString handednessAskedKey(const QString& playerId);
void markHandednessAsked(PreferenceStore& preferences, const QString& playerId);
// False when it was never stored.
bool wasHandednessAsked(const PreferenceStore& preferences, const QString& playerId);

} // namespace tarvex::players
