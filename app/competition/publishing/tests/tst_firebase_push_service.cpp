/*
 * Checks how the push service builds its REST addresses, when it reports live publishing as
 * enabled and which hosts it accepts. The tests set a base address and token through the different
 * configure calls and read the outcome back from the service, without sending a request. Methods
 * ending in _data fill the rows for the test of the same name, which Qt Test runs once per row.
 */
#include "competition/publishing/firebase_push_service.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using competition::FirebasePushService;

class tst_FirebasePushService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsRestAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("url");
        QTest::newRow("with a token")
            << QStringLiteral("http://127.0.0.1:9000") << std::optional(QStringLiteral("s3cret"))
            << QStringLiteral("http://127.0.0.1:9000/competitions/17/stats.json?auth=s3cret");
        QTest::newRow("without a token")
            << QStringLiteral("http://127.0.0.1:9000") << std::optional<QString>()
            << QStringLiteral("http://127.0.0.1:9000/competitions/17/stats.json");
        // A token that is present but empty still adds "?auth=", while an absent one adds no query
        // at all. The optional carries that difference, so the two must not be merged.
        QTest::newRow("with an empty token")
            << QStringLiteral("http://127.0.0.1:9000") << std::optional(QString())
            << QStringLiteral("http://127.0.0.1:9000/competitions/17/stats.json?auth=");
    }
    void buildsRestAddresses()
    {
        QFETCH(QString, base);
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, url);
        FirebasePushService service;
        service.configure(base, token);
        QCOMPARE(service.restUrl(QStringLiteral("/competitions/17/stats")), url);
    }

    void startsWithTheDeploymentsAddressAndNoToken()
    {
        FirebasePushService service;
        QVERIFY(!service.isLivePublishingEnabled());
        QSignalSpy changes(&service, &FirebasePushService::configurationChanged);
        // The surrounding spaces and the trailing slash are stripped. Paths passed to restUrl()
        // start with a slash, so a kept one would be doubled.
        service.configureFromDeployment(QStringLiteral(" http://127.0.0.1:9000/ "));
        QCOMPARE(service.baseUrl(), std::optional(QStringLiteral("http://127.0.0.1:9000")));
        QVERIFY(!service.authToken());
        QVERIFY(service.isLivePublishingEnabled());
        service.applyStoredToken(QStringLiteral("kept"));
        QCOMPARE(service.authToken(), std::optional(QStringLiteral("kept")));
        service.setLivePublishingEnabled(false);
        QVERIFY(!service.isLivePublishingEnabled());
        // One signal each for the deployment address, the stored token and the switch. The spy is
        // created before the first of them, so none is missed.
        QCOMPARE(changes.count(), 3);

        FirebasePushService offline;
        offline.configureFromDeployment(std::nullopt);
        // The switch is on by default, but live publishing also needs a base address, so a
        // deployment without one reports it as disabled.
        QVERIFY(offline.enabled());
        QVERIFY(!offline.hasBaseUrl());
        QVERIFY(!offline.isLivePublishingEnabled());
    }

    void aTokenTypedInTheSettingsHoldsForThisRun()
    {
        FirebasePushService service;
        service.applyStoredToken(QStringLiteral("kept"));
        service.configureLivePublishing(QStringLiteral("http://127.0.0.1:9000"), QStringLiteral("abc"));
        QCOMPARE(service.authToken(), std::optional(QStringLiteral("abc")));
        // Passing no token clears the current one, and the stored "kept" does not come back.
        service.configureLivePublishing(QStringLiteral("http://127.0.0.1:9000"), std::nullopt);
        QVERIFY(!service.authToken());
    }

    void loopbackRunsContactOnlyLoopback_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("127.0.0.1") << QStringLiteral("http://127.0.0.1:8080") << true;
        // The rows vary scheme, port, letter case and IPv6 brackets to show that only the host
        // decides. A private network address is refused like a public one, and so is text without
        // a host.
        QTest::newRow("127.0.0.12") << QStringLiteral("https://127.0.0.12") << true;
        QTest::newRow("localhost") << QStringLiteral("http://LOCALHOST:5") << true;
        QTest::newRow("ipv6 loopback") << QStringLiteral("http://[::1]:8080") << true;
        QTest::newRow("a cloud host") << QStringLiteral("https://example-project.firebaseio.com") << false;
        QTest::newRow("a private address") << QStringLiteral("http://192.168.1.20") << false;
        QTest::newRow("no host") << QStringLiteral("not a url") << false;
    }
    void loopbackRunsContactOnlyLoopback()
    {
        QFETCH(QString, base);
        QFETCH(bool, allowed);
        QCOMPARE(competition::isRestBaseAllowed(base), allowed);
    }

    void aRefusedAddressIsLoggedOnceWithoutTheRest()
    {
        FirebasePushService service;
        service.configure(
            QStringLiteral("https://example-project.firebaseio.com/root"), QStringLiteral("tok"));
        // Capture starts after configure(), so the count covers only the two isBaseAllowed()
        // calls. Both refuse, but only the first logs, and the message names the host without the
        // path or the token.
        tarvex::test::LogCapture log;
        QVERIFY(!service.isBaseAllowed());
        QVERIFY(!service.isBaseAllowed());
        QCOMPARE(log.count(QStringLiteral("[Firebase] Refused example-project.firebaseio.com")), 1);
        QVERIFY(!log.contains(QStringLiteral("tok")));
        QVERIFY(!log.contains(QStringLiteral("/root")));
    }
};

TARVEX_TEST_MAIN(tst_FirebasePushService)
#include "tst_firebase_push_service.moc"
