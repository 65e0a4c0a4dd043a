#pragma once

#include "training/event_type.h"

#include <QDate>
#include <QString>

#include <optional>

// The checks of the player forms and the values they derive; each check gives its message or none.
namespace tarvex::players
{

// "Name is required" for a missing or blank name.
std::optional<QString> validatePlayerName(const QString& name);
// "PIN is required for every player", or "PIN must be exactly 4 digits" unless four ASCII digits.
std::optional<QString> validatePlayerPin(const QString& pin);
// None for no text or a blank one; else "Enter a valid email address" unless the text as typed (not
// trimmed) is one.
std::optional<QString> validateEmail(const std::optional<QString>& email);
// None for no text or a blank one; else "Enter a valid mobile number" unless, without its spaces, it is
// an optional "+" and 7 to 15 digits, white space or hyphens.
std::optional<QString> validateMobile(const std::optional<QString>& mobile);
// Whole years by birthdays; 25 without a date of birth.
int ageFromDateOfBirth(const std::optional<QDate>& dob, const QDate& today = QDate::currentDate());
// False for the rifle events, true for every pistol event.
bool isAirPistolFlagFor(training::EventType primary);

} // namespace tarvex::players
