#pragma once

#include <QDate>
#include <QString>

namespace tarvex::players
{
struct Player;
}

namespace tarvex::players::ui
{

// By the current year minus the birth year: "Super Masters" (70 and over),
// "Senior Masters", "Masters", "Senior" (22 to 44, and without a birth date),
// "Junior", "Youth", "Sub Youth" (16 and under).
QString playerAgeClass(const players::Player& player, const QDate& today = QDate::currentDate());

// "Men Senior 10m Air Rifle": sex, age class and the full name of the stored
// event (the legacy flag's "Air Pistol" or "Air Rifle" without one).
QString eventFullName(const players::Player& player, const QDate& today = QDate::currentDate());

// "AR 10mW", "FP 50mMJunior": the event's short code, "M" or "W", and the age
// class unless it is "Senior".
QString playerCategoryLabel(const players::Player& player, const QDate& today = QDate::currentDate());

} // namespace tarvex::players::ui
