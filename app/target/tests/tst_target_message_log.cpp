/*
 * Checks the log of target messages from both of its outlets: the list returned by lines() and the
 * lineAppended signal. A line goes in as plain text or as a TargetLogLine, which keeps the parts
 * it was made from and turns them into text when read. Both outlets show dotted addresses masked.
 * Closing the stream silences the signal only, while the list goes on filling up to its limit and
 * then drops its oldest line.
 */
#include "target/target_message_log.h"

#include <QDateTime>
#include <QRegularExpression>

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::target::TargetLogLine;
using tarvex::target::TargetMessageLog;

// Allows TargetLogLine to be used as a column type in the test data.
Q_DECLARE_METATYPE(tarvex::target::TargetLogLine)

class tst_TargetMessageLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void masksDottedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Only the four number groups are replaced; the port after them stays readable.
        QTest::newRow("address with port")
            << QStringLiteral("Connected successfully to target system at 192.168.1.20:10901")
            << QStringLiteral("Connected successfully to target system at *.*.*.*:10901");
        QTest::newRow("two addresses")
            << QStringLiteral("10.109.109.4 and 127.0.0.1") << QStringLiteral("*.*.*.* and *.*.*.*");
        // Three groups are too few to count as an address, so version numbers stay as they are.
        QTest::newRow("a version is not an address")
            << QStringLiteral("Target version: 2.5.1") << QStringLiteral("Target version: 2.5.1");
        QTest::newRow("too many digits") << QStringLiteral("1234.1.1.1") << QStringLiteral("1234.1.1.1");
    }

    void masksDottedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TargetMessageLog log;
        // The spy has to exist before the append, because a signal emitted earlier is not
        // recorded.
        QSignalSpy stream(&log, &TargetMessageLog::lineAppended);

        log.append(text);

        QCOMPARE(log.lines(), QStringList({ shown }));
        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toString(), shown);
    }

    void keepsTheNewestThousandLines()
    {
        TargetMessageLog log;
        // One line more than fits: 1001 are appended, "1" is dropped, and "2" to "1001" remain.
        for (int i = 1; i <= TargetMessageLog::kMaxLines + 1; ++i) {
            log.append(QString::number(i));
        }
        QCOMPARE(log.lines().size(), TargetMessageLog::kMaxLines);
        QCOMPARE(log.lines().first(), QStringLiteral("2"));
        QCOMPARE(log.lines().last(), QStringLiteral("1001"));
    }

    void aClosedStreamStillFillsTheList()
    {
        TargetMessageLog log;
        QSignalSpy stream(&log, &TargetMessageLog::lineAppended);
        // Closed before anything is appended, so the spy must count nothing while the list still
        // gets its line.
        log.closeStream();
        log.append(QStringLiteral("line"));
        QCOMPARE(stream.count(), 0);
        QCOMPARE(log.lines(), QStringList({ QStringLiteral("line") }));
    }

    // Lines kept as what they are made of read as the text the link's parts name.
    void keptLinesReadAsTheirText_data()
    {
        QTest::addColumn<TargetLogLine>("line");
        QTest::addColumn<QString>("text");
        // This object is gone once the function returns, but the rows are read later, so a line
        // has to keep the values themselves and not the pointers given to processingShot.
        const Json whole = Json::parse(R"({"x":1.5,"y":-2})");
        // The received bytes are shown as they came, trailing newline included.
        QTest::newRow("received") << TargetLogLine::received(QByteArray("{\"x\":1}\n"))
                                  << QStringLiteral(">> RECEIVED: {\"x\":1}\n");
        // Laid out with an indent of two and the keys in the order received. 1e999 is beyond the
        // range of a double and is shown as null.
        QTest::newRow("received JSON") << TargetLogLine::receivedJson(QByteArray(R"({"NAME":"K","x":1e999})"))
                                       << QStringLiteral(">> RECEIVED JSON: {\n  \"NAME\": \"K\",\n  \"x\": null\n}");
        // Written out again in compact form, so the spaces of the input disappear.
        QTest::newRow("parsed") << TargetLogLine::parsed(QByteArray(R"( {"KEEP_ALIVE" : 120000} )"))
                                << QStringLiteral(R"(>> PARSED: {"KEEP_ALIVE":120000})");
        QTest::newRow("buffered") << TargetLogLine::bufferedObject(QByteArray(R"({"a":1})"))
                                  << QStringLiteral(R"(Received: {"a":1})");
        QTest::newRow("processing shot") << TargetLogLine::processingShot(&whole.at("x"), &whole.at("y"))
                                         << QStringLiteral(">> PROCESSING SHOT: x=1.5, y=-2");
        // A null pointer stands for a missing coordinate and reads as null.
        QTest::newRow("processing shot, y missing") << TargetLogLine::processingShot(&whole.at("x"), nullptr)
                                                    << QStringLiteral(">> PROCESSING SHOT: x=1.5, y=null");
        QTest::newRow("miss") << TargetLogLine::missDetected(Json(2), false)
                              << QStringLiteral(">> MISS SHOT DETECTED: miss=2 -> Score=0");
        // The number keeps its Json type: 1.0 stays 1.0, where the integer 2 above reads as 2. The
        // flag selects the LEGACY wording.
        QTest::newRow("older miss") << TargetLogLine::missDetected(Json(1.0), true)
                                    << QStringLiteral(">> LEGACY MISS SHOT DETECTED: miss=1.0 -> Score=0");
        // Score and position get one decimal and the distance two, so 1.4422 reads as 1.44.
        QTest::newRow("shot") << TargetLogLine::shotDetected(10.4, false, 1.2, 0.8, 1.4422)
                              << QStringLiteral(">> SHOT DETECTED: Score=10.4 | x=1.2, y=0.8 | distance=1.44");
        // The flag adds the star after the score, and a negative zero is shown without its sign.
        QTest::newRow("inner ten") << TargetLogLine::shotDetected(10.9, true, 0.0, -0.0, 0.0)
                                   << QStringLiteral(">> SHOT DETECTED: Score=10.9* | x=0.0, y=0.0 | distance=0.00");
        QTest::newRow("text") << TargetLogLine(QStringLiteral("Buffer overflow detected, clearing buffer"))
                              << QStringLiteral("Buffer overflow detected, clearing buffer");
    }

    void keptLinesReadAsTheirText()
    {
        QFETCH(TargetLogLine, line);
        QFETCH(QString, text);
        TargetMessageLog log;
        log.append(line);
        // The text is the same whether asked of the line itself or read through the log, and
        // reading it does not use the line up.
        QCOMPARE(line.text(), text);
        QCOMPARE(log.lines(), QStringList({ text }));
        // Read twice, the same.
        QCOMPARE(log.lines(), QStringList({ text }));
    }

    void aTrafficLineKeepsTheTimeItWasMade()
    {
        // An hour in the past, so a line stamped with the time of reading instead of the time
        // passed in would show a different clock time.
        const QDateTime made = QDateTime::currentDateTime().addSecs(-3600);
        const TargetLogLine line
            = TargetLogLine::traffic(QStringLiteral("RECEIVED"), made.toMSecsSinceEpoch(), QByteArray("{}"));
        // The direction decides the arrows, << for RECEIVED and >> for SENT; the content may be
        // bytes or a string.
        const TargetLogLine sent
            = TargetLogLine::traffic(QStringLiteral("SENT"), made.toMSecsSinceEpoch(), QStringLiteral("{\"ECHO\":1}"));
        QCOMPARE(line.text(),
            QStringLiteral("<< RECEIVED [") + made.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("]: {}"));
        QCOMPARE(sent.text(),
            QStringLiteral(">> SENT [") + made.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(R"(]: {"ECHO":1})"));
    }

    void theStreamWritesALineOutOnlyForAListener()
    {
        TargetMessageLog log;
        // Appended before the spy is connected, so this line shows up in the list but not in the
        // signal count.
        log.append(TargetLogLine::received(QByteArray("from 10.0.0.7")));
        QSignalSpy stream(&log, &TargetMessageLog::lineAppended);
        log.append(TargetLogLine::received(QByteArray("from 10.0.0.8")));

        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toString(), QStringLiteral(">> RECEIVED: from *.*.*.*"));
        QCOMPARE(log.lines(),
            QStringList({ QStringLiteral(">> RECEIVED: from *.*.*.*"), QStringLiteral(">> RECEIVED: from *.*.*.*") }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetMessageLog)
#include "tst_target_message_log.moc"
