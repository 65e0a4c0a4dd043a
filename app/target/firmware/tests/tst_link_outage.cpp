#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/firmware/ota_service.h"
#include "target/network_scan.h"
#include "target/solo_connection.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <memory>

using namespace tarvex;
using namespace tarvex::target;
using namespace tarvex::target::firmware;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

const QString kOutageEcho = QStringLiteral(R"({"ECHO":1})");

QByteArray outageImage(int size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        image[i] = static_cast<char>((i * 17 + 3) % 253);
    }
    return image;
}

FirmwareManifest outageManifest(const QByteArray& image)
{
    FirmwareManifest manifest;
    manifest.version = 20502;
    manifest.versionString = QStringLiteral("2.5.2");
    manifest.filename = QStringLiteral("outage.bin");
    manifest.size = image.size();
    manifest.checksum = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
    return manifest;
}

quint16 outageFreePort()
{
    QTcpServer server;
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return server.serverPort();
}

} // namespace

// The solo link and a firmware update, with the waits the application runs with, against a
// target that for a while accepts every connection and closes it at once, as a busy or
// rebooting one does.
class tst_LinkOutage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anUpdateOutlivesATargetThatClosesEveryConnection()
    {
        tarvex::test::TestHome home;
        FakeTarget target;
        target.setOtaMode();
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.3")));
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> outageStart;
        std::optional<qint64> outageEnd;
        QList<qint64> attemptsInOutage;
        connect(&target, &FakeTarget::clientConnected, this, [&] {
            if (outageStart && !outageEnd) {
                attemptsInOutage.append(clock.elapsed() - *outageStart);
            }
        });

        const QByteArray image = outageImage(40 * OtaService::kChunkSize + 123);
        OtaService ota;
        ota.setManifest(outageManifest(image));
        ota.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });

        DeviceDetection detection;
        NetworkScan scan(nullptr, outageFreePort(), target.port());
        std::unique_ptr<SoloConnection> solo;
        ConnectionCallbacks callbacks;
        callbacks.onDisconnected = [&solo] {
            if (solo) {
                solo->onLinkLost();
            }
        };
        callbacks.onMessage = [&solo](const QString& text) {
            if (solo) {
                solo->noteTargetMessage(text);
            }
        };
        ConnectionServices services;
        services.detection = &detection;
        services.scan = &scan;
        services.firmwareUpdate = &ota;
        ConnectionHandler handler(callbacks, services);
        SoloConnectionHooks hooks;
        hooks.targetType = [] { return training::TargetType::airPistol; };
        solo = std::make_unique<SoloConnection>(handler, scan, nullptr, hooks);
        solo->setSelectedMode(NetworkMode::direct);
        solo->setTarget(target.host(), target.port());
        QCoro::connect(solo->connectToTarget(), this, [] {});
        QVERIFY(waitUntil([&] { return solo->targetConnected(); }));

        constexpr int kOutageMs = 20000;
        int echoesAtReturn = 0;
        connect(&ota, &OtaService::statusChanged, this, [&](const OtaStatus& status) {
            if (status.chunksDone != 20 || outageStart) {
                return;
            }
            outageStart = clock.elapsed();
            target.closeEachConnection();
            target.closeClient();
            QTimer::singleShot(kOutageMs, this, [&] {
                outageEnd = clock.elapsed();
                echoesAtReturn = target.countReceived(kOutageEcho);
                target.closeEachConnection(false);
            });
        });

        auto done = std::make_shared<std::optional<bool>>();
        QCoro::connect(ota.startUpdate(handler), this, [done](bool ok) { *done = ok; });
        // The outage, the reconnection after it and the resumed transfer.
        QVERIFY(waitUntil([&] { return done->has_value(); }, 90000));

        QVERIFY(outageStart && outageEnd);
        const QString attempts = QStringLiteral("attempts at ms %1").arg([&] {
            QStringList at;
            for (qint64 ms : std::as_const(attemptsInOutage)) {
                at.append(QString::number(ms));
            }
            return at.join(QLatin1Char(','));
        }());
        QVERIFY2(attemptsInOutage.size() <= 5, qPrintable(attempts));
        QVERIFY2(!attemptsInOutage.isEmpty(), "the link did not try while the target was away");
        QCOMPARE(target.closedAtOnceCount(), attemptsInOutage.size());
        // The connection that stays asks for the target once and once more 5 s later; nothing of
        // the attempts that were closed at once is left to land on it.
        const int echoesAfter = target.countReceived(kOutageEcho) - echoesAtReturn;
        QVERIFY2(echoesAfter <= 2, qPrintable(QString::number(echoesAfter)));
        QVERIFY(target.countReceived(kOutageEcho) <= target.connectionCount() + 1);

        QVERIFY2(**done, qPrintable(ota.status().errorMessage.value_or(QString())));
        QCOMPARE(ota.status().phase, OtaPhase::complete);
        QCOMPARE(target.otaImage().size(), image.size());
        QVERIFY(target.otaImage() == image);
        solo.reset();
    }
};

TARVEX_TEST_MAIN(tst_LinkOutage)
#include "tst_link_outage.moc"
