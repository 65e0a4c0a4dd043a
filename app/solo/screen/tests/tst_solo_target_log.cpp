/*
 * Checks a log that stores a time and a typed line for each entry but reads like a list of
 * finished strings. The tests append lines with known times and compare the kept entry with the
 * text made from it through at(), last(), conversion to QStringList, searching and iteration. The
 * milliseconds handed to append() are shown as local time of day, so the expected texts are built
 * from local QDateTime values.
 */
#include "solo/screen/solo_target_log.h"

#include <QDateTime>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using target::TargetLogLine;

class tst_SoloTargetLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each line is written out as "HH:mm:ss: text" of its own time, whatever kind it came as.
    void linesReadAsWrittenAtTheirTime_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << 0 << QStringLiteral("Connecting to target at 127.0.0.2");
        QTest::newRow("shot detected") << 1 << QStringLiteral(">> SHOT DETECTED: Score=10.4* | x=1.20, y=0.80 | distance=1.44");
        QTest::newRow("received") << 2 << QStringLiteral(">> RECEIVED: {\"x\":1}");
    }
    void linesReadAsWrittenAtTheirTime()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        // One line of each way to make it: plain text, a detected shot and a received message. The
        // row picks one by its index.
        const TargetLogLine lines[] = { TargetLogLine(text), TargetLogLine::shotDetected(10.4, true, 1.2, 0.8, 1.44),
            TargetLogLine::received(QByteArrayLiteral("{\"x\":1}")) };
        const TargetLogLine& line = lines[which];
        // The time carries 250 ms, which the written form drops: 09:05:07.250 reads as 09:05:07.
        const qint64 at = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 250)).toMSecsSinceEpoch();
        SoloTargetLog log;
        log.append(at, line);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.entry(0).line.kind(), line.kind());
        const QString written = QStringLiteral("09:05:07: ") + line.text();
        QCOMPARE(log.at(0), written);
        QCOMPARE(log.last(), written);
        QCOMPARE(QStringList(log), QStringList { written });
    }

    // Reads like the list of its written lines: filter, join, contains and a range-for.
    void readsLikeItsWrittenLines()
    {
        SoloTargetLog log;
        QVERIFY(log.isEmpty());
        const qint64 at = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58)).toMSecsSinceEpoch();
        log.append(at, TargetLogLine(QStringLiteral("Sighting: 9.4")));
        // 1500 ms after 23:59:58 is 23:59:59.5, written as 23:59:59. The next line, at 2500 ms,
        // passes midnight and reads 00:00:00; the date does not show.
        log.append(at + 1500, TargetLogLine::shotDetected(9.4, false, 0.5, -0.5, 0.71));
        log.append(at + 2500, TargetLogLine(QStringLiteral("Match: 9.4")));
        QCOMPARE(log.count(), 3);
        QCOMPARE(log.first(), QStringLiteral("23:59:58: Sighting: 9.4"));
        QCOMPARE(log[2], QStringLiteral("00:00:00: Match: 9.4"));
        QCOMPARE(log.filter(QStringLiteral("9.4")).size(), 3);
        // Only "Match: 9.4" has the word; without the case flag the lower-case pattern would find
        // nothing.
        QCOMPARE(log.filter(QStringLiteral("match"), Qt::CaseInsensitive).size(), 1);
        QVERIFY(log.contains(QStringLiteral("23:59:59: ") + log.entry(1).line.text()));
        // contains() compares whole written lines, so the text without its time prefix is not
        // found, while filter() above looks for parts.
        QVERIFY(!log.contains(QStringLiteral("Match: 9.4")));
        // Three lines joined need two separators, with none at the end.
        QCOMPARE(log.join(QLatin1Char('\n')).count(QLatin1Char('\n')), 2);
        QStringList seen;
        for (const QString& line : log) {
            seen.append(line);
        }
        QCOMPARE(seen, log.lines());
        log.clear();
        QVERIFY(log.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloTargetLog)
#include "tst_solo_target_log.moc"
