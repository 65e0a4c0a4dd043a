#include "storage/placeholder_shot.h"

namespace tarvex::storage
{

bool isPlaceholderShot(const Json& shotRow)
{
    return jsonString(shotRow, "undo_reason") == QLatin1String(kPlaceholderShotReason);
}

QString realShotCondition(const QString& alias)
{
    const QString column
        = alias.isEmpty() ? QStringLiteral("undo_reason") : alias + QStringLiteral(".undo_reason");
    return QStringLiteral("(%1 IS NULL OR %1 <> '%2')").arg(column, QLatin1String(kPlaceholderShotReason));
}

Json placeholderShotRow(const QString& seriesId, qint64 timestampMs)
{
    Json row = Json::object();
    row["seriesId"] = seriesId;
    row["x"] = 0.0;
    row["y"] = 0.0;
    row["score"] = 10;
    row["decimalScore"] = 10.9;
    row["isInnerTen"] = 1;
    row["timestamp"] = timestampMs;
    row["shotIndex"] = 0;
    row["focus_level"] = nullptr;
    row["undo_reason"] = kPlaceholderShotReason;
    return row;
}

} // namespace tarvex::storage
