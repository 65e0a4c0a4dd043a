#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::training
{

// Texts of the stored-session browsers: cards of the browser by mode, rows of
// the practice sessions browser.

// One decimal for air rifle, and for air pistol in the finals mode; else the rounded whole total.
QString modeSessionScoreText(const Session& session);
// "05 Mar 2024, 09:07"
QString sessionCardDateText(const QDateTime& start);
// Name, mode, score, completion mark and date, joined by " • ".
QString modeSessionHeadline(const QString& playerName, const Session& session);
bool isCompletedSession(const Session& session);
// The mode's total shots minus those the session has left.
int modeSessionShotsDone(MatchMode screenMode, const Session& session);
// Shots done over the mode's total; none for practice, whose bar runs without a value.
std::optional<double> modeSessionProgress(MatchMode screenMode, const Session& session);
// "01:05:09"
QString sessionTimeLeftText(std::chrono::milliseconds remaining);

// "543.2" with a decimal total, else "540 (0.0)".
QString practiceSessionScoreText(const Session& session);
// Start, mode, shots and status joined by "  ·  ".
QString practiceSessionDetailLine(const Session& session);

} // namespace tarvex::training
