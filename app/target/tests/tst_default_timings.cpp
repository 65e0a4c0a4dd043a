/*
 * Holds the default waits of the link, the network scan and the solo connection, and the wording
 * of spoken durations, against fixed values. The data method reads each value from a default-built
 * timing struct or from spokenDuration, and the test method compares the pairs. A changed default
 * therefore fails under the row that names it.
 */
#include "audio/spoken_text.h"
#include "target/connection_handler.h"
#include "target/network_scan.h"
#include "target/solo_connection.h"

#include <QTest>
#include <QVariant>

#include <chrono>

#include "tests/support/test_runner.h"

using namespace std::chrono_literals;

// The waits the application runs with when nothing shortens them, and how the
// announcer speaks durations: each default in one place.
class tst_DefaultTimings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults_data()
    {
        // Both columns are QVariant because the rows mix numbers with texts.
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        // The empty braces leave the struct's own initial values in place, and those are what is
        // tested.
        const tarvex::target::ConnectionTiming link {};
        QTest::newRow("link: connect time-out") << QVariant(link.connectTimeoutMs) << QVariant(5000);
        QTest::newRow("link: ECHO follow-up") << QVariant(link.echoFollowUpMs) << QVariant(5000);
        QTest::newRow("link: name fallback") << QVariant(link.nameFallbackMs) << QVariant(10000);
        QTest::newRow("link: keep-alive period") << QVariant(link.keepAliveMs) << QVariant(120000);
        // The command text names the same 120000 as the row before, so the two expected values
        // belong together.
        QTest::newRow("link: keep-alive line")
            << QVariant(link.keepAliveCommand()) << QVariant(QStringLiteral(R"({"KEEP_ALIVE":120000})"));
        QTest::newRow("link: between reconnect attempts") << QVariant(link.reconnectWaitMs) << QVariant(2000);
        QTest::newRow("link: between automatic attempts at one address")
            << QVariant(link.attemptSpacingMs) << QVariant(5000);

        // A scan that runs to its limit has room for about 16 broadcasts, 8000 / 500.
        const tarvex::target::NetworkScanTiming scan {};
        QTest::newRow("scan: broadcast interval") << QVariant(scan.broadcastIntervalMs) << QVariant(500);
        QTest::newRow("scan: limit") << QVariant(scan.scanLimitMs) << QVariant(8000);

        const tarvex::target::SoloConnectionTiming solo {};
        QTest::newRow("solo: recovery retry") << QVariant(solo.recoveryRetryMs) << QVariant(5000);
        QTest::newRow("solo: recovery check") << QVariant(solo.recoveryCheckMs) << QVariant(5000);
        QTest::newRow("solo: background scan") << QVariant(solo.backgroundScanMs) << QVariant(5000);
        QTest::newRow("solo: connect-by-mode retry")
            << QVariant(solo.connectByModeRetryMs) << QVariant(10000);
        QTest::newRow("solo: connection issue") << QVariant(solo.connectionIssueMs) << QVariant(40000);

        using tarvex::audio::spokenDuration;
        // Minutes are cut and not rounded, so 45 s is spoken as 0 minutes.
        QTest::newRow("spoken: 45 s")
            << QVariant(spokenDuration(45s)) << QVariant(QStringLiteral("0 minutes"));
        QTest::newRow("spoken: 1 min")
            << QVariant(spokenDuration(1min)) << QVariant(QStringLiteral("1 minute"));
        // At a full hour the minutes are still spoken, even when they are 0; 125 min splits into 2
        // * 60 + 5. One minute or one hour takes the singular.
        QTest::newRow("spoken: 60 min")
            << QVariant(spokenDuration(60min)) << QVariant(QStringLiteral("1 hour and 0 minutes"));
        QTest::newRow("spoken: 125 min")
            << QVariant(spokenDuration(125min)) << QVariant(QStringLiteral("2 hours and 5 minutes"));
    }

    void defaults()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }
};

// The test reads and compares values without timers or sockets, so it needs no event loop.
TARVEX_TEST_APPLESS_MAIN(tst_DefaultTimings)
#include "tst_default_timings.moc"
