/*
 * Drives a firmware update from the dashboard against fake targets, from choosing the image to
 * closing the page in mid-batch. One long test carries its state along: image files are refused
 * until one has a matching manifest, the selection is cut down to one lane, and a first batch runs
 * to its end. A second batch is then started and the page closed under it. The captured log shows
 * the controller pausing and resuming, and the fakes record what reached each target, so the steps
 * depend on their order.
 */
#include "practice_range_dashboard.h"

#include "range/controller/controller_seams.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/firmware/range_ota_batch.h"
#include "range/firmware/ui/range_firmware_update_screen.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "shell/service_locator.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "target/firmware/firmware_assets.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_firmware_update_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

using test::laneTarget;

namespace
{

// Goes through the app bar's own control; "ota" is the name the same action has in the More menu,
// where it sits when the bar has no room for it.
bool openFirmwareUpdate(range::RangeDashboardScreen* dashboard)
{
    return test::pressAppBarControl(dashboard, range::AppBarControl::firmwareUpdate, "ota");
}

} // namespace

class TstRangeFirmwareUpdateFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ends the run after the test, also when a failed check has left it early with a batch under
    // way.
    void cleanup() { test::PracticeRangeRun::end(); }

    void theDashboardsFirmwareUpdateCarriesTheImageToTheChosenLaneWhileTheControllerIsPaused()
    {
        // Declared before the run, so it captures from the start and is destroyed after it.
        test::LogCapture log;
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        auto* nav = shell::Navigator::of(dashboard);
        QVERIFY(nav != nullptr);
        QVERIFY(openFirmwareUpdate(dashboard));
        range::firmware::RangeFirmwareUpdateScreen* screen = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (screen = qobject_cast<range::firmware::RangeFirmwareUpdateScreen*>(nav->top())) != nullptr; }));
        // A lane whose target is of the training line, which this screen cannot update, shows the
        // kit's red no-entry sign where an update's chip stands; its own chip is back with its target.
        {
            // The block borrows lane 8 and must hand it back as it was, because all eight lanes
            // are counted and selected further down.
            range::LaneManager& lanes = range::runningControllerService()->lanes();
            const target::DeviceInfoPtr before = lanes.getLane(8)->deviceInfo;
            QVERIFY(before != nullptr);
            // A copy is changed, so that the original info stays whole and can be given back at
            // the end of the block.
            auto training = std::make_shared<target::DeviceInfo>(*before);
            training->mac.reset();
            training->motorSpeed = 50.0;
            // Replaces only the device info through the lane manager, the way a real change
            // arrives, so the screen has to follow by itself. The info is captured by value and
            // held by the inner lambda for as long as the update needs it.
            const auto give = [&lanes](target::DeviceInfoPtr info) {
                lanes.updateLane(8, [info](const range::LaneState& state) {
                    range::LaneChanges changes;
                    changes.deviceInfo = info;
                    return state.with(changes);
                });
            };
            // Several labels may carry this name while rows are being laid out anew; the one not
            // hidden within the screen is the current one. It is asked for again on each use, so
            // no pointer outlives a rebuild.
            const auto chip = [&]() -> QLabel* {
                for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("rangeOtaChip_8"))) {
                    if (label->isVisibleTo(screen)) {
                        return label;
                    }
                }
                return nullptr;
            };
            give(training);
            // The "sign" property tells an icon from a text chip: it is valid on the icon and not
            // set on the text. The row changes some time after the lane, hence the wait.
            QVERIFY(test::waitUntil([&] { return chip() != nullptr && chip()->property("sign").isValid(); }));
            QCOMPARE(chip()->property("sign").toInt(), int(shell::KitIcon::error));
            QVERIFY(chip()->text().isEmpty());
            // The icon is drawn again with the same ink and size and compared pixel by pixel. Both
            // sides are converted to one format first, because QImage counts images of different
            // formats as unequal.
            QCOMPARE(chip()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                shell::kitIcon(shell::KitIcon::error,
                    shell::readableInkOn(QColor(0xF8, 0x71, 0x71), shell::palette::background), 18)
                    .pixmap(18, 18)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(test::shownPictureCharacters(*screen).isEmpty(),
                qPrintable(test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
            // Undoes the change and waits until the text chip is back, so the later steps start
            // from eight lanes that can be updated.
            give(before);
            QVERIFY(
                test::waitUntil([&] { return chip() != nullptr && !chip()->property("sign").isValid(); }));
        }
        auto* source = screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageSource"));
        QVERIFY(source->text().startsWith(QStringLiteral("Bundled in app \u2014 ")));
        auto* start = screen->findChild<QPushButton*>(QStringLiteral("rangeOtaStart"));
        QCOMPARE(start->text(), QStringLiteral("SELECT TARGETS TO UPDATE"));
        // With nothing selected the button says what is missing and cannot be pressed.
        QVERIFY(!start->isEnabled());

        // A picked file without a manifest beside it is refused and the built-in image stays.
        const QString loose = run.home.path() + QStringLiteral("/loose_v9.9.9.bin");
        {
            // The inner block closes the file, so its bytes are on disk before the screen reads
            // it.
            QFile file(loose);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(5000, 'x'));
        }
        screen->takeFirmwareFile(loose);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaNotice"))->text(),
            QStringLiteral("No manifest beside this file \u2014 not flashing"));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageSource"))->text().startsWith(QStringLiteral("Bundled")));

        // One whose manifest names another digest is refused with the check's reason.
        const QString picked = run.home.path() + QStringLiteral("/tarvex_v9.9.9.bin");
        const QByteArray pickedBytes(5000, 'y');
        // The manifest stands beside the image under its full name plus ".json". Truncate lets the
        // second call replace the first manifest whole.
        auto writeManifest = [&](const QByteArray& checksum) {
            QFile file(picked + QStringLiteral(".json"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Name, size and version fit the file, so the checksum alone decides. The version
            // number packs the parts in pairs of digits: 9.9.9 gives 9 * 10000 + 9 * 100 + 9 =
            // 90909.
            file.write(QByteArrayLiteral("{\"version\":90909,\"versionString\":\"9.9.9\",\"filename\":\"tarvex_v9.9.9.bin\","
                                         "\"size\":5000,\"checksum\":\"") + checksum + QByteArrayLiteral("\"}"));
        };
        {
            QFile file(picked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pickedBytes);
        }
        writeManifest(QByteArray(32, '0'));
        screen->takeFirmwareFile(picked);
        // The expected digest is worked out from the bytes here, as 32 lower-case hex digits, and
        // the notice must show it beside the manifest's.
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(pickedBytes, QCryptographicHash::Md5).toHex());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaNotice"))->text(),
            QStringLiteral("checksum mismatch: manifest %1, actual %2").arg(QString(32, QLatin1Char('0')), digest));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageSource"))->text().startsWith(QStringLiteral("Bundled")));
        // With its own manifest the file is taken, under the version its name gives.
        writeManifest(digest.toLatin1());
        // The same path is offered again: the earlier refusal must not stick to the file once its
        // manifest is right.
        screen->takeFirmwareFile(picked);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageSource"))->text(), QStringLiteral("From file \u2014 5 KB"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageVersion"))->text(), QStringLiteral("Firmware V9.9.9"));
        // Every lane's V2.5.1 is now behind the image.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rangeOtaSelectOutdated")), Qt::LeftButton);
        // 2.5.1 counts as 20501, below the image's 90909, so all eight lanes are outdated and
        // selected.
        QCOMPARE(screen->selection().size(), 8);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaChip_1"))->text(), QStringLiteral("Update available"));
        // The status stands in a chip outlined in amber, apart from the row's text.
        {
            QLabel* chip = nullptr;
            QVERIFY(test::waitUntil([&] {
                chip = screen->findChild<QLabel*>(QStringLiteral("rangeOtaChip_1"));
                return chip != nullptr && chip->isVisible() && chip->width() > 0;
            }));
            // The outline is read from the drawn chip, at its left edge and half its height, away
            // from the corners where the line may bend or be blended.
            const QImage drawn = chip->grab().toImage();
            QCOMPARE(drawn.pixelColor(0, drawn.height() / 2), QColor(0xFB, 0xBF, 0x24));
        }
        // Back to the V2.5.1 bytes, as a picked file with its manifest, for the run.
        const QByteArray bundled = *target::firmware::loadBundledFirmware();
        const QString copy = run.home.path() + QStringLiteral("/tarvex_v2.5.1.bin");
        {
            // Both files close at the end of this block. Taking the image inside it could read
            // bytes that are still in a write buffer.
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bundled);
            QFile manifest(copy + QStringLiteral(".json"));
            QVERIFY(manifest.open(QIODevice::WriteOnly));
            // Size and checksum come from the bytes themselves, so this manifest stays right when
            // the bundled image changes.
            manifest.write(QByteArrayLiteral("{\"version\":20501,\"versionString\":\"2.5.1\",\"filename\":\"tarvex_v2.5.1.bin\",\"size\":")
                + QByteArray::number(bundled.size()) + QByteArrayLiteral(",\"checksum\":\"")
                + QCryptographicHash::hash(bundled, QCryptographicHash::Md5).toHex() + QByteArrayLiteral("\"}"));
        }
        screen->takeFirmwareFile(copy);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaImageVersion"))->text(), QStringLiteral("Firmware V2.5.1"));

        // Select all is needed here because the lanes already run 2.5.1 and none is behind this
        // image.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rangeOtaSelectAll")), Qt::LeftButton);
        QCOMPARE(screen->selection().size(), 8);
        const QStringList all = screen->selection();
        auto fakeAt = [&](const QString& address) -> test::FakeTarget* {
            for (test::FakeTarget& target : run.fakes->targets) {
                if (address.startsWith(target.host() + QLatin1Char(':'))) {
                    return &target;
                }
            }
            return nullptr;
        };
        // The first of these two lanes takes the update; the other must stay untouched in the
        // first batch and is the one updated in the second.
        test::FakeTarget* updated = fakeAt(all.at(1));
        test::FakeTarget* other = fakeAt(all.at(2));
        QVERIFY2(updated != nullptr && other != nullptr, qPrintable(all.join(QLatin1Char(','))));
        // The fake is switched before the batch begins, so it is ready when the first update
        // message arrives.
        updated->setOtaMode();
        // Only the second lane stays chosen.
        for (const QString& address : all) {
            // Each toggle drops one of the other seven lanes, and 8 - 7 = 1 is the count the
            // button shows next.
            if (address != all.at(1)) {
                screen->toggleTargetSelection(address);
            }
        }
        // Looked up again, since the view may have been laid out anew after the pointer was first
        // taken.
        start = screen->findChild<QPushButton*>(QStringLiteral("rangeOtaStart"));
        QCOMPARE(start->text(), QStringLiteral("UPDATE 1 TARGET"));
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QWidget* confirm = nullptr;
        // The question is searched for from the window, because it lies on an overlay there and
        // not inside the screen.
        QVERIFY(test::waitUntil([&] { return (confirm = screen->window()->findChild<QWidget*>(QStringLiteral("rangeOtaConfirm"))) != nullptr; }));
        QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("rangeOtaConfirmTitle"))->text(), QStringLiteral("Update 1 target?"));
        // The question's title stands at the heading size over its body.
        QVERIFY(
            QFontInfo(confirm->findChild<QLabel*>(QStringLiteral("rangeOtaConfirmTitle"))->font()).pixelSize()
            > QFontInfo(confirm->findChild<QLabel*>(QStringLiteral("rangeOtaConfirmBody"))->font())
                  .pixelSize());
        // Both figures follow from the count: one target at about 6 minutes gives 6:00 in all.
        QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("rangeOtaConfirmBody"))->text(),
            QStringLiteral("This takes about 6:00 \u2014 roughly 6 minutes each, one target at a time."));
        // Each point of the question leads with the kit's check in the dialog's text colour.
        {
            const QList<QLabel*> points
                = confirm->findChildren<QLabel*>(QStringLiteral("rangeOtaConfirmPoint"));
            const QList<QLabel*> ticks
                = confirm->findChildren<QLabel*>(QStringLiteral("rangeOtaConfirmPointSign"));
            // As many signs as points, so no point is left without its check.
            QCOMPARE(points.size(), 3);
            QCOMPARE(ticks.size(), 3);
            QCOMPARE(points.first()->text(), QStringLiteral("Keep all targets powered on"));
            for (QLabel* tick : ticks) {
                QCOMPARE(tick->property("sign").toInt(), int(shell::KitIcon::check));
                QCOMPARE(tick->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                    shell::kitIcon(shell::KitIcon::check, shell::appDialogColours::onSurface, 16)
                        .pixmap(16, 16)
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32));
            }
            QVERIFY2(test::shownPictureCharacters(*confirm).isEmpty(),
                qPrintable(test::shownPictureCharacters(*confirm).join(QLatin1Char('|'))));
        }
        // The question stands on the window's dimming backdrop, its text on its own surface.
        shell::ModalOverlay* backdrop = nullptr;
        // Climbs from the question through its parents and stops at the first overlay, or with
        // null when there is none.
        for (QWidget* up = confirm->parentWidget(); up != nullptr && backdrop == nullptr; up = up->parentWidget()) {
            backdrop = qobject_cast<shell::ModalOverlay*>(up);
        }
        QVERIFY(backdrop != nullptr);
        QVERIFY(backdrop->surface()->isAncestorOf(confirm));
        // The backdrop must cover the whole window, so that nothing beside the question can be
        // clicked.
        QCOMPARE(backdrop->geometry(), screen->window()->rect());
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("rangeOtaConfirmStart")), Qt::LeftButton);

        auto ota = tarvex::test::registry().lookup<range::OtaService>();
        // Waited for first, since the confirming click returns before the batch has begun; the log
        // is read once it is running.
        QVERIFY(test::waitUntil([&] { return ota->isUpdating(); }));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Paused for OTA")));
        // While it runs, the warning stands as a banner on its own amber face, not as a plain line.
        QLabel* warning = nullptr;
        QVERIFY(test::waitUntil([&] {
            warning = screen->findChild<QLabel*>(QStringLiteral("rangeOtaWarning"));
            return warning != nullptr && warning->isVisible() && warning->width() > 0;
        }));
        // One pixel at half height, 4 pixels in from the left, lies past the edge and is taken as
        // the banner's face.
        QCOMPARE(warning->grab(QRect(4, warning->height() / 2, 1, 1)).toImage().pixelColor(0, 0),
            QColor(0x36, 0x2D, 0x14));
        // The headline changes only when the batch is through, and a whole image has to be carried
        // over first, hence the limit of a minute.
        QVERIFY(test::waitUntil([&] {
            auto* headline = screen->findChild<QLabel*>(QStringLiteral("rangeOtaHeadline"));
            return headline != nullptr && headline->text() == QStringLiteral("Finished \u2014 1 updated");
        }, 60000));
        QVERIFY(!ota->isUpdating());
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Resumed after OTA")));
        // The target must hold exactly the bytes sent; a length or a status text would not show a
        // lost or repeated block.
        QCOMPARE(updated->otaImage(), *target::firmware::loadBundledFirmware());
        // No abort has reached the other lane so far, which makes the abort counted in the second
        // batch a sign of that batch alone.
        QCOMPARE(other->countReceived(QStringLiteral("{\"OTA_ABORT\":1}")), 0);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("rangeOtaCard_0"))->text().endsWith(QStringLiteral("Complete")), true);
        // Done leads back to the selection, where the start button exists again; the second batch
        // begins from there.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rangeOtaDone")), Qt::LeftButton);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("rangeOtaStart")) != nullptr);

        // Closing the page in the middle of a batch leaves the controller resumed.
        other->setOtaMode();
        // A target that stalls keeps the batch from finishing, so the page can be closed while it
        // is still under way.
        other->stallOta();
        screen->toggleTargetSelection(all.at(1));
        screen->toggleTargetSelection(all.at(2));
        screen->startRangeFirmwareUpdate();
        QVERIFY(test::waitUntil([&] { return (confirm = screen->window()->findChild<QWidget*>(QStringLiteral("rangeOtaConfirm"))) != nullptr; }));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("rangeOtaConfirmStart")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return ota->isUpdating(); }));
        // An abort message received by this lane proves that the batch has reached it, so the page
        // is not closed before the work has begun.
        QVERIFY(test::waitUntil([&] { return other->countReceived(QStringLiteral("{\"OTA_ABORT\":1}")) >= 1; }, 10000));
        // The screen is about to be deleted. A QPointer turns null by itself then, while the plain
        // pointer would be left dangling.
        QPointer<QWidget> page(screen);
        nav->pop();
        // The running application's loop deletes the page; here the deferred delete is delivered.
        QVERIFY(test::waitUntil([&] {
            // Deferred deletes are held back while events are processed from a nested level
            // without a running main loop. Asking for this event type by name delivers them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        }));
        // The service belongs to the registry and outlives the page, so it can still be asked here
        // whether the batch has ended.
        QVERIFY(test::waitUntil([&] { return !ota->isUpdating(); }, 30000));
        // Counted, not just looked for: the first batch has already logged this line once, so the
        // second entry shows that closing the page resumed the controller too, and did so once.
        QCOMPARE(log.count(QStringLiteral("[ControllerService] Resumed after OTA")), 2);
    }
};

TARVEX_TEST_MAIN(TstRangeFirmwareUpdateFromStart)
} // namespace tst_range_firmware_update_from_start
#include "tst_range_firmware_update_from_start.moc"
