#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::training
{

class SessionReader;

// What a run of the resume list found: the list as far as it got, and the
// error that stopped it, if any.
struct ResumeListResult {
    QList<Session> sessions;
    std::optional<QString> error;
};

// The sessions of one player in one mode that the sessions browser offers for
// resuming or review, newest start first. When the recovery scan finds none the
// orphan-session recovery runs once more and the sessions it repaired for that
// player and mode are offered. Each step writes its session-data line.
QCoro::Task<ResumeListResult> loadSessionsForResume(SessionReader& reader, QString playerId, MatchMode mode);

// The mode whose stored name equals the text; practice when none does.
MatchMode matchModeOfStoredText(const QString& storedMatchType);

} // namespace tarvex::training
