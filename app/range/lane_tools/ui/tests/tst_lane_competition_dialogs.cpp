#include "range/controller/tests/comp_session_fixture.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/shot_corrections.h"
#include "range/lane_tools/ui/lane_competition_dialogs.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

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
        picker->findChildren<QPushButton*>(QStringLiteral("overrideShotButton")).at(1)->click();
        const auto done = storage::test::run(std::move(pick), 2000);
        QVERIFY(done->value && *done->value);
        QCOMPARE((*done->value)->shotNumber, 4);
        QCOMPARE(int((*done->value)->choice), int(CorrectionChoice::overrideShot));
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
        runShotCorrection(w.panel, corrections, 2, f.lanes().getLane(2)->matchShots, false);
        QWidget* picker = laneDialogNamed(w.window, QStringLiteral("correctionPicker"));
        QVERIFY(picker);
        picker->findChildren<QPushButton*>(QStringLiteral("voidShotButton")).first()->click();
        QWidget* dialog = laneDialogNamed(w.window, QStringLiteral("voidShotDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
            QStringLiteral("Void Shot #3"));
        dialog->findChild<QLineEdit*>(QStringLiteral("authorizedByField"))->setText(QStringLiteral("   "));
        dialog->findChild<QPushButton*>(QStringLiteral("confirmCorrection"))->click();
        QTest::qWait(50);
        QCOMPARE(laneDialogNamed(w.window, QStringLiteral("voidShotDialog")), dialog);
        QCOMPARE(f.lanes().getLane(2)->matchShots.size(), std::size_t(3));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shot_corrections")), QStringLiteral("0"));

        dialog->findChild<QLineEdit*>(QStringLiteral("authorizedByField"))
            ->setText(QStringLiteral("Chief RO"));
        dialog->findChild<QPushButton*>(QStringLiteral("confirmCorrection"))->click();
        auto* messenger = shell::SnackBarMessenger::of(w.panel);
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
        LaneTransfer transfer(f.controller(), *f.base.competitionRepo, nullptr);
        DialogWindow w;
        const auto done = storage::test::run(runLaneTransfer(w.panel, transfer, f.lanes(), 2), 2000);
        QVERIFY(done->done);
        auto* messenger = shell::SnackBarMessenger::of(w.panel);
        QVERIFY(messenger->isShowing());
        QCOMPARE(messenger->currentText(), QStringLiteral("No empty connected lanes available for transfer"));
        QVERIFY(w.window.findChildren<shell::ModalOverlay*>().isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_LaneCompetitionDialogs)
#include "tst_lane_competition_dialogs.moc"
