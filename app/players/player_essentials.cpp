/*
 * Works out what a player's profile still lacks from the stored PIN and a flag that is kept in the
 * preference store under one key per player.
 */
#include "players/player_essentials.h"

#include "platform/preference_store.h"
#include "players/player_pin.h"

namespace tarvex::players
{

QString toText(MissingEssential item)
{
    switch (item) {
    case MissingEssential::pin:
        return QStringLiteral("MissingEssential.pin");
    case MissingEssential::handedness:
        return QStringLiteral("MissingEssential.handedness");
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return QStringLiteral("MissingEssential.pin");
}

QSet<MissingEssential> missingProfileItems(bool handednessAsked, const QString& storedPin)
{
    // The two checks are independent: a blank PIN and a hand never asked put both items in the
    // set.
    QSet<MissingEssential> missing;
    if (!playerHasPin(storedPin)) {
        missing.insert(MissingEssential::pin);
    }
    if (!handednessAsked) {
        missing.insert(MissingEssential::handedness);
    }
    return missing;
}

QString handednessAskedKey(const QString& playerId)
{
    // Writer and reader share this key; a changed prefix would make players already asked count as
    // not asked.
    return QStringLiteral("handedness_asked_") + playerId;
}

void markHandednessAsked(PreferenceStore& preferences, const QString& playerId)
{
    preferences.setBool(handednessAskedKey(playerId), true);
    preferences.sync();
}

bool wasHandednessAsked(const PreferenceStore& preferences, const QString& playerId)
{
    return preferences.getBool(handednessAskedKey(playerId), false);
}

} // namespace tarvex::players
