#pragma once

#include "players/player.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <QDate>
#include <QString>

// The texts that name a player's class, shared by every player list and screen. Pure functions of
// their arguments and the date.
namespace tarvex::players
{

// "AP 10m", "R 50m Prone", ...
QString eventShortCode(training::EventType event);
// The face a session of the event is shot on: the 10 m faces, the smallbore face for the 50 m rifle
// events and custom for the rest.
training::TargetType targetTypeForEvent(training::EventType event);
// "10m Air Pistol", "50m Rifle 3P", ...
QString eventTypeDisplayName(training::EventType event);
// 10, 25 or 50 metres.
int eventDistance(training::EventType event);
QString matchModeTitle(training::MatchMode mode);
int plannedShotCount(training::MatchMode mode);

// By calendar years (the reference year minus the birth year): "Super Masters" from 70,
// "Senior Masters", "Masters", "Senior" (22 to 44, and without a birth date), "Junior", "Youth",
// "Sub Youth" (16 and under).
QString ageCategoryFor(const Player& player, int referenceYear);
// The same classes by an age in years: under 17 "Sub Youth", under 19 "Youth", under 22 "Junior", under
// 45 "Senior", under 60 "Masters", under 70 "Senior Masters", else "Super Masters".
QString ageClassForAge(int years);
QString ageCategory(const Player& player, const QDate& today = QDate::currentDate());
// Whole years by birthdays; the stored age without a birth date.
int playerAge(const Player& player, const QDate& today = QDate::currentDate());
// "AR 10mW", "APMMasters": short code, "M" or "W", the age category unless "Senior".
QString playerCategoryLabel(const Player& player, const QDate& today = QDate::currentDate());
// "Women Sub Youth 25m Sports Pistol".
QString eventFullName(const Player& player, const QDate& today = QDate::currentDate());
// "2h 5m" for 125 minutes.
QString formatTrainingTime(const Player& player);

} // namespace tarvex::players
