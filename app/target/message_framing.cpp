#include "target/message_framing.h"

namespace tarvex::target
{

QString repairDoubledCommas(QString text)
{
    if (!text.contains(QLatin1Char(','))) {
        return text;
    }
    text.replace(QLatin1String(", ,"), QLatin1String(",,"));
    text.replace(QLatin1String(",,"), QLatin1String(","));
    return text;
}

std::optional<ObjectSpan> findNextObject(QStringView buffer, qsizetype from)
{
    const qsizetype start = buffer.indexOf(QLatin1Char('{'), from);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype close = buffer.indexOf(QLatin1Char('}'), start);
    if (close < 0) {
        return std::nullopt;
    }
    return ObjectSpan { start, close + 1 };
}

} // namespace tarvex::target
