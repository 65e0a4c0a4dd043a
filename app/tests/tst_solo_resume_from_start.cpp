/*
 * Stores an unfinished 60-shot match, resumes it from the session browser and checks that the solo
 * screen carries on with its shots, its remaining count and its total. The match's id ties the
 * steps together: it names the card in the browser, and the controller must report it before any
 * score is read. The save has to finish before the browser is opened, as the browser loads its
 * list from what is stored.
 */
#include "solo_trainer_app.h"
#include "training/session_store.h"
#include "analysis/sessions/mode_sessions_screen.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_solo_resume_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

// A 60-shot match of the guest, stopped after 25 match shots with its clock at 40 minutes.
training::Session interruptedMatch()
{
    // Nothing here assigns match.id. The value the Session is constructed with is copied into each
    // series and later used to find the card.
    training::Session match;
    match.playerId = QStringLiteral("builtin-guest");
    match.matchType = MatchMode::match60;
    match.targetType = training::TargetType::airPistol;
    // The start lies 30 minutes back and the shots are a minute apart, so the last one, at 24
    // minutes, is still in the past.
    match.startTime = QDateTime::currentDateTime().addSecs(-1800);
    // 60 - 25 = 35. This must agree with the series built below, which hold 10, 10 and 5 shots.
    match.shotsRemaining = 35;
    match.remainingTime = std::chrono::minutes(40);
    match.currentPhase = training::MatchPhase::match;
    match.includedSightingTime = true;
    double total = 0.0;
    int whole = 0;
    for (int s = 0; s < 3; ++s) {
        training::Series series;
        series.sessionId = match.id;
        const int count = s < 2 ? 10 : 5;
        for (int i = 0; i < count; ++i) {
            training::Shot shot;
            // The decimals run from 10.0 to 10.6 and start again after seven shots: the fifth shot
            // of the second series gives 14 % 7 = 0, so 10.0. Over 25 shots they add up to 256.9
            // against 250 whole rings, so the two totals cannot be mistaken for each other.
            shot.decimalScore = 10.0 + 0.1 * ((s * 10 + i) % 7);
            shot.score = 10;
            shot.index = i;
            shot.timestamp = match.startTime.addSecs(60 * (s * 10 + i));
            series.shots << shot;
            total += shot.decimalScore;
            whole += shot.score;
        }
        // The third series has only 5 shots and stays open, which is where the resumed match goes
        // on.
        series.isComplete = count == 10;
        match.series << series;
    }
    match.totalDecimalScore = total;
    match.totalScore = whole;
    return match;
}

} // namespace

class TstSoloResumeFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aMatchResumedFromLoadSessionsCountsTheWholeMatch()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home != nullptr);
        const training::Session match = interruptedMatch();
        QCoro::waitFor(tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(match));

        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogLoad")));
        analysis::ModeSessionsScreen* browser = nullptr;
        // The cast gives null while another screen is on top. The card is looked for only once
        // loading has ended, because before that the list may not hold it.
        QVERIFY(test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
            return browser && !browser->isLoading();
        }));
        QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + match.id);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("resumeSession")), Qt::LeftButton);

        solo::HomeScreen* solo = trainer.soloScreen();
        QVERIFY(solo != nullptr);
        solo::HomeScreenController& controller = solo->controller();
        // The session is taken over some time after the screen appears, so its id is awaited
        // before the counts are read.
        QVERIFY(test::waitUntil([&] { return controller.state.sessionId == match.id; }, 10000));
        QCOMPARE(controller.preset().shotCount, 60);
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("scoreShots")) == QStringLiteral("Shots: 25/60"); }));
        QCOMPARE(controller.state.shotsRemaining, 35);
        // The total is that of the 25 shots kept, as it would be had the match gone on (the
        // guest's air pistol counts whole rings).
        QCOMPARE(trainer.labelText(QStringLiteral("scoreTotal")), QString::number(match.totalScore));
    }
};

TARVEX_TEST_MAIN(TstSoloResumeFromStart)
} // namespace tst_solo_resume_from_start
#include "tst_solo_resume_from_start.moc"
