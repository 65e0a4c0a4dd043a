/*
 * Builds log lines as a kind plus raw parts and turns them into text only on request. The static
 * makers fill just the fields their kind uses, and text() switches on the kind to read the same
 * fields back, so a maker and its case must change together. Reply bytes are parsed anew at each
 * reading. clockText() keeps an unlocked static cache, so calls to it must not overlap across
 * threads.
 */
#include "target/target_log_line.h"

#include "target/reply_parser.h"
#include "target/reply_text.h"

#include <QDateTime>
#include <QTime>

#include <limits>
#include <utility>

namespace tarvex::target
{

TargetLogLine::TargetLogLine(Kind kind)
    : m_kind(kind)
{
}

TargetLogLine::TargetLogLine()
    : m_kind(Kind::text)
{
}

TargetLogLine::TargetLogLine(QString text)
    : m_kind(Kind::text)
    , m_text(std::move(text))
{
}

TargetLogLine TargetLogLine::received(QByteArray chunk)
{
    TargetLogLine line(Kind::received);
    line.m_bytes = std::move(chunk);
    return line;
}

TargetLogLine TargetLogLine::traffic(QString label, qint64 msecsSinceEpoch, QByteArray payload)
{
    TargetLogLine line(Kind::traffic);
    line.m_text = std::move(label);
    line.m_time = msecsSinceEpoch;
    line.m_bytes = std::move(payload);
    return line;
}

TargetLogLine TargetLogLine::traffic(QString label, qint64 msecsSinceEpoch, QString payload)
{
    // Stored as UTF-8 because text() decodes the payload of both overloads with fromUtf8.
    return traffic(std::move(label), msecsSinceEpoch, payload.toUtf8());
}

TargetLogLine TargetLogLine::receivedJson(QByteArray replyText)
{
    TargetLogLine line(Kind::receivedJson);
    line.m_bytes = std::move(replyText);
    return line;
}

TargetLogLine TargetLogLine::parsed(QByteArray replyText)
{
    TargetLogLine line(Kind::parsed);
    line.m_bytes = std::move(replyText);
    return line;
}

TargetLogLine TargetLogLine::bufferedObject(QByteArray objectText)
{
    TargetLogLine line(Kind::bufferedObject);
    line.m_bytes = std::move(objectText);
    return line;
}

TargetLogLine TargetLogLine::processingShot(const Json* x, const Json* y)
{
    TargetLogLine line(Kind::processingShot);
    // A missing value reads as null, as null itself does.
    if (x != nullptr) {
        // Copied, so the line can be read after the caller's value is gone.
        line.m_first = *x;
    }
    if (y != nullptr) {
        line.m_second = *y;
    }
    return line;
}

TargetLogLine TargetLogLine::missDetected(const Json& value, bool legacy)
{
    TargetLogLine line(legacy ? Kind::legacyMissDetected : Kind::missDetected);
    line.m_first = value;
    return line;
}

TargetLogLine TargetLogLine::shotDetected(double decimalScore, bool innerTen, double x, double y, double distance)
{
    TargetLogLine line(Kind::shotDetected);
    // The slots are score, x, y, distance, and text() reads them back by index.
    line.m_numbers[0] = decimalScore;
    line.m_numbers[1] = x;
    line.m_numbers[2] = y;
    line.m_numbers[3] = distance;
    line.m_flag = innerTen;
    return line;
}

QString TargetLogLine::clockText(qint64 msecsSinceEpoch)
{
    // Lines are read many to the second: the local time of day is looked up once per second
    // (time zones change only on whole seconds) and the text is built by hand.
    static qint64 cachedSecond = std::numeric_limits<qint64>::min();
    static int cachedSecondOfDay = 0;
    const qint64 now = msecsSinceEpoch;
    // Rounds down for times before 1970 too: -1 gives (-1 - 999) / 1000 = -1, which leaves
    // millisecond 999 below. Plain division would give second 0 and millisecond -1.
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != cachedSecond) {
        cachedSecond = second;
        const QTime local = QDateTime::fromMSecsSinceEpoch(second * 1000).time();
        // Seconds since local midnight, 0 to 86399: 13:05:09 is held as 47109 and split up again
        // below.
        cachedSecondOfDay = local.hour() * 3600 + local.minute() * 60 + local.second();
    }
    const int millisecond = int(now - second * 1000);
    char16_t text[12];
    // Writes from the last digit backwards and pads with zeros: put(9, 7, 3) writes "007". Digits
    // beyond the given width are dropped.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            text[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, cachedSecondOfDay / 3600, 2);
    text[2] = u':';
    put(3, cachedSecondOfDay / 60 % 60, 2);
    text[5] = u':';
    put(6, cachedSecondOfDay % 60, 2);
    text[8] = u'.';
    put(9, millisecond, 3);
    // QString copies the 12 characters, so the array needs no terminator and may end with the
    // call.
    return QString(reinterpret_cast<const QChar*>(text), 12);
}

QString TargetLogLine::text() const
{
    switch (m_kind) {
    case Kind::text:
        return m_text;
    case Kind::received:
        return QStringLiteral(">> RECEIVED: ") + QString::fromUtf8(m_bytes);
    case Kind::traffic: {
        // Only the exact label "SENT" gets ">>"; other labels, an empty one included, get "<<".
        const QString arrow = m_text == QLatin1String("SENT") ? QStringLiteral(">>") : QStringLiteral("<<");
        return arrow + QLatin1Char(' ') + m_text + QStringLiteral(" [") + clockText(m_time) + QStringLiteral("]: ")
            + QString::fromUtf8(m_bytes);
    }
    case Kind::receivedJson:
        return QStringLiteral(">> RECEIVED JSON: ") + jsonText(parseReply(QByteArrayView(m_bytes)), 2);
    case Kind::parsed:
        return QStringLiteral(">> PARSED: ") + jsonText(parseReply(QByteArrayView(m_bytes)));
    case Kind::bufferedObject:
        return QStringLiteral("Received: ") + QString::fromUtf8(m_bytes);
    case Kind::processingShot:
        return QStringLiteral(">> PROCESSING SHOT: x=") + replyValueText(&m_first) + QStringLiteral(", y=")
            + replyValueText(&m_second);
    case Kind::missDetected:
        return QStringLiteral(">> MISS SHOT DETECTED: miss=") + replyValueText(&m_first)
            + QStringLiteral(" -> Score=0");
    case Kind::legacyMissDetected:
        return QStringLiteral(">> LEGACY MISS SHOT DETECTED: miss=") + replyValueText(&m_first)
            + QStringLiteral(" -> Score=0");
    case Kind::shotDetected:
        return QStringLiteral(">> SHOT DETECTED: Score=") + fixedText(m_numbers[0], 1)
            + (m_flag ? QStringLiteral("*") : QString()) + QStringLiteral(" | x=") + realText(m_numbers[1])
            + QStringLiteral(", y=") + realText(m_numbers[2]) + QStringLiteral(" | distance=")
            + fixedText(m_numbers[3], 2);
    }
    // Reached only when the kind is outside the enum. The switch has no default, which lets a
    // compiler warn about a new kind without a case.
    return m_text;
}

} // namespace tarvex::target
