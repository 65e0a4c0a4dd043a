/*
 * Puts a player's sex, age class and event into words, as a full name or a short code. Both forms
 * take the age class from the same function and fall back on the air pistol flag when the player
 * has no event type.
 */
#include "shell/ui/player_category_text.h"

#include "players/player.h"

namespace tarvex::shell
{

namespace
{

const QString kSenior = QStringLiteral("Senior");

} // namespace

QString playerAgeClass(const players::Player& player, const QDate& today)
{
    // A missing or invalid birth date counts as Senior, so the short code then shows no class.
    if (!player.dob || !player.dob->isValid()) {
        return kSenior;
    }
    // Calendar years only: someone born on 31 December 2004 is 21 for the whole of 2025, and so a
    // Junior.
    const int age = today.year() - player.dob->year();
    if (age >= 70) {
        return QStringLiteral("Super Masters");
    }
    if (age >= 60) {
        return QStringLiteral("Senior Masters");
    }
    if (age >= 45) {
        return QStringLiteral("Masters");
    }
    if (age >= 22) {
        return kSenior;
    }
    if (age >= 19) {
        return QStringLiteral("Junior");
    }
    if (age >= 17) {
        return QStringLiteral("Youth");
    }
    return QStringLiteral("Sub Youth");
}

QString eventFullName(const players::Player& player, const QDate& today)
{
    const QString event = player.eventType
        ? training::eventFullName(*player.eventType)
        : (player.isAirPistol ? QStringLiteral("Air Pistol") : QStringLiteral("Air Rifle"));
    return (player.isMale ? QStringLiteral("Men") : QStringLiteral("Women")) + QLatin1Char(' ')
        + playerAgeClass(player, today) + QLatin1Char(' ') + event;
}

QString playerCategoryLabel(const players::Player& player, const QDate& today)
{
    const QString code = player.eventType
        ? training::eventShortName(*player.eventType)
        : (player.isAirPistol ? QStringLiteral("AP") : QStringLiteral("AR"));
    // Senior is left out: a senior man without an event type gives "ARM", a junior one
    // "ARMJunior".
    const QString ageClass = playerAgeClass(player, today);
    return code + (player.isMale ? QStringLiteral("M") : QStringLiteral("W"))
        + (ageClass == kSenior ? QString() : ageClass);
}

} // namespace tarvex::shell
