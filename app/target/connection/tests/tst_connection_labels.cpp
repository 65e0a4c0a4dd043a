/*
 * Checks the text functions behind the connection screens: labels for addresses and last-seen
 * times, IPv4 validation, masking of secrets and reading of manual entries. Qt Test calls a
 * function ending in _data first to fill a table, then runs the function of the same name once per
 * row, so a failure names its row. The present time is passed in as kNow instead of being read
 * from the clock, which keeps the expected ages fixed.
 */
#include "target/connection/connection_labels.h"
#include "target/connection/manual_device.h"
#include "target/connection/secret_masking.h"
#include "target/discovered_device.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;

namespace
{

// The afternoon of 12 March 2025, from which the last-seen rows count back; moving it changes the
// date expected in the row for exactly 7 days.
const QDateTime kNow(QDate(2025, 3, 12), QTime(15, 30, 0));

} // namespace

class tst_ConnectionLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressLabels_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        // Its last part, 109, would give lane 9 by the lane rule, so the match on the access point
        // has to win over that rule.
        QTest::newRow("access point, not Lane009") << "192.168.109.109"
                                                   << "Direct AP";
        // The lane is the last part less 100, padded to three digits: 112 - 100 = 12 gives
        // Lane012.
        QTest::newRow("LAN lane") << "10.109.109.112"
                                  << "Lane012";
        QTest::newRow("first LAN lane") << "10.109.109.101"
                                        << "Lane001";
        QTest::newRow("LAN lane zero") << "10.109.109.100"
                                       << "Lane000";
        // 99 and 201 lie outside the lanes of this network; 99 - 100 would even be negative. An
        // address that is no lane serves as its own label.
        QTest::newRow("LAN below the lanes") << "10.109.109.99"
                                             << "10.109.109.99";
        QTest::newRow("LAN above the lanes") << "10.109.109.201"
                                             << "10.109.109.201";
        QTest::newRow("range lane") << "192.168.1.150"
                                    << "Lane050";
        // Lanes run on past 200 on this network: 250 - 100 = 150 is the last one, and 251 falls
        // back to the address.
        QTest::newRow("last range lane") << "192.168.0.250"
                                         << "Lane150";
        QTest::newRow("past the range lanes") << "192.168.0.251"
                                              << "192.168.0.251";
        QTest::newRow("other network") << "172.16.0.120"
                                       << "172.16.0.120";
        QTest::newRow("host name") << "target.local"
                                   << "target.local";
        QTest::newRow("IPv6") << "fe80::1"
                              << "fe80::1";
        QTest::newRow("fourth part not a number") << "10.109.109.x"
                                                  << "10.109.109.x";
    }

    void addressLabels()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        QCOMPARE(targetAddressLabel(address), label);
        // Both functions must agree on each row, so a change to one label rule has to reach the
        // other.
        QCOMPARE(laneLabelForIp(address), label);
    }

    void ipv4Validation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "192.168.1.100" << true;
        QTest::newRow("leading zeros") << "010.001.000.009" << true;
        QTest::newRow("edges") << "0.0.0.0" << true;
        QTest::newRow("top") << "255.255.255.255" << true;
        QTest::newRow("part above 255") << "192.168.1.256" << false;
        QTest::newRow("three parts") << "192.168.1" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("empty part") << "1..2.3" << false;
        QTest::newRow("letters") << "a.b.c.d" << false;
        // QString's own number conversion takes a leading sign and surrounding blanks, so this row
        // and the next make sure that digits alone are accepted.
        QTest::newRow("sign") << "1.2.3.+4" << false;
        QTest::newRow("blank inside") << "1.2. 3.4" << false;
        QTest::newRow("empty") << "" << false;
    }

    void ipv4Validation()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidIpv4(text), valid);
    }

    void lastSeen_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("lastConnected");
        QTest::addColumn<QString>("label");
        // Rows wrap their time in std::optional because Qt Test requires a value of exactly the
        // column's type.
        QTest::newRow("never") << std::optional<QDateTime>() << "Never";
        QTest::newRow("59 s") << std::optional(kNow.addSecs(-59)) << "Just now";
        // A time ahead of the present counts as just now, not as a negative age.
        QTest::newRow("in the future") << std::optional(kNow.addSecs(120)) << "Just now";
        QTest::newRow("60 s") << std::optional(kNow.addSecs(-60)) << "1m ago";
        // Ages are cut, not rounded: 5 * 60 + 30 = 330 s is 5m, and 23 hours with 3599 s more is
        // still 23h.
        QTest::newRow("five minutes") << std::optional(kNow.addSecs(-5 * 60 - 30)) << "5m ago";
        QTest::newRow("59 min") << std::optional(kNow.addSecs(-59 * 60 - 59)) << "59m ago";
        QTest::newRow("one hour") << std::optional(kNow.addSecs(-3600)) << "1h ago";
        QTest::newRow("23 h") << std::optional(kNow.addSecs(-23 * 3600 - 3599)) << "23h ago";
        QTest::newRow("one day") << std::optional(kNow.addDays(-1)) << "1d ago";
        QTest::newRow("6 d 23 h") << std::optional(kNow.addSecs(-(6 * 24 + 23) * 3600)) << "6d ago";
        // From seven days on the label turns into the date, day first and without padding: 12
        // March less 7 days is 5/3/2025.
        QTest::newRow("exactly 7 days") << std::optional(kNow.addDays(-7)) << "5/3/2025";
        QTest::newRow("long ago") << std::optional(QDateTime(QDate(2024, 11, 23), QTime(9, 0)))
                                  << "23/11/2024";
    }

    void lastSeen()
    {
        QFETCH(std::optional<QDateTime>, lastConnected);
        QFETCH(QString, label);
        QCOMPARE(lastSeenLabel(lastConnected, kNow), label);
    }

    void secretsAreMaskedWherevertheyStand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("compact") << R"({"STA_SSID":"Club","STA_PWD":"s3cret pass","STA_REBOOT":1})"
                                 << R"({"STA_SSID":"Club","STA_PWD":"********","STA_REBOOT":1})";
        QTest::newRow("indented") << "{\n  \"WIFI_PWD\": \"abc\"\n}"
                                  << "{\n  \"WIFI_PWD\": \"********\"\n}";
        // The backslash keeps the inner quote part of the value; a mask that stopped there would
        // leave the b of the password readable.
        QTest::newRow("escaped quote") << "{\"STA_PWD\":\"a\\\"b\"}"
                                       << R"({"STA_PWD":"********"})";
        QTest::newRow("in a log line") << R"(>> SENT [10:00:00.000]: {"WIFI_PWD":"x y"})"
                                       << R"(>> SENT [10:00:00.000]: {"WIFI_PWD":"********"})";
        QTest::newRow("number") << R"({"STA_PWD":12345})"
                                << R"({"STA_PWD":"********"})";
        // With no closing quote the mask takes the rest of the text and closes the quote itself,
        // but adds no brace.
        QTest::newRow("unterminated") << "{\"STA_PWD\":\"open and on"
                                      << R"({"STA_PWD":"********")";
        // The mask has eight asterisks whatever the length, so an empty password looks the same as
        // a long one.
        QTest::newRow("empty value") << R"({"STA_PWD":""})"
                                     << R"({"STA_PWD":"********"})";
        QTest::newRow("nothing secret") << R"({"STA_SSID":"Club"})"
                                        << R"({"STA_SSID":"Club"})";
    }

    void secretsAreMaskedWherevertheyStand()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskSecretValues(text), masked);
    }

    void manualEntryIsTrimmedAndValidated_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("takenAddress");
        QTest::addColumn<QString>("takenName");
        QTest::addColumn<QString>("error");
        QTest::newRow("spaces around") << "  192.168.1.20 "
                                       << " Lane 4 "
                                       << "192.168.1.20"
                                       << "Lane 4"
                                       << "";
        QTest::newRow("no name") << "10.0.0.9"
                                 << "   "
                                 << "10.0.0.9"
                                 << "Target"
                                 << "";
        // Blanks alone are an error for the address, while in the row above they merely turn the
        // name into Target.
        QTest::newRow("only spaces") << "   "
                                     << "x"
                                     << ""
                                     << "x"
                                     << "Enter an IP address";
        QTest::newRow("bad form") << "192.168.1.256"
                                  << "x"
                                  << "192.168.1.256"
                                  << "x"
                                  << "Invalid IP address format";
    }

    void manualEntryIsTrimmedAndValidated()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, takenAddress);
        QFETCH(QString, takenName);
        QFETCH(QString, error);
        const ManualDeviceEntry entry = readManualDeviceEntry(address, name);
        QCOMPARE(entry.address, takenAddress);
        QCOMPARE(entry.name, takenName);
        // A missing error becomes a null QString, which compares equal to the empty text in the
        // rows that expect none.
        QCOMPARE(entry.error.value_or(QString()), error);
    }

    void aManualDeviceCarriesTheTargetPort()
    {
        const DiscoveredDevice device
            = manualDiscoveredDevice(QStringLiteral("10.0.0.7"), QStringLiteral("Lane 9"), kNow);
        QCOMPARE(device.port, 10901);
        QCOMPARE(device.name, std::optional<QString>(QStringLiteral("Lane 9")));
        QCOMPARE(device.lastSeen, kNow);
        // Nobody has answered at an address typed in by hand, so these fields must stay empty and
        // not hold made-up values.
        QVERIFY(!device.model && !device.versionCode && !device.staIp && !device.ethIp);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ConnectionLabels)
#include "tst_connection_labels.moc"
