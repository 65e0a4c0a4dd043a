/*
 * Leaves a zero unanswered, restarts the application and checks that continuing the session brings
 * the question back and that accepting it counts the shot. The session id is noted before the
 * restart and compared after it, which shows that the same session was continued and not a new one
 * begun.
 */
#include "solo_trainer_app.h"

#include "tests/support/test_runner.h"

namespace tst_solo_zero_review_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

class TstSoloZeroReviewFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aZeroHeldWhenTheApplicationQuitIsOfferedAgainAfterTheRestart()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        // An ordinary shot comes first, so the last-shot label reads 10.2 and the later 0.0 cannot
        // be a leftover.
        trainer.target.sendShot(1.0, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("summary_LastShot")) == QStringLiteral("10.2"); }));
        // The id may still be empty when the label changes, so it is awaited. It is then copied,
        // because the controller does not outlive the restart.
        QVERIFY(test::waitUntil([&] { return !solo->controller().state.sessionId.isEmpty(); }));
        const QString sessionId = solo->controller().state.sessionId;

        // Off the face, low right: a 0.0. The application quits while the shooter is asked.
        trainer.target.sendShot(90.0, -60.0);
        QVERIFY(test::waitUntil([&] {
            QWidget* dialog = trainer.shown().findChild<QWidget*>(QStringLiteral("zeroReviewDialog"));
            return dialog != nullptr && dialog->isVisible();
        }));
        // The dialog is left open and unanswered, so the zero is neither accepted nor refused when
        // the application ends.
        trainer.restart();

        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home != nullptr);
        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("resumeOfferContinue")));
        // The pointer from before the restart no longer refers to a live screen and must be
        // replaced before it is used again.
        solo = trainer.soloScreen();
        QVERIFY(solo != nullptr);
        QVERIFY(test::waitUntil([&] { return solo->controller().state.sessionId == sessionId; }, 10000));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("zeroReviewAccept")));
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("summary_LastShot")) == QStringLiteral("0.0"); }));
        // The target does not send the shot a second time, so its position must have been kept
        // across the restart along with the open question.
        QCOMPARE(trainer.labelText(QStringLiteral("summary_X,Y")), QStringLiteral("x=90, y=-60"));
    }
};

TARVEX_TEST_MAIN(TstSoloZeroReviewFromStart)
} // namespace tst_solo_zero_review_from_start
#include "tst_solo_zero_review_from_start.moc"
