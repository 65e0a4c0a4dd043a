#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QString>

namespace tarvex::target
{

// One line for the target message log, kept as what it is made of and written
// out only when it is read: a busy link makes several lines per shot report
// and most of them are never read. A line read twice reads the same.
class TargetLogLine
{
public:
    enum class Kind {
        text,
        received,
        traffic,
        receivedJson,
        parsed,
        bufferedObject,
        processingShot,
        missDetected,
        legacyMissDetected,
        shotDetected,
    };

    TargetLogLine();
    // A line given as text (most lines; every line a caller builds itself).
    TargetLogLine(QString text);

    // ">> RECEIVED: " + the chunk.
    static TargetLogLine received(QByteArray chunk);
    // "<< " + label + " [HH:MM:SS.mmm]: " + payload (">> " for "SENT"), at the given time.
    static TargetLogLine traffic(QString label, qint64 msecsSinceEpoch, QByteArray payload);
    static TargetLogLine traffic(QString label, qint64 msecsSinceEpoch, QString payload);
    // ">> RECEIVED JSON: " + the reply indented by two; ">> PARSED: " + it compact. The reply is
    // kept as the text it was parsed from.
    static TargetLogLine receivedJson(QByteArray replyText);
    static TargetLogLine parsed(QByteArray replyText);
    // "Received: " + an object as cut from the receive buffer.
    static TargetLogLine bufferedObject(QByteArray objectText);
    // ">> PROCESSING SHOT: x=" + x + ", y=" + y, the values as received (null when missing).
    static TargetLogLine processingShot(const Json* x, const Json* y);
    // ">> MISS SHOT DETECTED: miss=" + value + " -> Score=0", and the older form's line.
    static TargetLogLine missDetected(const Json& value, bool legacy);
    // ">> SHOT DETECTED: Score=10.4* | x=1.2, y=0.8 | distance=1.44"
    static TargetLogLine shotDetected(double decimalScore, bool innerTen, double x, double y, double distance);

    Kind kind() const { return m_kind; }
    QString text() const;
    operator QString() const { return text(); }

    // "HH:MM:SS.mmm" of the local time.
    static QString clockText(qint64 msecsSinceEpoch);

private:
    explicit TargetLogLine(Kind kind);

    Kind m_kind;
    bool m_flag = false;
    qint64 m_time = 0;
    double m_numbers[4] {};
    QString m_text;
    QByteArray m_bytes;
    Json m_first;
    Json m_second;
};

} // namespace tarvex::target
