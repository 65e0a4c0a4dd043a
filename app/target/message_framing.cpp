#include "target/message_framing.h"

namespace tarvex::target
{

QString repairDoubledCommas(QString text)
{
    // Most texts have commas but no doubled ones: no copy then.
    if (!text.contains(QLatin1String(",,")) && !text.contains(QLatin1String(", ,"))) {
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

namespace
{

bool isJsonSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

bool mayBeWholeObject(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // The JSON reader skips a byte order mark at the very start.
    if (first < last && text[first] == QChar(0xFEFF)) {
        ++first;
    }
    while (first < last && isJsonSpace(text[first])) {
        ++first;
    }
    while (last > first && isJsonSpace(text[last - 1])) {
        --last;
    }
    return last - first >= 2 && text[first] == QLatin1Char('{') && text[last - 1] == QLatin1Char('}');
}

} // namespace tarvex::target
