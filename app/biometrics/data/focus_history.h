#pragma once

#include "biometrics/analysis/focus_around_shot.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// One recording of the player's range samples that carry a focus value.
struct FocusHistoryEntry {
    QString sessionId;
    QDateTime startedAt;
    double avgFocus = 0.0;
    // The matched session's decimal total, else its total, else 0.
    double score = 0.0;
    int sampleCount = 0;

    bool operator==(const FocusHistoryEntry&) const = default;
};

// Oldest first. With a filter only recordings matched to a session of that stored event name stay.
// Database errors reach the caller; without recordings the sessions table is not read.
QCoro::Task<QList<FocusHistoryEntry>> loadFocusHistory(
    QPointer<storage::DatabaseHelper> helper, QString playerId, std::optional<QString> eventFilter = std::nullopt);

FocusSummary focusTrend(const QList<FocusHistoryEntry>& entries);

} // namespace tarvex::biometrics
