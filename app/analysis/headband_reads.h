#pragma once

#include "analysis/session_analysis.h"
#include "platform/json.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::analysis
{

// The headband's figures of one recording: "avg_focus", "min_focus", "max_focus", "total_blinks",
// "high_focus_samples" and "total_samples". None without samples or when the read fails (logged).
QCoro::Task<std::optional<Json>> querySessionFocusSummary(
    QPointer<storage::DatabaseHelper> helper, QString sessionKey);
// Whether the recording stored blink events; false when the read fails.
QCoro::Task<bool> hasBlinkEvents(QPointer<storage::DatabaseHelper> helper, QString sessionKey);
// The number of stored blink events of the recording; 0 when the read fails.
QCoro::Task<int> countBlinkEvents(QPointer<storage::DatabaseHelper> helper, QString sessionKey);
// The blink total over the sessions, by training session id: the stored events where a session has
// them, else the headband summary's count, which makes the total inexact.
struct BlinkTotal {
    int total = 0;
    bool exact = true;
};
QCoro::Task<BlinkTotal> sessionBlinkTotal(QPointer<storage::DatabaseHelper> helper, QStringList sessionIds);
// The biometric summary of the analysis report: "avg_focus", "total_blinks", "blinks_exact",
// "high_focus_samples" and "total_samples" (10 per shot with a focus value); none without such a shot.
std::optional<Json> analysisBiometricSummary(const QList<SessionAnalysis>& analyses, BlinkTotal blinks);

} // namespace tarvex::analysis
