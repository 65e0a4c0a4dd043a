#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the player profile screen, from the stored values as they are.
namespace tarvex::players
{

// Rounded to one decimal, half away from zero; a whole result without decimals ("596", "596.4").
QString statScoreText(double value);
// The session's one score is its decimal total: finals, and air rifle outside the 40-shot match.
bool usesDecimalTotal(const training::Session& session);
// "Score: " follows it. Both totals 0: recomputed from the match shots. A decimal-total session whose
// decimal total is 0 but whose whole total is not shows the whole total.
QString sessionScoreText(const training::Session& session);
// At least one match shot in one of its series (sighting shots do not count).
bool sessionHasShots(const training::Session& session);
// The match shots of all its series, with their sighting shots when the session included sighting time.
int sessionShotCount(const training::Session& session);
// "2024-05-01 14:03:22".
QString sessionStartText(const QDateTime& start);
// "MATCH60", "TXACADEMY".
QString sessionSectionTitle(training::MatchMode mode);

// "5/3/1990", "Not set".
QString profileDateOfBirthText(const std::optional<QDate>& dob);
// The stored text, or "Not set" for none or an empty text.
QString profileValueText(const std::optional<QString>& value);
// State and country, each when set and not empty, joined by ", "; "Not set" when neither.
QString profileLocationText(const std::optional<QString>& state, const std::optional<QString>& country);

// The first failing check of a new PIN and its confirmation, both trimmed: "PIN cannot be empty",
// "PIN must be exactly 4 digits", "PINs do not match"; none when the PIN may be stored.
std::optional<QString> newPinError(const QString& newPin, const QString& confirmPin);

} // namespace tarvex::players
