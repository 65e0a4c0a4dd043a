/*
 * Drives the dialog that moves a lane from one target to another, against fake targets that answer
 * on loopback addresses. SwapRig builds the scan, the controller and a window; a test then fills
 * lane 3 with laneThreeWithShots, calls open, and either picks the spare target with
 * chooseNewTarget and waits for the swap to come to rest, or cancels. The lane must hold its
 * target before open, because the dialog is handed pointers to the rig's controller, lanes and
 * scan. Results are read from the dialog's labels and icons by object name, from the commands the
 * old target received and from the lane's state.
 */
#include "range/controller/tests/controller_fixture.h"
#include "range/lane_tools/ui/replace_machine_dialog.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection/tests/loopback_scan.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::target::test::LoopbackScan;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

// The points run (0, 0), (1, -1), (2, -2) and so on, so no two shots in a list are equal although
// all score 9 and 9.5.
QList<training::Shot> swapShots(int count)
{
    QList<training::Shot> shots;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.x = i;
        shot.y = -i;
        shot.score = 9;
        shot.decimalScore = 9.5;
        shots.append(shot);
    }
    return shots;
}

// Lane 3 on a target at 127.0.0.11 with 10 match and 5 sighting shots; a spare target on 127.0.0.12,
// both found by a loopback scan.
struct SwapRig {
    // Members are destroyed in reverse order, so the scan and its targets outlive the fixture
    // built from them.
    LoopbackScan scanHome;
    // Both pointers are borrowed from scanHome, whose addTarget returns references; the rig never
    // deletes them.
    FakeTarget* oldTarget = nullptr;
    FakeTarget* newTarget = nullptr;
    std::unique_ptr<range::test::ControllerFixture> fixture;
    // Declared after the fixture, so the window and the dialog inside it are gone before the
    // controller and lanes that the dialog points to.
    QWidget window;
    // Null until open, and null again by itself once the dialog is deleted; the helpers below test
    // it before they use it.
    QPointer<ReplaceMachineDialog> dialog;
    QPointer<shell::ModalOverlay> overlay;
    // Counted up by restoreAnswer through a pointer, so the rig has to outlive a running restore.
    int restoreCalls = 0;

    // With otherLink, lane 3's target reports that Wi-Fi address too and answers there as well.
    explicit SwapRig(
        FakeTarget::LockMode newLock = FakeTarget::LockMode::grant, const QString& otherLink = {})
    {
        oldTarget = &scanHome.addTarget(QStringLiteral("127.0.0.11"), QStringLiteral("Lane 03"));
        oldTarget->setLockMode(FakeTarget::LockMode::grant);
        if (!otherLink.isEmpty()) {
            // Both addresses get the same reply, so the scan hears one device twice: same name,
            // and the same Wi-Fi address reported from either link.
            Json echo = FakeTarget::defaultEchoReply();
            echo["NAME"] = "Lane 03";
            echo["STA_IP"] = otherLink.toStdString();
            echo["STA_CONNECTED"] = 1;
            oldTarget->setEchoReply(echo);
            scanHome.addTarget(otherLink, QStringLiteral("Lane 03")).setEchoReply(echo);
        }
        newTarget = &scanHome.addTarget(QStringLiteral("127.0.0.12"), QStringLiteral("Lane 12"));
        newTarget->setLockMode(newLock);
        // The spare answers under its own name and a MAC made for 12, so that it is not taken for
        // the target of lane 3.
        newTarget->setIdentity(QStringLiteral("Lane 12"), range::test::laneMacFor(12));
        // Comes after the last addTarget and before the fixture, which takes scanHome as its scan
        // source.
        scanHome.make();
        fixture
            = std::make_unique<range::test::ControllerFixture>(range::test::fastControllerTiming(), scanHome);
        window.resize(1024, 768);
        window.show();
    }

    // Registers the old target on lane 3, gives the lane a shooter and a match, then puts in the
    // shots. False means that the registration failed and the lane was left unconfigured, so
    // callers check the answer before they open the dialog.
    bool laneThreeWithShots()
    {
        if (!fixture->registerTarget(*oldTarget, std::nullopt, 3)) {
            return false;
        }
        fixture->lanes.configureLane(3, range::test::laneShooter(3), training::EventType::airRifle10m,
            SessionType::match60, RuleSet::issf, false);
        // 10 match and 5 sighting shots make the 15 that the dialog's texts speak of.
        fixture->lanes.restoreLaneState(3, swapShots(10), swapShots(5));
        return true;
    }

    // Without an argument the restore function stays empty, as in the practice tests; the
    // competition test passes a coroutine that takes the lane number. The controller, lanes and
    // scan go in as raw pointers and stay owned by the rig.
    void open(std::function<QCoro::Task<bool>(int)> restore = {})
    {
        HardwareSwapInputs inputs;
        inputs.controller = fixture->controller.get();
        inputs.lanes = &fixture->lanes;
        inputs.scan = scanHome.scan.get();
        inputs.restoreShots = std::move(restore);
        inputs.lane = 3;
        overlay = ReplaceMachineDialog::open(&window, std::move(inputs));
        // open returns the overlay and not the dialog, so the dialog is looked up in the window.
        // findChild gives back a single match, so a rig should open one dialog in its life.
        dialog = window.findChild<ReplaceMachineDialog*>();
    }

    // A missing label yields a text that names it, such as <no replaceShotCount>, so a failed
    // comparison tells which label was absent instead of showing an empty string.
    QString text(const char* name) const
    {
        auto* label = dialog ? dialog->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }

    // The label shows the kit's sign in that colour, drawn at its own size.
    bool showsSign(const char* name, shell::KitIcon sign, const QColor& colour) const
    {
        auto* label = dialog ? dialog->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        if (label == nullptr || label->pixmap().isNull()) {
            return false;
        }
        // The expected sign is drawn afresh at the label's own pixel width and compared pixel by
        // pixel. Both pictures are first brought to one format, since QImage's comparison also
        // looks at the format and the same picture stored in two ways would count as different.
        const int side = label->pixmap().width();
        return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
            == shell::kitIcon(sign, colour, side)
                   .pixmap(side, side)
                   .toImage()
                   .convertToFormat(QImage::Format_ARGB32);
    }

    // Returns the first match whether it is visible or not. Once the list has been redrawn that
    // may be an old row, so use shownButton when the state or look of a row matters.
    QPushButton* button(const QString& name) const
    {
        return dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
    }

    // The one on show: a redrawn list's old rows linger, hidden, until their deletion.
    QPushButton* shownButton(const QString& name) const
    {
        const QList<QPushButton*> found
            = dialog ? dialog->findChildren<QPushButton*>(name) : QList<QPushButton*>();
        for (QPushButton* each : found) {
            if (each->isVisible()) {
                return each;
            }
        }
        return nullptr;
    }

    // A row appears only after the scan has heard the spare, so it is awaited for up to five
    // seconds; its object name is the prefix plus the target's key. True means just that the swap
    // was started, and callers follow with waitForStep to learn how it ended.
    bool chooseNewTarget()
    {
        const QString key = range::test::ControllerFixture::keyOf(*newTarget);
        if (!waitUntil([&] { return button(QStringLiteral("replaceTarget_") + key) != nullptr; }, 5000)) {
            return false;
        }
        QTest::mouseClick(button(QStringLiteral("replaceTarget_") + key), Qt::LeftButton);
        // A mouse click on a disabled button does nothing, so without this check the mistake would
        // show up only later, as a step that never comes.
        if (!button(QStringLiteral("replaceSwap"))->isEnabled()) {
            return false;
        }
        QTest::mouseClick(button(QStringLiteral("replaceSwap")), Qt::LeftButton);
        return true;
    }

    // The dialog pointer is tested at each poll, since the dialog may be deleted while events run;
    // the wait then ends in false and not in a crash. The step must still be current when it is
    // polled, so this suits steps at which the swap rests, such as complete and failed.
    bool waitForStep(SwapStep step, int ms = 8000)
    {
        return waitUntil([&] { return dialog && dialog->swap().step() == step; }, ms);
    }
};

// The arguments are copied into the coroutine's frame, but calls is copied only as a pointer, so
// the counter must live until the task ends.
QCoro::Task<bool> restoreAnswer(bool answer, int* calls)
{
    ++*calls;
    co_return answer;
}

} // namespace

// Each test builds a SwapRig of its own, so no target, lane or window passes from one test to the
// next.
class tst_ReplaceMachineDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A swap outside a competition: no restore function is passed, and all 15 shots must still be
    // in the lane when it has moved.
    void practiceSwapMovesTheLaneAndKeepsItsShots()
    {
        SwapRig rig;
        QVERIFY(rig.laneThreeWithShots());
        rig.open();
        QVERIFY(rig.dialog);
        // The title's coloured sign is the kit's, beside the title's plain words (no tags, no
        // picture characters); the current target carries the Wi-Fi sign.
        QCOMPARE(rig.text("replaceMachineTitle"), QStringLiteral("Replace Machine \u2014 Lane 03"));
        QVERIFY(rig.showsSign("replaceMachineSign", shell::KitIcon::compareArrows, QColor(0xF0, 0x88, 0x3E)));
        QVERIFY(
            rig.showsSign("replaceCurrentSign", shell::KitIcon::wifi, shell::appDialogColours::onSurface));
        QCOMPARE(rig.text("replaceShotCount"), QStringLiteral("15 shots recorded"));
        QCOMPARE(rig.text("replaceShooter"), QStringLiteral("Shooter: Shooter 3"));
        QVERIFY(rig.text("replaceCurrentTarget")
                    .endsWith(
                        QStringLiteral("Current: ") + range::test::ControllerFixture::keyOf(*rig.oldTarget)));
        // The target lane 3 holds is never offered.
        QVERIFY(waitUntil([&] { return rig.dialog->swap().availableTargets().size() == 1; }));
        QCOMPARE(rig.dialog->swap().availableTargets().first().ip, QStringLiteral("127.0.0.12"));
        QVERIFY(rig.chooseNewTarget());
        QVERIFY(rig.waitForStep(SwapStep::complete));
        QCOMPARE(rig.text("replaceCompleteText"),
            QStringLiteral("New machine connected to Lane 3.\nAll 15 shots preserved in the app."));
        QVERIFY(rig.showsSign("replaceMachineSign", shell::KitIcon::checkCircle, QColor(0x3F, 0xB9, 0x50)));
        QVERIFY(rig.showsSign("replaceCompleteIcon", shell::KitIcon::checkCircle, QColor(0x3F, 0xB9, 0x50)));
        QVERIFY(!rig.oldTarget->receivedCommands(QStringLiteral("CTRL_UNLOCK")).isEmpty());
        const LaneState* lane = rig.fixture->lanes.lanePointer(3);
        QVERIFY(lane && lane->connected);
        QCOMPARE(lane->targetIp, std::optional(range::test::ControllerFixture::keyOf(*rig.newTarget)));
        QCOMPARE(lane->matchShots.size() + lane->sightingShots.size(), std::size_t(15));
        QTest::mouseClick(rig.button(QStringLiteral("replaceDone")), Qt::LeftButton);
        // The overlay is a guarded pointer, so null counts as closed; a finished one that still
        // awaits its deletion is accepted too.
        QVERIFY(waitUntil([&] { return !rig.overlay || rig.overlay->isFinished(); }));
    }

    // The target in use on the lane answers the scan on its other link too: that is no replacement.
    void theLaneTargetsOtherLinkIsNotOffered()
    {
        const QString otherLink = QStringLiteral("127.0.0.13");
        SwapRig rig(FakeTarget::LockMode::grant, otherLink);
        QVERIFY(rig.laneThreeWithShots());
        rig.open();
        QVERIFY(rig.dialog);
        // Asks the scan itself whether the other link has answered. Without it the dialog's list
        // could hold one entry merely because that link had not been heard yet, and the test would
        // pass without proving that the link is filtered out.
        const auto heard = [&] {
            const QList<target::DiscoveredDevice> devices = rig.scanHome.scan->devices();
            return std::any_of(devices.begin(), devices.end(),
                [&](const target::DiscoveredDevice& device) { return device.ip == otherLink; });
        };
        QVERIFY(waitUntil([&] { return heard() && !rig.dialog->swap().availableTargets().isEmpty(); }));
        const QList<target::DiscoveredDevice> offered = rig.dialog->swap().availableTargets();
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().ip, QStringLiteral("127.0.0.12"));
    }

    void aNewTargetThatRefusesTheLockShowsWhy()
    {
        // Only the spare refuses. The old target still grants, and the checks further down show
        // that it had already been released when the refusal came.
        SwapRig rig(FakeTarget::LockMode::refuse);
        QVERIFY(rig.laneThreeWithShots());
        rig.open();
        QVERIFY(rig.chooseNewTarget());
        QVERIFY(rig.waitForStep(SwapStep::failed));
        QVERIFY(rig.text("replaceFailedText")
                    .startsWith(QStringLiteral("Target still locked by the previous session.")));
        QCOMPARE(rig.text("replaceSafeText"),
            QStringLiteral("Your shots are safe in the app. You can try again."));
        QVERIFY(rig.showsSign("replaceMachineSign", shell::KitIcon::error, QColor(0xF8, 0x51, 0x49)));
        QVERIFY(rig.showsSign("replaceFailedIcon", shell::KitIcon::error, QColor(0xF8, 0x51, 0x49)));
        // TRY AGAIN is orange and its words read on it.
        QPushButton* again = rig.button(QStringLiteral("replaceTryAgain"));
        QVERIFY(waitUntil([&] { return again->isVisible(); }));
        // The colour comes from the drawn pixels and not from the style sheet, so a rule
        // overridden by another one would be noticed.
        const QImage face = again->grab().toImage();
        QCOMPARE(tarvex::test::faceOf(tarvex::test::pictureColoursWithin(face, face.rect())).name(),
            QStringLiteral("#f0883e"));
        QVERIFY2(tarvex::test::drawnContrast(*again) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*again))));
        // The old target stays released; the lane keeps its shots.
        QVERIFY(!rig.oldTarget->receivedCommands(QStringLiteral("CTRL_UNLOCK")).isEmpty());
        QVERIFY(!rig.fixture->lanes.lanePointer(3)->connected);
        QCOMPARE(rig.fixture->lanes.lanePointer(3)->matchShots.size(), std::size_t(10));
        // TRY AGAIN goes back to the list, now offering the released old target too, after a new scan.
        QTest::mouseClick(rig.button(QStringLiteral("replaceTryAgain")), Qt::LeftButton);
        QCOMPARE(rig.dialog->swap().step(), SwapStep::selectTarget);
        // Going back also forgets the earlier choice, so the swap button stays disabled until a
        // row is picked again.
        QVERIFY(!rig.dialog->swap().selectedDevice());
        QVERIFY(!rig.button(QStringLiteral("replaceSwap"))->isEnabled());
        QCOMPARE(rig.text("replaceCurrentTarget").endsWith(QStringLiteral("Disconnected")), true);
        QVERIFY(rig.showsSign("replaceCurrentSign", shell::KitIcon::wifiOff, QColor(0xF8, 0x51, 0x49)));
        QVERIFY(waitUntil([&] { return rig.dialog->swap().availableTargets().size() == 2; }));
    }

    void competitionSwapRestoresTheShots_data()
    {
        // Each row pairs the restore's answer with the text it must lead to. With 15 shots held,
        // success announces shot 16; a failed restore ends at the failed step although the lane
        // has already moved to the new target.
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("restored")
            << true
            << QStringLiteral("15 shots restored to new machine.\nShooting can continue from shot 16.");
        QTest::newRow("restore failed")
            << false
            << QStringLiteral(
                   "Connected but shot restore failed. Shots are safe in the app \u2014 try restore again or "
                   "continue without Black Box backup.");
    }
    void competitionSwapRestoresTheShots()
    {
        QFETCH(bool, restored);
        QFETCH(QString, shown);
        SwapRig rig;
        QVERIFY(rig.laneThreeWithShots());
        // Set before open, because the shot count line of the freshly opened dialog already
        // depends on it.
        rig.fixture->controller->setCompetitionContext(range::test::competitionRelayOn({ 3 }));
        QString restoring;
        auto restore = [&rig, &restoring, restored](int lane) -> QCoro::Task<bool> {
            // The progress text is read while the restore runs, as it belongs to that stage and
            // the finished dialog shows another text. The captures live in the lambda object and
            // not in the coroutine's frame, so the caller must keep the function alive until its
            // task ends.
            restoring = rig.text("replaceProgressText");
            // The answer is tied to lane 3, so a wrong lane number would turn the restored row
            // into a failure.
            const bool wanted = restored && lane == 3;
            const bool answer = co_await restoreAnswer(wanted, &rig.restoreCalls);
            co_return answer;
        };
        rig.open(restore);
        QCOMPARE(rig.text("replaceShotCount"),
            QStringLiteral("15 shots recorded (will be restored to new machine)"));
        QVERIFY(rig.chooseNewTarget());
        QVERIFY(rig.waitForStep(restored ? SwapStep::complete : SwapStep::failed));
        // One call in both rows: a failed restore is not repeated by itself.
        QCOMPARE(rig.restoreCalls, 1);
        QCOMPARE(restoring, QStringLiteral("Restoring 15 shots to new machine..."));
        QCOMPARE(rig.text(restored ? "replaceCompleteText" : "replaceFailedText"), shown);
        // Either way the lane runs on the new target.
        QCOMPARE(rig.fixture->lanes.lanePointer(3)->targetIp,
            std::optional(range::test::ControllerFixture::keyOf(*rig.newTarget)));
        QVERIFY(rig.fixture->lanes.lanePointer(3)->connected);
    }

    void cancelLeavesTheLaneAsItWas()
    {
        SwapRig rig;
        QVERIFY(rig.laneThreeWithShots());
        rig.open();
        // A chosen target row and SWAP MACHINE stand on the dialog's gold face: their signs read
        // there, as the words do.
        const QString key = range::test::ControllerFixture::keyOf(*rig.newTarget);
        QVERIFY(
            waitUntil([&] { return rig.button(QStringLiteral("replaceTarget_") + key) != nullptr; }, 5000));
        QTest::mouseClick(rig.button(QStringLiteral("replaceTarget_") + key), Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            QPushButton* row = rig.shownButton(QStringLiteral("replaceTarget_") + key);
            return row && row->isChecked();
        }));
        for (const QString& name :
            { QStringLiteral("replaceTarget_") + key, QStringLiteral("replaceSwap") }) {
            // Choosing a row redraws the list, so the row is fetched anew here and only a visible
            // one counts.
            QPushButton* chosen = rig.shownButton(name);
            QVERIFY(chosen != nullptr);
            QVERIFY(chosen->isEnabled() && !chosen->icon().isNull());
            const QString words = chosen->text();
            // The signs are icons; neither U+25A6 nor U+21C4 may stand among the words in their
            // place.
            QVERIFY2(!words.contains(QChar(0x25A6)) && !words.contains(QChar(0x21C4)), qPrintable(words));
            // With the words taken away, the icon is all that is drawn on the face, so the
            // contrast measured is the icon's own. The words go back before the check, which
            // leaves the function when it fails. An icon is held to 3 to 1, while the words of TRY
            // AGAIN are held to 4.5 to 1.
            chosen->setText(QString());
            const double contrast = tarvex::test::drawnContrast(*chosen);
            chosen->setText(words);
            QVERIFY2(contrast >= 3.0, qPrintable(name + QLatin1Char(' ') + QString::number(contrast)));
        }
        QTest::mouseClick(rig.button(QStringLiteral("replaceCancel")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !rig.overlay || rig.overlay->isFinished(); }));
        // Choosing a row and cancelling sends no unlock: the old target is let go only when the
        // swap is really started.
        QVERIFY(rig.oldTarget->receivedCommands(QStringLiteral("CTRL_UNLOCK")).isEmpty());
        QVERIFY(rig.fixture->lanes.lanePointer(3)->connected);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included after it;
// without that the class's meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_ReplaceMachineDialog)
#include "tst_replace_machine_dialog.moc"
