#include "target/firmware/firmware_assets.h"
#include "target/firmware/firmware_classification.h"
#include "target/firmware/firmware_verification.h"

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"
#include <QCryptographicHash>
#include <QTest>

using namespace tarvex;
using namespace tarvex::target;
using namespace tarvex::target::firmware;

Q_DECLARE_METATYPE(std::optional<tarvex::target::FirmwareVersion>)
Q_DECLARE_METATYPE(tarvex::target::firmware::FirmwareStatus)
Q_DECLARE_METATYPE(tarvex::target::firmware::FirmwareLine)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)

class tst_FirmwareManifest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOrRefusesAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("models");

        const QByteArray full = R"({"version":20501,"versionString":"2.5.1","filename":"a.bin","size":10,"checksum":"AB","compatibleModels":[1,2]})";
        QTest::newRow("complete") << full << true << true << QList<int> { 1, 2 };
        QTest::newRow("placeholder size 0")
            << QByteArray(R"({"version":1,"versionString":"2.5.1","filename":"a.bin","size":0,"checksum":"ab"})") << true
            << false << QList<int> {};
        QTest::newRow("version as a text") << QByteArray(R"({"version":"20501","versionString":"2.5.1"})") << false << false
                                           << QList<int> {};
        QTest::newRow("models as a text") << QByteArray(R"({"version":1,"compatibleModels":"2"})") << true << false
                                          << QList<int> {};
        QTest::newRow("a text among the models") << QByteArray(R"({"compatibleModels":[1,"2"]})") << false << false
                                                 << QList<int> {};
        QTest::newRow("nulls take the defaults") << QByteArray(R"({"version":null,"checksum":null})") << true << false
                                                 << QList<int> {};
        QTest::newRow("not an object") << QByteArray("[1,2]") << false << false << QList<int> {};
        QTest::newRow("not JSON") << QByteArray("{\"version\":") << false << false << QList<int> {};
    }

    void readsOrRefusesAsAWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        QFETCH(bool, valid);
        QFETCH(QList<int>, models);
        try {
            const FirmwareManifest manifest = parseManifestText(text);
            QVERIFY(readable);
            QCOMPARE(manifest.isValid(), valid);
            QCOMPARE(manifest.compatibleModels, models);
        } catch (const std::exception&) {
            QVERIFY(!readable);
        }
    }

    void aBadReleaseDateOnlyFallsBack()
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const FirmwareManifest numeric = FirmwareManifest::fromJson(Json { { "releaseDate", 20261201 } });
        QVERIFY(numeric.releaseDate >= before);
        const FirmwareManifest dated = FirmwareManifest::fromJson(Json { { "releaseDate", "2026-12-01" } });
        QCOMPARE(dated.releaseDate.date(), QDate(2026, 12, 1));
        QCOMPARE(dated.toJson()["releaseDate"].get<std::string>(), std::string("2026-12-01"));
    }

    void sizeLabels_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("label");
        QTest::newRow("1023") << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("1024") << qint64(1024) << QStringLiteral("1.0 KB");
        QTest::newRow("1536") << qint64(1536) << QStringLiteral("1.5 KB");
        QTest::newRow("1048575") << qint64(1048575) << QStringLiteral("1024.0 KB");
        QTest::newRow("1048576") << qint64(1048576) << QStringLiteral("1.00 MB");
    }

    void sizeLabels()
    {
        QFETCH(qint64, size);
        QFETCH(QString, label);
        FirmwareManifest manifest;
        manifest.size = size;
        QCOMPARE(manifest.sizeLabel(), label);
    }

    void verification_data()
    {
        const QByteArray image("sample image bytes");
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("reason");
        QTest::newRow("matching") << qint64(image.size()) << digest << image << QString();
        QTest::newRow("upper-case digest") << qint64(image.size()) << digest.toUpper() << image << QString();
        QTest::newRow("one byte short: size first, whatever the digest")
            << qint64(image.size()) << QStringLiteral("00") << image.chopped(1)
            << QStringLiteral("size mismatch: manifest %1, actual %2").arg(image.size()).arg(image.size() - 1);
        QByteArray changed = image;
        changed[0] = 'S';
        QTest::newRow("one byte changed") << qint64(image.size()) << digest << changed
                                          << QStringLiteral("checksum mismatch: manifest %1, actual %2")
                                                 .arg(digest,
                                                     QString::fromLatin1(QCryptographicHash::hash(changed, QCryptographicHash::Md5).toHex()));
    }

    void verification()
    {
        QFETCH(qint64, size);
        QFETCH(QString, checksum);
        QFETCH(QByteArray, image);
        QFETCH(QString, reason);
        FirmwareManifest manifest;
        manifest.size = size;
        manifest.checksum = checksum;
        const FirmwareVerification result = verifyFirmware(manifest, image);
        QCOMPARE(result.ok, reason.isEmpty());
        QCOMPARE(result.reason, reason);
    }

    void theShippedImagePassesItsManifests()
    {
        test::LogCapture log;
        const std::optional<FirmwareManifest> manifest = readManifestAsset();
        QVERIFY(manifest.has_value());
        QVERIFY(manifest->isValid());
        QVERIFY(log.contains(QStringLiteral("[OtaService] Loaded manifest: v2.5.1")));
        const std::optional<QByteArray> image = loadFirmwareFile(manifest->filename);
        QVERIFY(image.has_value());
        QVERIFY(image->startsWith("TARVEX SAMPLE IMAGE - THIS IS NOT TARGET FIRMWARE."));
        QVERIFY(verifyFirmware(*manifest, *image).ok);
        const std::optional<QByteArray> bundled = loadBundledFirmware();
        const std::optional<FirmwareManifest> beside = loadBundledManifest();
        QVERIFY(bundled.has_value() && beside.has_value());
        QVERIFY(verifyFirmware(*beside, *bundled).ok);
        QCOMPARE(bundledFirmwareLabel(), QStringLiteral("V2.5.1"));
        QVERIFY(!loadFirmwareFile(QStringLiteral("../tarvex_v2.5.1.json")).has_value());
        QVERIFY(!loadFirmwareFile(QStringLiteral("absent.bin")).has_value());
        QVERIFY(log.contains(QStringLiteral("[OtaService] Error loading firmware file: ")));
    }

    void status_data()
    {
        QTest::addColumn<std::optional<FirmwareVersion>>("target");
        QTest::addColumn<std::optional<FirmwareVersion>>("image");
        QTest::addColumn<FirmwareStatus>("status");
        using V = std::optional<FirmwareVersion>;
        QTest::newRow("older") << V(FirmwareVersion { 3, 4, 9 }) << V(FirmwareVersion { 3, 5, 1 }) << FirmwareStatus::updateAvailable;
        QTest::newRow("numeric order") << V(FirmwareVersion { 3, 10, 0 }) << V(FirmwareVersion { 3, 9, 9 }) << FirmwareStatus::newerThanApp;
        QTest::newRow("equal") << V(FirmwareVersion { 2, 5, 1 }) << V(FirmwareVersion { 2, 5, 1 }) << FirmwareStatus::upToDate;
        QTest::newRow("no target version") << V() << V(FirmwareVersion { 2, 5, 1 }) << FirmwareStatus::unknown;
    }

    void status()
    {
        QFETCH(std::optional<FirmwareVersion>, target);
        QFETCH(std::optional<FirmwareVersion>, image);
        QFETCH(FirmwareStatus, status);
        QCOMPARE(firmwareStatusOf(target, image), status);
    }

    void line_data()
    {
        QTest::addColumn<std::optional<qint64>>("motorModel");
        QTest::addColumn<std::optional<QString>>("mac");
        QTest::addColumn<std::optional<double>>("motorSpeed");
        QTest::addColumn<FirmwareLine>("line");
        const std::optional<QString> mac(QStringLiteral("AA:BB:CC:00:00:01"));
        QTest::newRow("scoring motor wins over a MAC") << std::optional<qint64>(1) << mac << std::optional<double>() << FirmwareLine::score;
        QTest::newRow("MAC and speed") << std::optional<qint64>() << mac << std::optional<double>(3) << FirmwareLine::pro;
        QTest::newRow("speed 0 only") << std::optional<qint64>() << std::optional<QString>() << std::optional<double>(0) << FirmwareLine::training;
        QTest::newRow("nothing") << std::optional<qint64>(2) << std::optional<QString>() << std::optional<double>() << FirmwareLine::unknown;
    }

    void line()
    {
        QFETCH(std::optional<qint64>, motorModel);
        QFETCH(std::optional<QString>, mac);
        QFETCH(std::optional<double>, motorSpeed);
        QFETCH(FirmwareLine, line);
        DeviceInfo info;
        info.motorModel = motorModel;
        info.mac = mac;
        info.motorSpeed = motorSpeed;
        QCOMPARE(firmwareLineOf(info), line);
    }
};

TARVEX_TEST_MAIN(tst_FirmwareManifest)
#include "tst_firmware_manifest.moc"
