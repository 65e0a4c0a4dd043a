/*
 * Checks the two halves of lane reconnection: a named echo from a target stores its address and
 * lane in the preferences, and the start-up routine later uses those preferences to decide whether
 * and where to dial. Both halves run against a fake target on the local machine, with a preference
 * file in a temporary directory. The start-up cases compare the connection itself and the logged
 * line, because some rows dial an address where the fake target does not listen.
 */
#include "lane_display/lane_link_recovery.h"
#include "lane_display/tests/display_link_fixture.h"
#include "platform/preference_store.h"
#include "target/connection/display_target.h"
#include "tests/support/log_capture.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::PreferenceStore;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

class tst_LaneAutoConnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyGoodEchoKeepsTheTarget()
    {
        QTemporaryDir home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        // Reconnection is switched off both in the preferences and in the separate flag, so the
        // checks below prove that the echo turned both back on.
        preferences.setBool(QStringLiteral("display_auto_reconnect"), false);
        tarvex::target::setAutoReconnectEnabled(false);
        DisplayLink link;
        // Set before connecting, so the store is already in place when the first echo arrives.
        link.service->setPreferences(&preferences);
        QVERIFY(link.connect());
        // A line that names no target keeps nothing.
        link.send({ "{\"VERSION\":\"2.5.1\"}\n" });
        QVERIFY(!preferences.contains(QStringLiteral("display_target_ip")));
        link.send({ "{\"NAME\":\"LANE04\",\"VERSION\":\"2.5.1\"}\n" });
        QCOMPARE(preferences.getString(QStringLiteral("display_target_ip")), link.target.host());
        QCOMPARE(preferences.getInt(QStringLiteral("display_target_port")), int(link.target.port()));
        // The number is taken from the name in the echo: LANE04 gives 4.
        QCOMPARE(preferences.getInt(QStringLiteral("display_lane_number")), 4);
        QCOMPARE(preferences.getString(QStringLiteral("display_lane_name")), QStringLiteral("LANE04"));
        QVERIFY(preferences.getBool(QStringLiteral("display_auto_reconnect"), false));
        QVERIFY(tarvex::target::autoReconnectEnabled());
        // Reads the entries back through the loader, which shows that the stored keys form a
        // complete target and not just separate values.
        const std::optional<tarvex::target::DisplayTarget> saved
            = tarvex::target::loadSavedDisplayTarget(preferences);
        QVERIFY(saved);
        QCOMPARE(saved->address, link.target.host());
    }

    void dialsAtStartByMode_data()
    {
        // An empty autoReconnect leaves that preference unset, which differs from "false". An
        // empty logged text means that no [DisplayMain] line may appear at all.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("autoReconnect");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("dialsTheTarget");
        QTest::addColumn<QString>("logged");
        QTest::newRow("switched off")
            << "sta"
            << "false" << true << false << "[DisplayMain] Auto-reconnect is off — not dialling";
        // The expected text stops at the colon because the port is read from the fake target at
        // run time.
        QTest::newRow("range network with a saved target")
            << "sta"
            << "true" << true << true << "[DisplayMain] Auto-reconnecting to LANE04 at 127.0.0.1:";
        QTest::newRow("range network without one") << "range"
                                                   << "" << false << false << "";
        QTest::newRow("access point without a saved target")
            << "ap"
            << "" << false << false
            << "[DisplayMain] Direct (AP) auto-connect to 192.168.109.109:10901 (no scan)";
        // The saved target is the fake one, which is listening, so a dial to it would succeed and
        // fail this row. Access point mode has to use its fixed address instead.
        QTest::newRow("access point ignores a saved target elsewhere")
            << "direct"
            << "true" << true << false
            << "[DisplayMain] Direct (AP) auto-connect to 192.168.109.109:10901 (no scan)";
    }
    void dialsAtStartByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, autoReconnect);
        QFETCH(bool, saved);
        QFETCH(bool, dialsTheTarget);
        QFETCH(QString, logged);
        QTemporaryDir home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        DisplayLink link;
        // Listening comes first, so that the port saved below is the one in use.
        QVERIFY(link.target.listen());
        preferences.setString(QStringLiteral("connection_mode"), mode);
        if (saved) {
            tarvex::target::saveDisplayTarget(
                preferences, link.target.host(), QStringLiteral("LANE04"), 4, link.target.port());
        }
        if (!autoReconnect.isEmpty()) {
            // Written after the target is saved, so the row's own value is the last one stored.
            preferences.setBool(
                QStringLiteral("display_auto_reconnect"), autoReconnect == QLatin1String("true"));
        }
        LogCapture log;
        const auto done = tarvex::storage::test::run(autoConnectAtStart(*link.service, preferences, 0));
        QVERIFY(done->done);
        QCOMPARE(link.service->connection().isUp(), dialsTheTarget);
        // Checked from the target's side too: in rows that must not dial it, the fake target sees
        // no client although it is listening.
        QCOMPARE(link.target.hasClient(), dialsTheTarget);
        if (logged.isEmpty()) {
            QVERIFY(!log.contains(QStringLiteral("[DisplayMain]")));
        } else {
            // Prints the captured lines on failure, as the row name alone would not show what was
            // logged instead.
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
        link.service->dispose();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneAutoConnect)
#include "tst_lane_auto_connect.moc"
