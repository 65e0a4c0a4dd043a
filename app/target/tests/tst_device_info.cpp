/*
 * Tests how a target's echo reply becomes a DeviceInfo and what follows from it: version label,
 * network mode, gift notice, event compatibility and text form. The main table pairs one JSON
 * reply with one field name, and fieldOf turns that field into text, so a single test method
 * covers the conversions. Further tests go one level up each time: DeviceDetection publishes the
 * parsed record and the latest validation, and ConnectionHandler takes the raw line and passes its
 * result to the detection.
 */
#include "link_recorder.h"

#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/device_info.h"
#include "target/device_validation_result.h"
#include "target/firmware_version.h"
#include "target/message_kinds.h"
#include "target/network_mode.h"
#include "target/target_model.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::training::EventType;

namespace
{

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// An absent value reads as none. A present text of none would look the same, so a table must not
// use that word as a real value.
template <typename T> QString optionalText(const std::optional<T>& value)
{
    if (!value) {
        return QStringLiteral("none");
    }
    // This must be decided at compile time, because the number branch would not compile for a
    // QString. Flags have their own branch so that they read true or false, as flag() writes them.
    if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return *value ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return QString::number(*value);
    }
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One field of a record as text, so one table covers every conversion.
QString fieldOf(const DeviceInfo& info, const QString& field)
{
    if (field == QLatin1String("name"))
        return optionalText(info.name);
    if (field == QLatin1String("model"))
        return optionalText(info.model);
    if (field == QLatin1String("targetModel"))
        return tarvex::training::valueName(info.targetModel());
    if (field == QLatin1String("versionLabel"))
        return deviceVersionLabel(info);
    if (field == QLatin1String("gift"))
        return flag(info.gift);
    if (field == QLatin1String("owner"))
        return optionalText(info.owner);
    if (field == QLatin1String("staConnected"))
        return flag(info.staConnected);
    if (field == QLatin1String("staSsid"))
        return optionalText(info.staSsid);
    if (field == QLatin1String("ctrlLocked"))
        return flag(info.ctrlLocked);
    if (field == QLatin1String("doppler"))
        return optionalText(info.doppler);
    if (field == QLatin1String("serial"))
        return optionalText(info.serial);
    if (field == QLatin1String("totalShots"))
        return QString::number(info.totalShots);
    if (field == QLatin1String("ethExclusive"))
        return optionalText(info.ethExclusive);
    if (field == QLatin1String("connectionIp"))
        return optionalText(info.connectionIp);
    if (field == QLatin1String("mac"))
        return optionalText(info.mac);
    if (field == QLatin1String("competition"))
        return flag(info.competitionCapable());
    if (field == QLatin1String("network"))
        return networkModeLabel(info.networkMode());
    if (field == QLatin1String("capModel"))
        return optionalText(info.capabilities.modelNumber);
    if (field == QLatin1String("capModelName"))
        return optionalText(info.capabilities.modelName);
    if (field == QLatin1String("features")) {
        // Rows must list the features in this order: follow-through, tabata, stamina, rapid.
        const DeviceCapabilities& c = info.capabilities;
        return QStringLiteral("%1 %2 %3 %4")
            .arg(flag(c.followThrough), flag(c.tabata), flag(c.stamina), flag(c.rapid));
    }
    // A misspelt field name comes back as a text that matches no expected value, so the row fails
    // instead of passing unnoticed.
    return QStringLiteral("unknown field ") + field;
}

} // namespace

class tst_DeviceInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, so each row runs with a TestHome of its
    // own.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void readsTheEchoReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        const QString full = q(R"({"ECHO":1,"NAME":"TX-7","MODEL":2,"TX_VERSION":251})");
        QTest::newRow("full: name") << full << QStringLiteral("name") << QStringLiteral("TX-7");
        QTest::newRow("full: model") << full << QStringLiteral("model") << QStringLiteral("2");
        // 251 splits into its digits 2, 5 and 1.
        QTest::newRow("full: version from the product version")
            << full << QStringLiteral("versionLabel") << QStringLiteral("V2.5.1");
        // The reply has no feature keys at all, so a feature that is not mentioned counts as
        // offered.
        QTest::newRow("full: every feature offered")
            << full << QStringLiteral("features") << QStringLiteral("true true true true");
        QTest::newRow("full: address kept")
            << full << QStringLiteral("connectionIp") << QStringLiteral("192.168.1.20");
        QTest::newRow("full: range network") << full << QStringLiteral("network") << QStringLiteral("RANGE");

        QTest::newRow("version text") << q(R"({"NAME":"Old","VERSION":"1.2.3"})")
                                      << QStringLiteral("versionLabel") << QStringLiteral("V1.2.3");
        // The version is found inside a longer text: what stands before the v and the -rc after
        // the numbers is left out.
        QTest::newRow("version text with v") << q(R"({"NAME":"Old","VERSION":"fw v1.2.3-rc"})")
                                             << QStringLiteral("versionLabel") << QStringLiteral("V1.2.3");
        QTest::newRow("no MODEL is legacy") << q(R"({"NAME":"Old","VERSION":"1.2.3"})")
                                            << QStringLiteral("targetModel") << QStringLiteral("legacy");
        // A build number wins over the version text. 20501 is 2 * 10000 + 5 * 100 + 1, which gives
        // 2.5.1 and not 3.0.0.
        QTest::newRow("build number wins") << q(R"({"ECHO":1,"FW_BUILD":20501,"VERSION":"3.0.0"})")
                                           << QStringLiteral("versionLabel") << QStringLiteral("V2.5.1");
        // A build number of 0 counts as none, so the next source, the version text, is used.
        QTest::newRow("build 0 falls through") << q(R"({"ECHO":1,"FW_BUILD":0,"VERSION":"3.0.0"})")
                                               << QStringLiteral("versionLabel") << QStringLiteral("V3.0.0");
        // 109 gives no product version, and with no other source in the reply the label becomes
        // Unknown.
        QTest::newRow("product version 109 is none")
            << q(R"({"ECHO":1,"TX_VERSION":109})") << QStringLiteral("versionLabel")
            << QStringLiteral("Unknown");
        // A text that holds no version is still shown as the target sent it, and the row below
        // shows the same for an empty one. Unknown is kept for replies with no version text.
        QTest::newRow("unparsable version text shown as sent")
            << q(R"({"ECHO":1,"VERSION":"beta"})") << QStringLiteral("versionLabel")
            << QStringLiteral("beta");
        QTest::newRow("empty version text shown as sent")
            << q(R"({"ECHO":1,"VERSION":""})") << QStringLiteral("versionLabel") << QStringLiteral("");

        // The record and the capabilities read MODEL by different rules. The text "3" gives the
        // record 3 but the capabilities nothing, while the number 3.7 gives the capabilities 3.
        QTest::newRow("MODEL as text: record")
            << q(R"({"ECHO":1,"MODEL":"3"})") << QStringLiteral("model") << QStringLiteral("3");
        QTest::newRow("MODEL as text: capabilities")
            << q(R"({"ECHO":1,"MODEL":"3"})") << QStringLiteral("capModel") << QStringLiteral("none");
        QTest::newRow("MODEL as number: capabilities")
            << q(R"({"ECHO":1,"MODEL":3.7})") << QStringLiteral("capModel") << QStringLiteral("3");
        // Blanks around the text are ignored and a 0x prefix is understood, so this gives 2.
        QTest::newRow("MODEL hexadecimal text")
            << q(R"({"ECHO":1,"MODEL":" 0x2 "})") << QStringLiteral("model") << QStringLiteral("2");
        QTest::newRow("MODEL negative text")
            << q(R"({"ECHO":1,"MODEL":"-4"})") << QStringLiteral("model") << QStringLiteral("-4");
        QTest::newRow("MODEL unparsable")
            << q(R"({"ECHO":1,"MODEL":"two"})") << QStringLiteral("model") << QStringLiteral("none");
        // A boolean is not taken as 1; it gives no model, as unreadable text does.
        QTest::newRow("MODEL true") << q(R"({"ECHO":1,"MODEL":true})") << QStringLiteral("model")
                                    << QStringLiteral("none");
        QTest::newRow("MODEL 4 is the score model")
            << q(R"({"ECHO":1,"MODEL":4})") << QStringLiteral("targetModel") << QStringLiteral("score");
        // Numbers outside the known models, here 5 and 0, end up as legacy, the same as a reply
        // without MODEL.
        QTest::newRow("MODEL 5 is legacy")
            << q(R"({"ECHO":1,"MODEL":5})") << QStringLiteral("targetModel") << QStringLiteral("legacy");
        QTest::newRow("MODEL 0 is legacy")
            << q(R"({"ECHO":1,"MODEL":0})") << QStringLiteral("targetModel") << QStringLiteral("legacy");
        QTest::newRow("MODEL_NAME") << q(R"({"ECHO":1,"MODEL_NAME":"Dual"})")
                                    << QStringLiteral("capModelName") << QStringLiteral("Dual");

        // Separators and blanks are taken out, and the twelve hex digits are put in upper case and
        // joined again in pairs with colons. Too few digits or a letter beyond F gives no address
        // at all rather than part of one.
        QTest::newRow("MAC with hyphens") << q(R"({"ECHO":1,"MAC":"aa-bb-cc-dd-ee-ff"})")
                                          << QStringLiteral("mac") << QStringLiteral("AA:BB:CC:DD:EE:FF");
        QTest::newRow("MAC with dots and blanks")
            << q(R"({"ECHO":1,"MAC":" aabb.ccdd.ee ff "})") << QStringLiteral("mac")
            << QStringLiteral("AA:BB:CC:DD:EE:FF");
        QTest::newRow("MAC of five pairs")
            << q(R"({"ECHO":1,"MAC":"AA:BB:CC:DD:EE"})") << QStringLiteral("mac") << QStringLiteral("none");
        QTest::newRow("MAC with a G") << q(R"({"ECHO":1,"MAC":"AA:BB:CC:DD:EE:FG"})") << QStringLiteral("mac")
                                      << QStringLiteral("none");
        // A readable MAC is enough here: the reply carries no MODEL, and the address has no
        // separators.
        QTest::newRow("competition capable with a MAC")
            << q(R"({"ECHO":1,"MAC":"aabbccddeeff"})") << QStringLiteral("competition")
            << QStringLiteral("true");
        QTest::newRow("not competition capable without")
            << q(R"({"ECHO":1})") << QStringLiteral("competition") << QStringLiteral("false");

        // STA_CONNECTED is read more strictly than GIFT further down. The number 2 and the text
        // true with blanks around it are false here but true there, so one shared conversion would
        // break rows of one or the other.
        QTest::newRow("STA_CONNECTED 2 is false")
            << q(R"({"ECHO":1,"STA_CONNECTED":2})") << QStringLiteral("staConnected")
            << QStringLiteral("false");
        QTest::newRow("STA_CONNECTED 1 is true") << q(R"({"ECHO":1,"STA_CONNECTED":1})")
                                                 << QStringLiteral("staConnected") << QStringLiteral("true");
        QTest::newRow("STA_CONNECTED TRUE") << q(R"({"ECHO":1,"STA_CONNECTED":"TRUE"})")
                                            << QStringLiteral("staConnected") << QStringLiteral("true");
        QTest::newRow("STA_CONNECTED blank true")
            << q(R"({"ECHO":1,"STA_CONNECTED":" true "})") << QStringLiteral("staConnected")
            << QStringLiteral("false");
        QTest::newRow("GIFT 2 is true")
            << q(R"({"ECHO":1,"GIFT":2})") << QStringLiteral("gift") << QStringLiteral("true");
        QTest::newRow("GIFT blank true")
            << q(R"({"ECHO":1,"GIFT":" true "})") << QStringLiteral("gift") << QStringLiteral("true");
        QTest::newRow("GIFT no") << q(R"({"ECHO":1,"GIFT":"no"})") << QStringLiteral("gift")
                                 << QStringLiteral("false");
        QTest::newRow("CTRL_LOCKED text 1")
            << q(R"({"ECHO":1,"CTRL_LOCKED":"1"})") << QStringLiteral("ctrlLocked") << QStringLiteral("true");
        // The number -1 and an empty text both give no network name, while another number such as
        // 42 is kept as text.
        QTest::newRow("STA_SSID -1") << q(R"({"ECHO":1,"STA_SSID":-1})") << QStringLiteral("staSsid")
                                     << QStringLiteral("none");
        QTest::newRow("STA_SSID 42") << q(R"({"ECHO":1,"STA_SSID":42})") << QStringLiteral("staSsid")
                                     << QStringLiteral("42");
        QTest::newRow("STA_SSID empty")
            << q(R"({"ECHO":1,"STA_SSID":""})") << QStringLiteral("staSsid") << QStringLiteral("none");
        // An owner that is not text is dropped, whereas the serial number in the next row accepts
        // a number and turns it into text.
        QTest::newRow("OWNER not text")
            << q(R"({"ECHO":1,"OWNER":5})") << QStringLiteral("owner") << QStringLiteral("none");
        QTest::newRow("SN number") << q(R"({"ECHO":1,"SN":12345})") << QStringLiteral("serial")
                                   << QStringLiteral("12345");
        QTest::newRow("TOTAL_SHOTS text")
            << q(R"({"ECHO":1,"TOTAL_SHOTS":"17"})") << QStringLiteral("totalShots") << QStringLiteral("17");
        // The shot total is a plain number with no empty state, so a missing key reads as 0.
        QTest::newRow("TOTAL_SHOTS absent")
            << q(R"({"ECHO":1})") << QStringLiteral("totalShots") << QStringLiteral("0");
        // This flag has three outcomes: none when the key is absent, false when its value cannot
        // be read, and true for 1.
        QTest::newRow("ETH_EXCLUSIVE unreadable")
            << q(R"({"ECHO":1,"ETH_EXCLUSIVE":"abc"})") << QStringLiteral("ethExclusive")
            << QStringLiteral("false");
        QTest::newRow("ETH_EXCLUSIVE 1") << q(R"({"ECHO":1,"ETH_EXCLUSIVE":1})")
                                         << QStringLiteral("ethExclusive") << QStringLiteral("true");
        QTest::newRow("ETH_EXCLUSIVE absent")
            << q(R"({"ECHO":1})") << QStringLiteral("ethExclusive") << QStringLiteral("none");
        QTest::newRow("DOPPLER text")
            << q(R"({"ECHO":1,"DOPPLER":" 1.5 "})") << QStringLiteral("doppler") << QStringLiteral("1.5");
        // The number 0 and false switch a feature off. The text "no" and null leave it on, so the
        // four values read false, true, true, false.
        QTest::newRow("feature flags") << q(
            R"({"ECHO":1,"FEAT_FOLLOW_THROUGH":0,"FEAT_TABATA":"no","FEAT_STAMINA":null,"FEAT_RAPID":false})")
                                       << QStringLiteral("features")
                                       << QStringLiteral("false true true false");

        // A NAME that is not text spoils the whole reply. The record falls back to its defaults,
        // so the readable MODEL 2 and the gift flag are lost, but the address that was passed in
        // is kept.
        QTest::newRow("numeric NAME: defaults") << q(R"({"ECHO":1,"NAME":7,"MODEL":2,"GIFT":1})")
                                                << QStringLiteral("model") << QStringLiteral("none");
        QTest::newRow("numeric NAME: address kept")
            << q(R"({"ECHO":1,"NAME":7,"MODEL":2})") << QStringLiteral("connectionIp")
            << QStringLiteral("192.168.1.20");
        QTest::newRow("numeric NAME: gift cleared")
            << q(R"({"ECHO":1,"NAME":7,"GIFT":1})") << QStringLiteral("gift") << QStringLiteral("false");
        // The defaults offer each feature, so even the FEAT_RAPID of 0 in this reply has no
        // effect.
        QTest::newRow("numeric NAME: features offered")
            << q(R"({"ECHO":1,"NAME":7,"FEAT_RAPID":0})") << QStringLiteral("features")
            << QStringLiteral("true true true true");
        // STA_IP and AP_IP are as strict as NAME: a value that is not text costs the record its
        // MODEL as well. OWNER, by contrast, loses only itself.
        QTest::newRow("STA_IP not text")
            << q(R"({"ECHO":1,"STA_IP":5,"MODEL":1})") << QStringLiteral("model") << QStringLiteral("none");
        QTest::newRow("AP_IP not text")
            << q(R"({"ECHO":1,"AP_IP":[1],"MODEL":1})") << QStringLiteral("model") << QStringLiteral("none");
    }

    void readsTheEchoReply()
    {
        QFETCH(QString, reply);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // Parsing is done here, so the table is about how keys are read and not about broken JSON.
        const Json parsed = Json::parse(reply.toStdString());

        const DeviceInfo info = DeviceInfo::fromEcho(parsed, QStringLiteral("192.168.1.20"));

        QCOMPARE(fieldOf(info, field), expected);
    }

    void logsAnUnreadableReplyAndABadMac()
    {
        tarvex::test::LogCapture log;
        // The failure stays inside fromEcho: it is logged and does not reach the caller as an
        // exception. The returned records are not used, since the other tests look at them.
        DeviceInfo::fromEcho(Json::parse(R"({"NAME":7})"), std::nullopt);
        // Five pairs are reported as a wrong length, and six pairs with a G as wrong characters.
        // Each message repeats the address as it was sent.
        DeviceInfo::fromEcho(Json::parse(R"({"MAC":"AA:BB:CC:DD:EE"})"), std::nullopt);
        DeviceInfo::fromEcho(Json::parse(R"({"MAC":"AA:BB:CC:DD:EE:FG"})"), std::nullopt);

        QVERIFY(log.contains(QStringLiteral("Error parsing ECHO response: ")));
        QVERIFY(log.contains(QStringLiteral("[DeviceInfo] Invalid MAC length: AA:BB:CC:DD:EE")));
        QVERIFY(log.contains(QStringLiteral("[DeviceInfo] Invalid MAC characters: AA:BB:CC:DD:EE:FG")));
    }

    void networkModeOfAnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        QTest::newRow("lan") << QStringLiteral("10.109.109.7") << QStringLiteral("LAN");
        QTest::newRow("access point") << QStringLiteral("192.168.109.109") << QStringLiteral("DIRECT");
        // An empty address counts as direct, the same as a missing one, which the test method
        // checks with nullopt.
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("DIRECT");
        QTest::newRow("other") << QStringLiteral("192.168.1.20") << QStringLiteral("RANGE");
    }

    void networkModeOfAnAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        QCOMPARE(networkModeLabel(networkModeForIp(address)), label);
        // This check and the next do not depend on the row and run again for each one.
        QCOMPARE(networkModeForIp(std::nullopt), NetworkMode::direct);
        // The stored form puts the type name before the value, unlike the short label shown to the
        // user.
        QCOMPARE(tarvex::training::toStoredName(NetworkMode::lan), QStringLiteral("NetworkMode.lan"));
    }

    void firmwareVersionsAndLabels()
    {
        QCOMPARE(FirmwareVersion::fromBuild(20501).label(), QStringLiteral("V2.5.1"));
        QCOMPARE(parseFirmwareVersion(QStringLiteral("V10.20.30"))->label(), QStringLiteral("V10.20.30"));
        // All three parts are required, so 1.2 gives no version instead of 1.2.0.
        QVERIFY(!parseFirmwareVersion(QStringLiteral("1.2")));
        QCOMPARE(productVersionLabel(251), QStringLiteral("V2.5.1"));
        QVERIFY(!productVersionLabel(109));
        QVERIFY(!productVersionLabel(0));
        QVERIFY(!productVersionLabel(std::nullopt));
        // Without a build number the version text wins over the product version: 9.9.9 is taken
        // and not 2.5.1. Together with the table above this fixes the order as build, text,
        // product version.
        QCOMPARE(
            firmwareVersionOf(251, QStringLiteral("9.9.9"), std::nullopt)->label(), QStringLiteral("V9.9.9"));
    }

    void giftNotice_data()
    {
        QTest::addColumn<bool>("gift");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("notice");
        // An owner alone gives no notice; the gift flag has to be set.
        QTest::newRow("not a gift") << false << QStringLiteral("Ana") << QStringLiteral("none");
        QTest::newRow("gift without owner") << true << QStringLiteral("") << QStringLiteral("NOT FOR RESALE");
        QTest::newRow("gift with owner")
            << true << QStringLiteral("Ana") << QStringLiteral("NOT FOR RESALE — Presented to Ana");
    }

    void giftNotice()
    {
        QFETCH(bool, gift);
        QFETCH(QString, owner);
        DeviceInfo info;
        info.gift = gift;
        // The column is a plain QString, so an empty cell stands for no owner and leaves the
        // optional unset.
        if (!owner.isEmpty()) {
            info.owner = owner;
        }
        // QTEST fetches the expected text from the notice column itself, which is why that column
        // has no QFETCH.
        QTEST(optionalText(giftNoticeOf(info)), "notice");
    }

    void textForm()
    {
        const DeviceInfo info = DeviceInfo::fromEcho(
            Json::parse(R"({"ECHO":1,"NAME":"TX-7","MODEL":2,"TX_VERSION":251,"MAC":"aabbccddeeff"})"),
            QStringLiteral("10.109.109.4"));
        // Most parts are derived rather than copied: LAN comes from the address, V2.5.1 from 251,
        // the colons in the MAC from the clean-up, and competition is true because the MAC is
        // readable.
        QCOMPARE(info.toString(),
            QStringLiteral("DeviceInfo(name: TX-7, model: Linden Dual (25m+50m), network: LAN, "
                           "version: V2.5.1, mac: AA:BB:CC:DD:EE:FF, competition: true)"));
    }

    void modelsSupportTheirEvents_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("compatible");
        QTest::addColumn<int>("suggested");
        // Both enums travel through the table as int, and the test method casts them back. A
        // suggested value of -1 means that no event is suggested.
        const auto m = [](TargetModel value) { return static_cast<int>(value); };
        const auto e = [](EventType value) { return static_cast<int>(value); };
        QTest::newRow("legacy with 25 m")
            << m(TargetModel::legacy) << e(EventType::rapidFire25m) << false << e(EventType::airPistol10m);
        QTest::newRow("score with 10 m rifle")
            << m(TargetModel::score) << e(EventType::airRifle10m) << true << -1;
        // The suggestion depends on the event as well as the model: on model2 an air rifle leads
        // to 50 m prone, and in the next row an air pistol leads to 25 m sport pistol.
        QTest::newRow("dual with air rifle")
            << m(TargetModel::model2) << e(EventType::airRifle10m) << false << e(EventType::rifleProne50m);
        QTest::newRow("dual with air pistol")
            << m(TargetModel::model2) << e(EventType::airPistol10m) << false << e(EventType::sportsPistol25m);
        QTest::newRow("50 m rifle with 3P")
            << m(TargetModel::model3) << e(EventType::rifle3P50m) << true << -1;
        // On model3 even a pistol event leads to the prone rifle event.
        QTest::newRow("50 m rifle with free pistol")
            << m(TargetModel::model3) << e(EventType::freePistol50m) << false << e(EventType::rifleProne50m);
    }

    void modelsSupportTheirEvents()
    {
        QFETCH(int, model);
        QFETCH(int, event);
        QFETCH(bool, compatible);
        QFETCH(int, suggested);
        const auto result
            = DeviceValidationResult::of(static_cast<TargetModel>(model), static_cast<EventType>(event));
        QCOMPARE(result.compatible, compatible);
        // QCOMPARE leaves the method when it fails, so the dereference below runs only when a
        // suggestion is there.
        QCOMPARE(result.suggestedEvent.has_value(), suggested >= 0);
        if (suggested >= 0) {
            QCOMPARE(*result.suggestedEvent, static_cast<EventType>(suggested));
        }
        // The message is empty exactly when the pair is compatible, so callers can take an empty
        // text to mean no objection.
        QCOMPARE(validationMessage(result).isEmpty(), compatible);
    }

    void validationTexts()
    {
        const auto result = DeviceValidationResult::of(TargetModel::model3, EventType::freePistol50m);
        QCOMPARE(validationMessage(result),
            QStringLiteral(
                "This 50m Rifle target does not support 50m Free Pistol. Please select a compatible "
                "event or connect to a different target."));
        // This form shows the event by its enum name, while the message above spells it out for
        // the user.
        QCOMPARE(result.toString(),
            QStringLiteral(
                "DeviceValidationResult(model: 50m Rifle, event: freePistol50m, compatible: false)"));
        // The long and the short name differ for this event, so mixing up the two functions would
        // show here.
        QCOMPARE(incompatibleEventLongName(EventType::rifle3P50m), QStringLiteral("50m Rifle 3-Position"));
        QCOMPARE(incompatibleEventShortName(EventType::rifle3P50m), QStringLiteral("50m Rifle 3P"));
        QCOMPARE(tarvex::training::toStoredName(TargetModel::model2), QStringLiteral("TargetModel.model2"));
    }

    void detectionPublishesParsesValidationsAndClears()
    {
        DeviceDetection detection;
        // The spies are connected before the first call so that they count from the start.
        QSignalSpy current(&detection, &DeviceDetection::currentChanged);
        QSignalSpy validation(&detection, &DeviceDetection::lastValidationChanged);
        tarvex::test::LogCapture log;

        const DeviceInfoPtr info = detection.parseEcho(
            Json::parse(R"({"ECHO":1,"MODEL":3,"TX_VERSION":251})"), QStringLiteral("10.109.109.9"));
        // Parsing and validating are separate calls. After both, each signal has been raised once.
        detection.validate(info->targetModel(), EventType::rifle3P50m);

        // Compares the pointers, so the detection must publish the very record it returned and not
        // an equal copy.
        QCOMPARE(detection.current(), info);
        QCOMPARE(current.count(), 1);
        QCOMPARE(validation.count(), 1);
        QVERIFY(detection.lastValidation()->compatible);
        QVERIFY(log.contains(QStringLiteral("[DeviceDetection] Parsed ECHO: model=50m Rifle, network=LAN, "
                                            "version=V2.5.1, connectionIp=10.109.109.9")));
        QVERIFY(log.contains(
            QStringLiteral("[DeviceDetection] Validation: 50m Rifle + rifle3P50m = COMPATIBLE")));

        // Clearing drops the record and the validation together, so a verdict on the previous
        // target cannot stay behind.
        detection.clear();
        QVERIFY(!detection.current());
        QVERIFY(!detection.lastValidation());
        QVERIFY(log.contains(QStringLiteral("[DeviceDetection] Cleared device info")));
    }

    void echoRecognition_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("isEcho");
        // The ECHO key decides by being there, even with the value 0. Without it NAME and VERSION
        // are needed together; either one alone is not enough.
        QTest::newRow("ECHO key") << q(R"({"ECHO":0})") << true;
        QTest::newRow("name and version") << q(R"({"NAME":"a","VERSION":"1"})") << true;
        QTest::newRow("name only") << q(R"({"NAME":"a"})") << false;
        QTest::newRow("version only") << q(R"({"VERSION":"1"})") << false;
    }

    void echoRecognition()
    {
        QFETCH(QString, reply);
        QTEST(isEchoReply(Json::parse(reply.toStdString())), "isEcho");
    }

    void theLinkNamesALegacyTargetAndLocksItsAddresses()
    {
        // Created before the handler, which gets a pointer to it through the services and so must
        // be destroyed first.
        DeviceDetection detection;
        tarvex::target::test::LinkRecorder recorder;
        ConnectionServices services;
        services.detection = &detection;
        ConnectionHandler handler(recorder.callbacks(), services);
        QSignalSpy names(&handler, &ConnectionHandler::targetNameChanged);
        tarvex::test::LogCapture log;

        // The line goes straight into the handler without a socket. It has no ECHO key and no
        // MODEL, so it is recognised by NAME and VERSION and treated as legacy.
        handler.handleData(
            QStringLiteral(R"({"NAME":"Old","VERSION":"1.2.3","STA_IP":"127.0.0.9","ETH_IP":""})"));

        QVERIFY(log.contains(QStringLiteral("[ConnectionHandler] Legacy device detected (no MODEL field)")));
        // The reply has no ECHO key, so the text passed on names its value as null.
        QVERIFY(recorder.has(QStringLiteral("Echo response received: null")));
        QCOMPARE(handler.targetName(), QStringLiteral("Old"));
        QCOMPARE(names.count(), 1);
        // The empty ETH_IP is left out, so the set holds just the STA_IP.
        QCOMPARE(handler.lockedIps(), QSet<QString>({ QStringLiteral("127.0.0.9") }));
        QCOMPARE(deviceVersionLabel(*handler.deviceInfo()), QStringLiteral("V1.2.3"));
        // The handler and the detection must share one record, or the two could show different
        // targets.
        QCOMPARE(detection.current(), handler.deviceInfo());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_DeviceInfo)
#include "tst_device_info.moc"
