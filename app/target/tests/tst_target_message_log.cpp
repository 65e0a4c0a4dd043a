#include "target/target_message_log.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::target::TargetMessageLog;

class tst_TargetMessageLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void masksDottedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address with port")
            << QStringLiteral("Connected successfully to target system at 192.168.1.20:10901")
            << QStringLiteral("Connected successfully to target system at *.*.*.*:10901");
        QTest::newRow("two addresses")
            << QStringLiteral("10.109.109.4 and 127.0.0.1") << QStringLiteral("*.*.*.* and *.*.*.*");
        QTest::newRow("a version is not an address")
            << QStringLiteral("Target version: 2.5.1") << QStringLiteral("Target version: 2.5.1");
        QTest::newRow("too many digits") << QStringLiteral("1234.1.1.1") << QStringLiteral("1234.1.1.1");
    }

    void masksDottedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TargetMessageLog log;
        QSignalSpy stream(&log, &TargetMessageLog::lineAppended);

        log.append(text);

        QCOMPARE(log.lines(), QStringList({ shown }));
        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toString(), shown);
    }

    void keepsTheNewestThousandLines()
    {
        TargetMessageLog log;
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
        log.closeStream();
        log.append(QStringLiteral("line"));
        QCOMPARE(stream.count(), 0);
        QCOMPARE(log.lines(), QStringList({ QStringLiteral("line") }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetMessageLog)
#include "tst_target_message_log.moc"
