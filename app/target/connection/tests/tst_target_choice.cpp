/*
 * Checks the title of a lane tile, which is read from a device's name or else its address, and the
 * choice of the target that the tablet connects to by itself. Both are called directly on
 * hand-built devices, so no scan or event loop is involved.
 */
#include "target/connection/target_choice.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;

namespace
{

// The mode is derived from the address, so the two always fit together in a test device.
DiscoveredDevice found(const QString& ip, const std::optional<QString>& name = std::nullopt)
{
    DiscoveredDevice device;
    device.ip = ip;
    device.name = name;
    device.mode = networkModeForIp(ip);
    return device;
}

} // namespace

class tst_TargetChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laneNumbers_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("title");
        // The number after the word lane wins, in any case, then the first number in the name, so
        // "T5 unit 9" gives 05. Numbers are padded to two digits.
        QTest::newRow("lane word") << "10.0.0.1" << std::optional<QString>("Range LANE 7 east") << "LANE 07";
        QTest::newRow("lane word, any case") << "10.0.0.1" << std::optional<QString>("lane12") << "LANE 12";
        QTest::newRow("first number") << "10.0.0.1" << std::optional<QString>("T5 unit 9") << "LANE 05";
        // Without a name the last part of the address counts. On the LAN 112 becomes lane 12 while
        // 7 stays 7; on the range 212 becomes 112 while 42 stays 42.
        QTest::newRow("LAN address") << "10.109.109.112" << std::optional<QString>() << "LANE 12";
        QTest::newRow("LAN low address") << "10.109.109.7" << std::optional<QString>() << "LANE 07";
        QTest::newRow("range address") << "192.168.1.212" << std::optional<QString>() << "LANE 112";
        QTest::newRow("range low address") << "192.168.1.42" << std::optional<QString>() << "LANE 42";
        QTest::newRow("nothing to read") << "target.local" << std::optional<QString>("Lane") << "LANE 00";
    }

    void laneNumbers()
    {
        QFETCH(QString, ip);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, title);
        QCOMPARE(laneTileTitle(found(ip, name)), title);
    }

    void theTabletPicksTheSavedTargetElseTheOnlyOne()
    {
        const QList<DiscoveredDevice> two { found(QStringLiteral("10.109.109.101")),
            found(QStringLiteral("10.109.109.102")) };
        // The saved target is the second in the list, so simply taking the first one would fail.
        const DisplayTarget saved { QStringLiteral("10.109.109.102"), 10901, QString() };
        QCOMPARE(pickAutoConnectTarget(two, saved)->ip, QStringLiteral("10.109.109.102"));
        QVERIFY(!pickAutoConnectTarget(two, std::nullopt));
        QCOMPARE(pickAutoConnectTarget({ two.last() }, std::nullopt)->ip, QStringLiteral("10.109.109.102"));
        // The lone answer of another target never replaces the tablet's own.
        QVERIFY(!pickAutoConnectTarget({ two.first() }, saved));
        QVERIFY(!pickAutoConnectTarget({}, saved));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetChoice)
#include "tst_target_choice.moc"
