/*
 * Drives the shot correction and lane transfer dialogs as a range officer would and checks the
 * answer, the notice and the stored rows. Each test starts the dialog's coroutine first, finds the
 * shown content by object name, works its widgets and then lets the coroutine finish. The tests
 * that touch lanes build a competition session with fake targets, so a void or transfer runs
 * through the real controller and database. Button signs are compared as drawn pictures, which
 * also catches a right icon in an unreadable colour.
 */
#include "range/controller/relay_resume.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/shot_corrections.h"
#include "range/lane_tools/ui/lane_competition_dialogs.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::test::waitUntil;

namespace
{

QWidget* laneDialogNamed(QMainWindow& window, const QString& name)
{
    return tarvex::test::shownOverlayContent(window, name);
}

ShotList numberedShots(int count)
{
    // Each shot can be told from the others: the third has decimal score 9.3 and lies at x 3, y
    // -3, while the whole score stays 9 throughout.
    std::vector<training::Shot> shots;
    for (int i = 1; i <= count; ++i) {
        training::Shot shot;
        shot.score = 9;
        shot.decimalScore = 9.0 + i / 10.0;
        shot.x = i;
        shot.y = -i;
        shots.push_back(shot);
    }
    return ShotList(std::move(shots));
}

// A shown window with a plain panel from which the dialogs are opened. The panel is initialised
// before the constructor body runs, and setCentralWidget() gives it to the window, which deletes
// it.
struct DialogWindow {
    DialogWindow()
    {
        window.setCentralWidget(panel);
        window.resize(900, 800);
        window.show();
    }

    QMainWindow window;
    QWidget* panel = new QWidget;
};

} // namespace

// Each test creates its own window and, where needed, its own fixture, so no shots, rows or open
// dialogs carry over from one to the next.
class tst_LaneCompetitionDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePickerListsTheNewestShotFirst()
    {
        DialogWindow w;
        auto pick = askCorrectionPick(w.panel, numberedShots(5), false);
        QWidget* picker = laneDialogNamed(w.window, QStringLiteral("correctionPicker"));
        QVERIFY(picker);
        QStringList numbers;
        for (QLabel* label : picker->findChildren<QLabel*>(QStringLiteral("correctionNumber"))) {
            numbers.append(label->text());
        }
        QCOMPARE(numbers, (QStringList { "5", "4", "3", "2", "1" }));
        // Rows run 5, 4, 3, 2, 1, so index 1 is shot 4. Choosing a row other than the first shows
        // that the answer carries the number of that row and not its position or the newest shot.
        picker->findChildren<QPushButton*>(QStringLiteral("overrideShotButton")).at(1)->click();
        const auto done = storage::test::run(std::move(pick), 2000);
        // Two levels are checked before reading: that the task delivered a value, and that this
        // value, itself optional, holds a pick.
        QVERIFY(done->value && *done->value);
        QCOMPARE((*done->value)->shotNumber, 4);
        QCOMPARE(int((*done->value)->choice), int(CorrectionChoice::overrideShot));
    }

    void eachRowShowsTheKitsEditAndDeleteSigns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        // The sign travels through the table as an int and is cast back to KitIcon where the
        // expected picture is drawn.
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("override") << "overrideShotButton"
                                  << "Override Score" << int(shell::KitIcon::pencil) << shell::palette::text;
        QTest::newRow("void") << "voidShotButton"
                              << "Void Shot" << int(shell::KitIcon::bin) << QColor(0xF8, 0x51, 0x49);
    }
    void eachRowShowsTheKitsEditAndDeleteSigns()
    {
        QFETCH(QString, button);
        QFETCH(QString, tip);
        QFETCH(int, sign);
        QFETCH(QColor, colour);
        DialogWindow w;
        auto pick = askCorrectionPick(w.panel, numberedShots(2), false);
        QWidget* picker = laneDialogNamed(w.window, QStringLiteral("correctionPicker"));
        QVERIFY(picker);
        const QList<QPushButton*> buttons = picker->findChildren<QPushButton*>(button);
        // Two shots make two rows, and each row has one button of either kind.
        QCOMPARE(buttons.size(), 2);
        const int side = 20;
        const QImage expected
            = shell::kitIcon(shell::KitIcon(sign), colour, side).pixmap(side, side).toImage();
        // The sign stands on the dialog's own face, not on a filled button of another colour.
        const QImage drawn = w.window.grab().toImage();
        for (QPushButton* each : buttons) {
            QCOMPARE(each->toolTip(), tip);
            QVERIFY(each->icon().pixmap(side, side).toImage() == expected);
            // The grab covers the whole window, so the button's rectangle is mapped from its own
            // coordinates to those of the window before the contrast is measured inside it.
            const QRect box(each->mapTo(&w.window, QPoint(0, 0)), each->size());
            const double contrast = tarvex::test::pictureContrastWithin(drawn, box);
            QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
        }
        // The click comes after the loop because it answers the picker. The first row is the
        // newest of two shots, hence shot number 2 in the answer.
        buttons.first()->click();
        const auto done = storage::test::run(std::move(pick), 2000);
        QVERIFY(done->value && *done->value);
        QCOMPARE((*done->value)->shotNumber, 2);
    }

    void aBlankAuthoriserKeepsTheVoidDialogOpen()
    {
        CompSessionFixture f;
        tarvex::test::FakeTarget& target = f.blackBoxTarget(2, 2);
        const Assignment assignment = f.entrant(2);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 2 });
        QVERIFY(f.shootLive(target, 2, 0, 3));
        ShotCorrections corrections(f.controller(), *f.base.competitionRepo);
        DialogWindow w;
        // The returned task is not kept; the correction goes on by itself while the test clicks
        // through the two dialogs. Its end is seen from the notice further down.
        runShotCorrection(w.panel, corrections, 2, f.lanes().getLane(2)->matchShots, false);
        QWidget* picker = laneDialogNamed(w.window, QStringLiteral("correctionPicker"));
        QVERIFY(picker);
        // The first row is the newest of the three match shots, which is why the next dialog
        // speaks of shot #3.
        picker->findChildren<QPushButton*>(QStringLiteral("voidShotButton")).first()->click();
        QWidget* dialog = laneDialogNamed(w.window, QStringLiteral("voidShotDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
            QStringLiteral("Void Shot #3"));
        dialog->findChild<QLineEdit*>(QStringLiteral("authorizedByField"))->setText(QStringLiteral("   "));
        dialog->findChild<QPushButton*>(QStringLiteral("confirmCorrection"))->click();
        // Events are processed for a moment, so that a dialog about to close would have done so.
        // Comparing the pointer then proves that the same dialog is still open and was not closed
        // and shown anew.
        QTest::qWait(50);
        QCOMPARE(laneDialogNamed(w.window, QStringLiteral("voidShotDialog")), dialog);
        // The lane and the table are both checked: a blank name must neither take the shot away
        // nor leave a record of a correction.
        QCOMPARE(f.lanes().getLane(2)->matchShots.size(), std::size_t(3));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shot_corrections")), QStringLiteral("0"));

        dialog->findChild<QLineEdit*>(QStringLiteral("authorizedByField"))
            ->setText(QStringLiteral("Chief RO"));
        dialog->findChild<QPushButton*>(QStringLiteral("confirmCorrection"))->click();
        auto* messenger = shell::SnackBarMessenger::of(w.panel);
        // The void completes asynchronously, so the test waits for the notice before it looks at
        // the lane, where two of three shots are left.
        QVERIFY(waitUntil([&] { return messenger->isShowing(); }, 5000));
        QCOMPARE(messenger->currentText(), QStringLiteral("Shot #3 voided \u2014 shooter can re-fire"));
        QCOMPARE(f.lanes().getLane(2)->matchShots.size(), std::size_t(2));
    }

    void withoutAnEmptyLaneOnlyTheNoticeShows()
    {
        CompSessionFixture f;
        f.blackBoxTarget(2, 2);
        const Assignment assignment = f.entrant(2);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 2 });
        // Only lane 2 has a target and it is the one being left, so there is no lane to move to.
        // The transfer ends before a resume object would be needed, and null is passed for it.
        LaneTransfer transfer(f.controller(), *f.base.competitionRepo, nullptr);
        DialogWindow w;
        // No click is made: the task has to finish without input, which it could not do if it were
        // waiting for a dialog.
        const auto done = storage::test::run(runLaneTransfer(w.panel, transfer, f.lanes(), 2), 2000);
        QVERIFY(done->done);
        auto* messenger = shell::SnackBarMessenger::of(w.panel);
        QVERIFY(messenger->isShowing());
        QCOMPARE(messenger->currentText(), QStringLiteral("No empty connected lanes available for transfer"));
        QVERIFY(w.window.findChildren<shell::ModalOverlay*>().isEmpty());
    }

    // The range officer picks the empty lane, names the reason and who allowed it, and presses Transfer:
    // the shooter and every shot are on the new lane, and the old lane keeps nothing of them.
    void theTransferDialogMovesTheShooterToTheChosenLane()
    {
        CompSessionFixture f;
        tarvex::test::FakeTarget& source = f.blackBoxTarget(2, 2);
        tarvex::test::FakeTarget& spare = f.blackBoxTarget(5, 5);
        const Assignment assignment = f.entrant(2);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 2 });
        // One sighting shot and three match shots are fired; the checks at the end look for both
        // kinds on the new lane.
        QVERIFY(f.shootLive(source, 2, 1, 3));
        RelayResumeTiming timing;
        timing.restoreRecordGapMs = 1;
        RelayResume resume(f.controller(), *f.session, f.base.competitionRepo.get(), timing);
        LaneTransfer transfer(f.controller(), *f.base.competitionRepo, &resume);
        QList<int> biometricsCleared;
        // The callback notes each lane it is called with, so the last check can tell both which
        // lane was cleared and how often.
        transfer.setClearLaneBiometrics([&biometricsCleared](int lane) { biometricsCleared.append(lane); });
        DialogWindow w;
        auto running = runLaneTransfer(w.panel, transfer, f.lanes(), 2);
        QWidget* dialog = laneDialogNamed(w.window, QStringLiteral("transferShooterDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("transferFrom"))->text(),
            QStringLiteral("From: Lane 2 \u2014 ") + f.lanes().getLane(2)->shooter->name);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("transferFired"))->text().left(15),
            QStringLiteral("3 shots fired \u00B7"));
        QPushButton* confirm = dialog->findChild<QPushButton*>(QStringLiteral("transferButton"));
        QVERIFY(!confirm->isEnabled());
        const QList<QPushButton*> chips
            = dialog->findChildren<QPushButton*>(QStringLiteral("transferLaneChip"));
        // Lane 5 is the only choice; the shooter's own lane 2 is not offered.
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.first()->text(), QStringLiteral("Lane 5"));
        // Until a lane is chosen neither the chip nor Transfer looks chosen or pressable.
        const QImage chipFree = chips.first()->grab().toImage();
        const QImage confirmDisabled = confirm->grab().toImage();
        QTest::mouseClick(chips.first(), Qt::LeftButton);
        QVERIFY(confirm->isEnabled());
        QVERIFY(chips.first()->grab().toImage() != chipFree);
        QVERIFY(confirm->grab().toImage() != confirmDisabled);
        // Index 1 is the entry "Target Malfunction", as the stored row below shows.
        dialog->findChild<QComboBox*>(QStringLiteral("transferReason"))->setCurrentIndex(1);
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>(QStringLiteral("authorizedByField")), QStringLiteral("Chief RO"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        const auto done = storage::test::run(std::move(running), 15000);
        QVERIFY(done->done);
        auto* messenger = shell::SnackBarMessenger::of(w.panel);
        QVERIFY(messenger->isShowing());
        // Only the end of the notice is compared, so the test does not depend on the words before
        // the lane numbers.
        QVERIFY2(messenger->currentText().endsWith(QStringLiteral(" from Lane 2 \u2192 Lane 5")),
            qPrintable(messenger->currentText()));
        // The row comes back as one string with its columns joined by "|", so a single comparison
        // covers both lanes, the reason and the name.
        QCOMPARE(f.sql(QStringLiteral("SELECT fromLane, toLane, reason, authorizedBy FROM lane_transfers")),
            QStringLiteral("2|5|Target Malfunction|Chief RO"));
        // The new target was sent 4 shots, 1 sighting and 3 match, and the lane sorts them back
        // into their two lists.
        QCOMPARE(spare.restoredShots().size(), 4);
        QCOMPARE(f.lanes().getLane(5)->matchShots.size(), std::size_t(3));
        QCOMPARE(f.lanes().getLane(5)->sightingShots.size(), std::size_t(1));
        QVERIFY(!f.lanes().getLane(2)->isConfigured());
        // Exactly one entry: the old lane was cleared once and lane 5 not at all.
        QCOMPARE(biometricsCleared, QList<int> { 2 });
    }
};

TARVEX_TEST_MAIN(tst_LaneCompetitionDialogs)
#include "tst_lane_competition_dialogs.moc"
