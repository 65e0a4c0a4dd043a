#pragma once

#include "platform/json.h"

#include <QPointer>
#include <QString>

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

} // namespace tarvex::analysis
