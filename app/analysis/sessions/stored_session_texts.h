#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::analysis
{

// Texts of the stored-session browsers: cards of the browser by mode, rows of
// the practice sessions browser.

// One decimal for air rifle, and for air pistol in the finals mode; else the rounded whole total.
QString modeSessionScoreText(const training::Session& session);
// "05 Mar 2024, 09:07"
QString sessionCardDateText(const QDateTime& start);
// Name, mode, score and date, joined by " • "; the card shows the completion as a painted sign.
QString modeSessionHeadline(const QString& playerName, const training::Session& session);
bool isCompletedSession(const training::Session& session);
// The mode's total shots minus those the session has left.
int modeSessionShotsDone(training::MatchMode screenMode, const training::Session& session);
// Shots done over the mode's total; none for practice, whose bar runs without a value.
std::optional<double> modeSessionProgress(training::MatchMode screenMode, const training::Session& session);
// "01:05:09"
QString sessionTimeLeftText(std::chrono::milliseconds remaining);

// "543.2" with a decimal total, else "540 (0.0)".
QString practiceSessionScoreText(const training::Session& session);
// Start, mode, shots and status joined by "  ·  ".
QString practiceSessionDetailLine(const training::Session& session);

} // namespace tarvex::analysis
