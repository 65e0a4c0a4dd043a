/*
 * Turns a player's stored fields and an event into the class names, ages and times shown on
 * screen. Event names, distances and shot counts come straight from the training module, while age
 * classes, target faces and combined labels are worked out here. Both label builders prefer the
 * event chosen for the session, then the stored one, then the air pistol flag, and both take the
 * age class from ageCategory, so they agree for the same player and date.
 */
#include "players/player_labels.h"

#include "players/player_form_rules.h"
#include "training/match_mode_titles.h"

namespace tarvex::players
{

namespace
{

// Shared because playerCategoryLabel compares against it to leave the category out; the class
// returned for 22 to 44 must stay this same text.
const QString kSeniorCategory = QStringLiteral("Senior");

} // namespace

QString eventShortCode(training::EventType event)
{
    return training::eventShortName(event);
}

training::TargetType targetTypeForEvent(training::EventType event)
{
    using training::EventType;
    switch (event) {
    case EventType::airPistol10m:
        return training::TargetType::airPistol;
    case EventType::airRifle10m:
        return training::TargetType::airRifle;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return training::TargetType::smallbore;
    // An event type without a case of its own, including one added later, ends up here with no
    // compiler warning.
    default:
        return training::TargetType::custom;
    }
}

QString eventTypeDisplayName(training::EventType event)
{
    return training::eventFullName(event);
}

int eventDistance(training::EventType event)
{
    return training::eventDistanceMetres(event);
}

QString matchModeTitle(training::MatchMode mode)
{
    return training::matchModeTitle(mode);
}

int plannedShotCount(training::MatchMode mode)
{
    return training::plannedShotCount(mode);
}

QString ageCategoryFor(const Player& player, int referenceYear)
{
    if (!player.dob || !player.dob->isValid()) {
        return kSeniorCategory;
    }
    // Only the years count: born 31 December 2005, a player is 2024 - 2005 = 19 and "Junior" for
    // all of 2024, though 18 by birthday until the last day.
    return ageClassForAge(referenceYear - player.dob->year());
}

QString ageClassForAge(int years)
{
    // The first bound reached wins, so the tests must stay in descending order.
    if (years >= 70) {
        return QStringLiteral("Super Masters");
    }
    if (years >= 60) {
        return QStringLiteral("Senior Masters");
    }
    if (years >= 45) {
        return QStringLiteral("Masters");
    }
    if (years >= 22) {
        return kSeniorCategory;
    }
    if (years >= 19) {
        return QStringLiteral("Junior");
    }
    if (years >= 17) {
        return QStringLiteral("Youth");
    }
    return QStringLiteral("Sub Youth");
}

QString ageCategory(const Player& player, const QDate& today)
{
    return ageCategoryFor(player, today.year());
}

int playerAge(const Player& player, const QDate& today)
{
    // Tested here because ageFromDateOfBirth would answer 25 for a missing date and hide the
    // stored age.
    if (!player.dob || !player.dob->isValid()) {
        return player.age;
    }
    return ageFromDateOfBirth(player.dob, today);
}

QString playerCategoryLabel(const Player& player, const QDate& today)
{
    // The same event as the class title beside it: the one chosen for the session, else the stored one.
    const std::optional<training::EventType> shot
        = player.selectedEventType ? player.selectedEventType : player.eventType;
    const QString code
        = shot ? eventShortCode(*shot) : (player.isAirPistol ? QStringLiteral("AP") : QStringLiteral("AR"));
    const QString category = ageCategory(player, today);
    // For "AP 10m", a man and the class "Masters" this gives "AP 10mMMasters"; a senior gets just
    // "AP 10mM".
    return code + (player.isMale ? QStringLiteral("M") : QStringLiteral("W"))
        + (category == kSeniorCategory ? QString() : category);
}

QString eventFullName(const Player& player, const QDate& today)
{
    // The event chosen for the coming session names the class, as the session shoots it (the label too).
    const std::optional<training::EventType> shot = player.selectedEventType ? player.selectedEventType : player.eventType;
    const QString event = shot
        ? eventTypeDisplayName(*shot)
        : (player.isAirPistol ? QStringLiteral("Air Pistol") : QStringLiteral("Air Rifle"));
    return (player.isMale ? QStringLiteral("Men") : QStringLiteral("Women")) + QLatin1Char(' ')
        + ageCategory(player, today) + QLatin1Char(' ') + event;
}

QString formatTrainingTime(const Player& player)
{
    const int minutes = player.totalTrainingTime;
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60)
        + QLatin1Char('m');
}

} // namespace tarvex::players
