/*
 * Checks which interfaces, broadcast addresses, subnets, peers and URLs NetworkEnvironment reports
 * or allows, first while it is confined to loopback and then without that limit. The tests feed it
 * either the interfaces of the machine or a made-up list through setOverride. That override is
 * static and outlives a test, so it is cleared after each one. Most tests hold a TestHome for
 * their whole length, and confinement is expected while it exists unless the test changes
 * TARVEX_NETWORK.
 */
#include "platform/network_environment.h"

#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

using tarvex::LocalInterface;
using tarvex::NetworkEnvironment;

namespace
{

bool inLoopbackNet(const QHostAddress& address)
{
    return address.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

// Each entry gives name, address, netmask, broadcast address and whether it is loopback. The list
// has one entry of each awkward kind: a loopback without a broadcast address, an IPv6 address, and
// two addresses of wlan0 in the same network.
QList<LocalInterface> fakeInterfaces()
{
    const auto a = [](const char* text) { return QHostAddress(QString::fromLatin1(text)); };
    return {
        { QStringLiteral("lo"), a("127.0.0.1"), a("255.0.0.0"), QHostAddress(), true },
        { QStringLiteral("eth0"), a("192.168.1.10"), a("255.255.255.0"), a("192.168.1.255"), false },
        { QStringLiteral("eth0"), a("fe80::1"), a("ffff:ffff:ffff:ffff::"), QHostAddress(), false },
        { QStringLiteral("wlan0"), a("10.0.4.2"), a("255.255.0.0"), a("10.0.255.255"), false },
        { QStringLiteral("wlan0"), a("10.0.4.9"), a("255.255.0.0"), a("10.0.255.255"), false },
    };
}

} // namespace

class tst_NetworkEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test function and each data row, also after a failed one, so
    // made-up interfaces cannot leak into the next test.
    void cleanup() { NetworkEnvironment::setOverride(std::nullopt); }

    // The runner starts every test in a network of its own (tests/support/own_network.sh): its
    // loopback is the only interface, and the fixed discovery and probe ports are free in it
    // whatever else runs on the machine, so only what the test starts can answer its scans.
    void aTestOwnsItsNetwork()
    {
        if (qEnvironmentVariable("TARVEX_OWN_NETWORK") != QLatin1String("1")) {
            QSKIP("This machine gives the test no network namespace of its own.");
        }
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        QCOMPARE(interfaces.size(), 1);
        QVERIFY(interfaces.first().flags().testFlag(QNetworkInterface::IsLoopBack));
        QVERIFY(interfaces.first().flags().testFlag(QNetworkInterface::IsUp));
        QUdpSocket discovery;
        // DontShareAddress makes the bind fail if another socket already holds the port, which is
        // what this test wants to find out.
        QVERIFY2(discovery.bind(QHostAddress::AnyIPv4, 10902, QUdpSocket::DontShareAddress),
            qPrintable(discovery.errorString()));
        QTcpServer probe;
        QVERIFY2(probe.listen(QHostAddress(QStringLiteral("127.0.0.2")), 10901), qPrintable(probe.errorString()));
    }

    void confinesTheSystemInterfacesToLoopback()
    {
        tarvex::test::TestHome home;
        QVERIFY(NetworkEnvironment::isLoopbackOnly());

        const auto interfaces = NetworkEnvironment::localInterfaces();
        QVERIFY(!interfaces.isEmpty());
        for (const LocalInterface& entry : interfaces) {
            QVERIFY2(inLoopbackNet(entry.address), qPrintable(entry.address.toString()));
        }
        const auto addresses = NetworkEnvironment::localIPv4Addresses();
        QVERIFY(!addresses.isEmpty());
        for (const QHostAddress& address : addresses) {
            QVERIFY(inLoopbackNet(address));
        }
        // However many loopback addresses the machine has, their broadcast address is listed once.
        QCOMPARE(NetworkEnvironment::broadcastAddresses(),
            QList<QHostAddress>({ QHostAddress(QStringLiteral("127.255.255.255")) }));
        QCOMPARE(NetworkEnvironment::subnetsToScan(), QStringList({ QStringLiteral("127.0.0") }));
    }

    void confinesAnOverrideToLoopback()
    {
        tarvex::test::TestHome home;
        NetworkEnvironment::setOverride(fakeInterfaces());

        const auto interfaces = NetworkEnvironment::localInterfaces();
        // Of the five made-up entries only lo passes.
        QCOMPARE(interfaces.size(), 1);
        QCOMPARE(interfaces.first().address, QHostAddress(QStringLiteral("127.0.0.1")));
        QCOMPARE(interfaces.first().broadcast, QHostAddress(QStringLiteral("127.255.255.255")));
        QCOMPARE(NetworkEnvironment::broadcastAddresses(),
            QList<QHostAddress>({ QHostAddress(QStringLiteral("127.255.255.255")) }));
        QCOMPARE(NetworkEnvironment::subnetsToScan(), QStringList({ QStringLiteral("127.0.0") }));
    }

    void allowsOnlyLoopbackPeers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("localhost") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("other loopback") << QStringLiteral("127.4.5.6") << true;
        QTest::newRow("ipv6 loopback") << QStringLiteral("::1") << true;
        // An IPv4 peer can show up in this mapped form on an IPv6 socket, so the address inside
        // decides. The mapped private row below is refused for the same reason.
        QTest::newRow("mapped loopback") << QStringLiteral("::ffff:127.0.0.1") << true;
        QTest::newRow("private") << QStringLiteral("192.168.1.20") << false;
        QTest::newRow("private ten") << QStringLiteral("10.0.0.1") << false;
        QTest::newRow("public") << QStringLiteral("8.8.8.8") << false;
        QTest::newRow("mapped private") << QStringLiteral("::ffff:192.168.1.20") << false;
        QTest::newRow("link local") << QStringLiteral("fe80::1") << false;
        // The wildcard address names no particular peer and is refused, as is the null address in
        // the next row.
        QTest::newRow("any") << QStringLiteral("0.0.0.0") << false;
        QTest::newRow("null") << QString() << false;
    }

    void allowsOnlyLoopbackPeers()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        tarvex::test::TestHome home;
        QCOMPARE(NetworkEnvironment::isAllowedPeer(QHostAddress(address)), allowed);
    }

    void allowsOnlyLoopbackUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("loopback with port") << QStringLiteral("http://127.0.0.1:8123/x") << true;
        QTest::newRow("other loopback") << QStringLiteral("https://127.9.0.1/bot1/sendMessage") << true;
        // Host names do not depend on case, so this spelling has to pass as well.
        QTest::newRow("localhost") << QStringLiteral("http://LocalHost:80/") << true;
        QTest::newRow("ipv6 loopback") << QStringLiteral("http://[::1]:9000/") << true;
        QTest::newRow("public name") << QStringLiteral("https://example.org/topic") << false;
        // The host begins with localhost but is a name under example.org, so comparing only the
        // beginning would let it through.
        QTest::newRow("name ending in localhost") << QStringLiteral("http://localhost.example.org/") << false;
        QTest::newRow("private address") << QStringLiteral("http://192.168.1.20:8080/") << false;
        // A URL without a host cannot be shown to stay on loopback and is refused.
        QTest::newRow("no host") << QStringLiteral("/relative/path") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void allowsOnlyLoopbackUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        tarvex::test::TestHome home;
        QCOMPARE(NetworkEnvironment::isAllowedUrl(QUrl(url)), allowed);
    }

    void derivesBroadcastsAndSubnetsFromInterfaces()
    {
        // Only the calculation runs here: nothing is sent anywhere.
        tarvex::test::TestHome home;
        // With the variable set like this the confinement is expected to be off, so the made-up
        // interfaces come through whole, unlike in confinesAnOverrideToLoopback.
        qputenv("TARVEX_NETWORK", "");
        NetworkEnvironment::setOverride(fakeInterfaces());

        QVERIFY(!NetworkEnvironment::isLoopbackOnly());
        QCOMPARE(NetworkEnvironment::localInterfaces().size(), 5);
        // One less than the interfaces, because fe80::1 is not IPv4.
        QCOMPARE(NetworkEnvironment::localIPv4Addresses().size(), 4);
        QCOMPARE(NetworkEnvironment::broadcastAddresses(),
            QList<QHostAddress>({ QHostAddress(QStringLiteral("192.168.1.255")),
                QHostAddress(QStringLiteral("10.0.255.255")) }));
        QCOMPARE(NetworkEnvironment::subnetsToScan(),
            QStringList({ QStringLiteral("192.168.1"), QStringLiteral("10.0.4") }));
        QVERIFY(NetworkEnvironment::isAllowedPeer(QHostAddress(QStringLiteral("192.168.1.20"))));
        // A null address is refused even when peers outside loopback are allowed.
        QVERIFY(!NetworkEnvironment::isAllowedPeer(QHostAddress()));
        QVERIFY(NetworkEnvironment::isAllowedUrl(QUrl(QStringLiteral("https://example.org/topic"))));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_NetworkEnvironment)
#include "tst_network_environment.moc"
