/*
 * Small helpers that read one key of a JSON row without throwing on a missing or mistyped value,
 * and that build paths and log lines for the competition sync.
 */
#include "competition/publishing/cloud_sync_rows.h"

#include "platform/debug_log.h"

namespace tarvex::competition
{

QString syncPathOf(const QString& competitionId, const QString& rest)
{
    return QStringLiteral("/competitions/") + competitionId + rest;
}

QString syncRowText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

double syncRowNumber(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number() ? found->get<double>() : 0.0;
}

// Unlike syncRowNumber, this tells a missing number from a real 0. A fraction loses its decimals:
// 2.7 gives 2.
std::optional<qint64> syncRowInteger(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number() ? std::optional(found->get<qint64>()) : std::nullopt;
}

void cloudSyncLog(const QString& line)
{
    debugPrint(QStringLiteral("[CompSync] ") + line);
}

} // namespace tarvex::competition
