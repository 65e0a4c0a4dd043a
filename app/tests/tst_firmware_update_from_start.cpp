/*
 * Drives the firmware update screen end to end against a fake target that records the lines it
 * receives and assembles the image sent to it. Each test sets the target's reported version, opens
 * the update section through the shown app, then reads visible labels and presses visible buttons
 * as a user would. The results are checked on both sides: the label texts on the screen, and the
 * image held by the target. The expected texts and counts are tied to the sample manifest's
 * version 2.5.1 and an image of 80 chunks.
 */
#include "target_maintenance_app.h"

#include "target/firmware/firmware_assets.h"
#include "target/firmware/ota_service.h"
#include "target/firmware/ui/firmware_update_section.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"

namespace tst_firmware_update_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;
using target::firmware::FirmwareUpdateSection;

class TstFirmwareUpdateFromStart : public QObject
{
    Q_OBJECT

    // A training-line target (motor speed, no MAC) of a model the sample manifest lists, on V2.4.0.
    static Json trainingEcho(const QString& version)
    {
        return Json { { "ECHO", 1 }, { "NAME", "TX-FAKE-01" }, { "MODEL", 1 }, { "VERSION", version.toStdString() },
            { "MOTOR_SPEED", 3 }, { "SN", "FAKE0001" } };
    }

    // Returns null when the practice screen, the reported version or the system button doesn't
    // appear, so callers check the pointer before using it. The echo reply and OTA mode are set
    // before the app connects, so that the first exchange already sees them.
    static FirmwareUpdateSection* openSection(SoloTrainerApp& app, const QString& version)
    {
        app.target.setEchoReply(trainingEcho(version));
        app.target.setOtaMode();
        solo::HomeScreen* screen = app.startConnectedPractice();
        // The order matters: the null test shields the dereference in the wait, and the button is
        // clicked only once the device info carries the requested version. Otherwise the section
        // could open with no version to compare.
        if (screen == nullptr
            || !waitUntil([&] {
                   const auto info = screen->controller().connection()->deviceInfo();
                   return info && info->version == std::optional<QString>(version);
               })
            || !app.clickWhenShown(QStringLiteral("systemButton"))) {
            return nullptr;
        }
        FirmwareUpdateSection* section = nullptr;
        waitUntil([&] {
            section = app.shown().findChild<FirmwareUpdateSection*>(QStringLiteral("firmwareUpdateSection"));
            return section != nullptr && section->isVisible();
        });
        return section;
    }

    // Several labels may share a name, so the first visible one wins. An empty result means either
    // that no such label is visible or that its text is empty; the tests use it as "not on
    // screen".
    static QString shown(QWidget* root, const QString& name)
    {
        for (QLabel* label : root->findChildren<QLabel*>(name)) {
            if (label->isVisible()) {
                return label->text();
            }
        }
        return {};
    }

private Q_SLOTS:
    void init() { shell::attemptGuard() = shell::AttemptGuard(); }
    // Qt Test runs this after each test, also after a failed check, when the test's local app has
    // already been destroyed.
    void cleanup()
    {
        forgetStoredSessions();
        test::endSoloTrainerApp();
    }

    void theSampleImageReachesTheTargetWhole()
    {
        SoloTrainerApp app;
        FirmwareUpdateSection* section = openSection(app, QStringLiteral("2.4.0"));
        QVERIFY(section != nullptr);
        QCOMPARE(shown(section, QStringLiteral("firmwareOffer")), QStringLiteral("Update available: v2.5.1"));
        QVERIFY(!shown(section, QStringLiteral("firmwareReleaseNotes")).isEmpty());
        // Drops the lines received while connecting, so the later look at the first OTA line
        // concerns this update alone.
        app.target.clearReceived();
        LogCapture log;
        // The section redraws on every status change before this observer runs.
        auto ota = tarvex::test::registry().lookup<target::firmware::OtaService>();
        // These flags latch, because the labels they watch change as the transfer goes on and
        // can't be read back at the end.
        bool sawChunk17 = false;
        bool sawElapsed = false;
        connect(ota.get(), &target::firmware::OtaService::statusChanged, section, [&] {
            sawChunk17 = sawChunk17 || shown(section, QStringLiteral("firmwareChunk")) == QStringLiteral("Chunk 17 of 80");
            // The prefix accepts "Elapsed: 00:07" but not "Elapsed: 00:12", so at least one status
            // change must show an early time.
            sawElapsed = sawElapsed || shown(section, QStringLiteral("firmwareElapsed")).startsWith(QStringLiteral("Elapsed: 00:0"));
        });
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareUpdateButton")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareConfirmConfirm")));
        QVERIFY(waitUntil([&] { return shown(section, QStringLiteral("firmwareResult")).contains(QStringLiteral("Update Complete!")); }, 30000));

        QVERIFY(sawChunk17);
        QVERIFY(sawElapsed);
        // The update's own lines; the settings the screen sent on connecting may interleave with its start.
        const QStringList lines = app.target.receivedLines().filter(QStringLiteral("{\"OTA_"));
        QCOMPARE(lines.first(), QStringLiteral(R"({"OTA_ABORT":1})"));
        const std::optional<target::firmware::FirmwareManifest> manifest = target::firmware::readManifestAsset();
        QVERIFY(manifest.has_value());
        // The abort comes first and the start second; size and checksum come from the manifest, so
        // new sample assets need no edit here, but a new version does.
        QCOMPARE(lines[1], QStringLiteral(R"({"OTA_START":1,"SIZE":%1,"CHECKSUM":"%2","VERSION":"2.5.1"})")
                               .arg(manifest->size)
                               .arg(manifest->checksum));
        QCOMPARE(app.target.otaImage(), *target::firmware::loadFirmwareFile(manifest->filename));
        // Chunks are numbered from zero, so the last of 80 is 79. Together with the count below,
        // this shows that an undisturbed transfer sends no chunk twice.
        QCOMPARE(app.target.otaLastChunk(), 79);
        QCOMPARE(lines.filter(QStringLiteral("OTA_CHUNK")).size(), 80);
        QVERIFY(log.contains(QStringLiteral("[OtaService] OTA update completed successfully!")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareDismiss")));
        QVERIFY(waitUntil([&] { return !shown(section, QStringLiteral("firmwareLine")).isEmpty(); }));
    }

    void theProgressSaysWhenTheTargetIsAwayAndTheUpdateGoesOnAfter()
    {
        SoloTrainerApp app;
        FirmwareUpdateSection* section = openSection(app, QStringLiteral("2.4.0"));
        QVERIFY(section != nullptr);
        auto ota = tarvex::test::registry().lookup<target::firmware::OtaService>();
        bool away = false;
        connect(ota.get(), &target::firmware::OtaService::statusChanged, section, [&] {
            // The flag makes the cut happen once, even if the status changes again while the count
            // is still 40.
            if (!away && ota->status().chunksDone == 40) {
                away = true;
                // Busy or rebooting: it takes each connection and drops it at once.
                app.target.closeEachConnection();
                // Dropping the current client comes after the refusal is switched on; the other
                // way round, a quick reconnect could be accepted and the outage missed.
                app.target.closeClient();
            }
        });
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareUpdateButton")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareConfirmConfirm")));
        QVERIFY(waitUntil([&] { return away; }, 30000));
        QVERIFY(waitUntil([&] {
            return shown(section, QStringLiteral("firmwareLinkState"))
                == QStringLiteral("Link to the target lost \u2014 retrying...");
        }));
        const QString chunk = shown(section, QStringLiteral("firmwareChunk"));
        const QString elapsed = shown(section, QStringLiteral("firmwareElapsed"));
        QCOMPARE(chunk, QStringLiteral("Chunk 40 of 80"));
        QCOMPARE(shown(section, QStringLiteral("firmwarePhase")), QStringLiteral("Transferring firmware..."));
        // While the target is away the figures stand still: nothing was acknowledged meanwhile.
        test::spinFor(2500);
        QCOMPARE(shown(section, QStringLiteral("firmwareChunk")), chunk);
        QCOMPARE(shown(section, QStringLiteral("firmwareElapsed")), elapsed);
        QCOMPARE(shown(section, QStringLiteral("firmwareLinkState")),
            QStringLiteral("Link to the target lost \u2014 retrying..."));

        app.target.closeEachConnection(false);
        // An empty link message alone would only prove the reconnection; the chunk text must also
        // have moved on from "Chunk 40 of 80".
        QVERIFY(waitUntil(
            [&] {
                return shown(section, QStringLiteral("firmwareLinkState")).isEmpty()
                    && shown(section, QStringLiteral("firmwareChunk")) != chunk;
            },
            30000));
        QVERIFY(waitUntil(
            [&] {
                return shown(section, QStringLiteral("firmwareResult"))
                    .contains(QStringLiteral("Update Complete!"));
            },
            60000));
        const std::optional<target::firmware::FirmwareManifest> manifest
            = target::firmware::readManifestAsset();
        QVERIFY(manifest.has_value());
        // The whole image is compared, so a chunk lost or misplaced around the break would show
        // here. The number of chunk lines is left unchecked, unlike in the undisturbed transfer.
        QCOMPARE(app.target.otaImage(), *target::firmware::loadFirmwareFile(manifest->filename));
        QVERIFY(pressShown(app.shown(), QStringLiteral("firmwareDismiss")));
    }

    void anUpToDateTargetIsOfferedNothing()
    {
        SoloTrainerApp app;
        FirmwareUpdateSection* section = openSection(app, QStringLiteral("2.5.1"));
        QVERIFY(section != nullptr);
        // Waiting for this label first gives the missing offer below its meaning: before the check
        // has finished, the offer could be absent simply because nothing was drawn yet.
        QVERIFY(waitUntil([&] { return !shown(section, QStringLiteral("firmwareUpToDate")).isEmpty(); }));
        QVERIFY(shown(section, QStringLiteral("firmwareOffer")).isEmpty());
        QCOMPARE(shown(section, QStringLiteral("firmwareLine")), QStringLiteral("Tarvex V2.5.1"));
        // The chip and the check are the kit's painted signs, no characters.
        for (const QString& name :
            { QStringLiteral("firmwareLineSign"), QStringLiteral("firmwareUpToDateSign") }) {
            // A label with a null pixmap would still count as visible, hence the separate pixmap
            // test; the name is printed to tell which sign failed.
            const auto* sign = section->findChild<QLabel*>(name);
            QVERIFY2(sign != nullptr && sign->isVisible() && !sign->pixmap().isNull(), qPrintable(name));
        }
        // Scans the section's shown text for picture characters and, on failure, prints those
        // found, separated by bars.
        const QStringList pictures = test::shownPictureCharacters(*section);
        QVERIFY2(pictures.isEmpty(), qPrintable(pictures.join(QLatin1Char('|'))));
    }
};

TARVEX_TEST_MAIN(TstFirmwareUpdateFromStart)
} // namespace tst_firmware_update_from_start
#include "tst_firmware_update_from_start.moc"
