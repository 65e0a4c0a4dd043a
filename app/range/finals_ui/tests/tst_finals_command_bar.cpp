/*
 * Checks the referee's command bar on two levels. Hand-built engine states go through
 * finalsCommandBarView and through a real bar, and both must give the same button text. The other
 * tests click a bar that is bound to a live session, answer its dialogs and then read the engine's
 * state, so they cover the whole way from button to command and back. Each run gets a fresh rig
 * from init, and openBar must come after any change to the session that the bar should start from.
 */
#include "range/finals_ui/finals_command_bar.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "finals_screen_rig.h"
#include "finals_ui_test_types.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::range::finals_ui::test::FinalsScreenRig;


namespace
{

// Eight finalists; the totals given go to lanes 1.., the rest have 150.0 + lane.
FinalsEngineState barState(FinalsStage stage, int shots, bool armed, bool paused = false,
    FinalsMode mode = FinalsMode::roAssist, std::optional<int> pendingAfter = std::nullopt,
    QList<double> totals = {})
{
    FinalsEngineState state;
    state.stage = stage;
    state.shotNumber = shots;
    state.isPaused = paused;
    state.mode = mode;
    state.pendingEliminationAfter = pendingAfter;
    for (int lane = 1; lane <= 8; ++lane) {
        FinalsLaneState entry;
        entry.lane = lane;
        entry.name = QStringLiteral("F%1").arg(lane);
        entry.startRank = lane;
        // The default totals run from 151.0 to 158.0 without a tie, so lane 1 is alone in last
        // place unless totals says otherwise. { 120.1, 120.1 } makes lanes 1 and 2 tie for last,
        // while { 120.0, 125.0, 125.0 } puts the tie above the lowest.
        entry.cumulative = lane <= totals.size() ? totals.at(lane - 1) : 150.0 + lane;
        state.entries.append(entry);
        // Armed lanes stand for an open firing window. The cases below rely on this, as the same
        // stage and shot count give other buttons with and without them.
        if (armed) {
            state.armedLanes.append(lane);
        }
    }
    return state;
}

FinalsEngineState sighting(bool closed)
{
    // Open sighting has all eight lanes armed; closed sighting has none and carries the flag as
    // well.
    FinalsEngineState state = barState(FinalsStage::presentation, 0, !closed);
    state.sightingClosed = closed;
    return state;
}

FinalsEngineState shootOff(bool bothShot, bool armed)
{
    // Armed lanes are left out here and added below, because only the two tied lanes shoot in this
    // round and not all eight.
    FinalsEngineState state = barState(FinalsStage::shootOff, 12, false);
    ShootOffState so;
    so.tiedLanes = { 1, 2 };
    // Lane 1 has shot in every case; lane 2's shot decides whether the round is complete.
    so.shots.append({ 1, ShootOffShot { 10.1, 0.0, 0.0 } });
    if (bothShot) {
        so.shots.append({ 2, ShootOffShot { 9.8, 0.0, 0.0 } });
    }
    state.shootOff = so;
    if (armed) {
        state.armedLanes = { 1, 2 };
    }
    return state;
}

FinalsEngineState finished(FinalsStage stage)
{
    return barState(stage, 24, false);
}

// "LABEL+" for an enabled button, "LABEL-" for a disabled one; hidden buttons are left out.
QString viewText(const FinalsCommandBarView& view)
{
    QStringList parts;
    // The order must match the list of names in widgetText, since both results are compared with
    // the same expected string.
    for (const FinalsBarButton* b : { &view.primary, &view.eliminate, &view.shootOff, &view.pause, &view.mode,
             &view.close, &view.transfer, &view.abort }) {
        if (b->shown) {
            parts << b->label + (b->enabled ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString widgetText(FinalsCommandBar& bar)
{
    QStringList parts;
    for (const char* name : { "primaryAction", "eliminateButton", "shootOffButton", "pauseButton", "modeButton",
             "closeButton", "transferButton", "abortButton" }) {
        auto* b = bar.findChild<QPushButton*>(QString::fromLatin1(name));
        // Asks whether the button would show within the bar, so the result does not depend on the
        // bar itself being on screen yet.
        if (b->isVisibleTo(&bar)) {
            parts << b->text() + (b->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    return parts.join(QStringLiteral(" · "));
}

// What follows the primary button in the usual case: not paused, RO assist, no elimination due and
// no lane armed. It begins with the separator, so a row only has to put its primary label in
// front. The second constant is the same with lanes armed, where END FINAL turns into STOP SERIES.
const QString kTail = QStringLiteral(" · ELIMINATE- · SHOOT-OFF- · PAUSE+ · FULL AUTO- · END FINAL+ · TRANSFER- · ABORT+");
const QString kTailOpen
    = QStringLiteral(" · ELIMINATE- · SHOOT-OFF- · PAUSE+ · FULL AUTO- · STOP SERIES+ · TRANSFER- · ABORT+");

} // namespace

class tst_FinalsCommandBar : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsScreenRig> m_screens;
    // The lanes the bar is told are connected. The bar gets a function and not a copy, so it sees
    // the value at the time it asks.
    QList<int> m_connected;

    // Puts a bar on the navigator and binds it to the session, in the way a screen would: it takes
    // the present state once and then follows every change. Tests that pass their own state call
    // setState afterwards, which replaces what was taken here.
    FinalsCommandBar* openBar()
    {
        // The rig owns the service, so this pointer gets a deleter that does nothing; a normal one
        // would delete the service a second time. The service must therefore outlive the bar,
        // which holds because the rig drops its window first.
        std::shared_ptr<FinalsSessionService> session(m_screens->rig->service.get(), [](FinalsSessionService*) {});
        auto* screen = new QWidget;
        auto* bar = new FinalsCommandBar(session, [this] { return m_connected; }, screen);
        bar->resize(1200, 60);
        // With the bar as context the connection ends when the bar is destroyed, so the lambda
        // never runs on a dead pointer.
        QObject::connect(session.get(), &FinalsSessionService::changed, bar, [bar, session] {
            if (session->engine()) {
                bar->setState(session->engine()->state());
            }
        });
        // The signal only reports later changes. Without this, a bar opened in the middle of a
        // final would stay at its initial look until the next one.
        if (session->engine()) {
            bar->setState(session->engine()->state());
        }
        m_screens->nav->push(screen);
        return bar;
    }

    QWidget* dialog(const char* name)
    {
        return tarvex::test::shownOverlayContent(*m_screens->window, QString::fromLatin1(name));
    }

    // Finds the button by object name and clicks it with the mouse, so a disabled button stays
    // without effect as it would for a user. A missing button fails with its name in the message,
    // but the check only leaves this helper and not the calling test.
    void click(QWidget* in, const char* name)
    {
        auto* button = in->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QWidget* question()
    {
        return dialog("questionDialog");
    }

    // An empty string from start means success. Afterwards the engine is in series 1 with its
    // lanes armed.
    void startSeriesOne()
    {
        QCOMPARE(m_screens->rig->start(), QString());
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::beginShooting);
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so no final carries over from one row to
    // the next.
    void init()
    {
        m_screens = std::make_unique<FinalsScreenRig>(QSize(1280, 800));
        // The final has eight finalists on lanes 1 to 8, which leaves 9 and 10 as spares. Set
        // again each time because one test takes the spares away.
        m_connected = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    }

    void cleanup()
    {
        m_screens.reset();
    }

    void buttonsFollowTheEngineState_data()
    {
        QTest::addColumn<FinalsEngineState>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("setup") << barState(FinalsStage::setup, 0, false) << "START SIGHTING (5:00)+" + kTail;
        QTest::newRow("sighting open") << sighting(false) << "END SIGHTING EARLY+" + kTailOpen;
        QTest::newRow("sighting closed") << sighting(true) << "START SERIES 1 (250s)+" + kTail;
        // Running or done is told by the armed lanes: series 1 with lanes armed is running, and
        // with five shots and none armed the next series is offered.
        QTest::newRow("series 1 running") << barState(FinalsStage::series1, 2, true) << "SERIES 1 RUNNING…-" + kTailOpen;
        QTest::newRow("series 1 done") << barState(FinalsStage::series1, 5, false) << "START SERIES 2 (250s)+" + kTail;
        QTest::newRow("series 2 running") << barState(FinalsStage::series2, 7, true) << "SERIES 2 RUNNING…-" + kTailOpen;
        QTest::newRow("series 2 done") << barState(FinalsStage::series2, 10, false) << "GO TO SINGLE SHOTS+" + kTail;
        QTest::newRow("after ten shots") << barState(FinalsStage::singles, 10, false) << "START SHOT 11 (50s)+" + kTail;
        // Labels name the shot to come, one more than the shots fired: 12 fired gives SHOT 13.
        QTest::newRow("shot 13 running") << barState(FinalsStage::singles, 12, true) << "SHOT 13 RUNNING…-" + kTailOpen;
        // The elimination is due because its shot, 12, equals the shot count. Lane 1 alone has the
        // lowest total, 151.0, so it can be eliminated directly.
        QTest::newRow("elimination due")
            << barState(FinalsStage::singles, 12, false, false, FinalsMode::roAssist, 12)
            << "ELIMINATION DUE — see below- · ELIMINATE+ · SHOOT-OFF- · PAUSE+ · FULL AUTO- · END FINAL+ · "
               "TRANSFER- · ABORT+";
        // Lanes 1 and 2 share the lowest total, so no one can be eliminated yet and the shoot-off
        // is offered instead.
        QTest::newRow("elimination due with a bottom tie")
            << barState(FinalsStage::singles, 12, false, false, FinalsMode::roAssist, 12, { 120.1, 120.1 })
            << "ELIMINATION DUE — see below- · ELIMINATE- · SHOOT-OFF+ · PAUSE+ · FULL AUTO- · END FINAL+ · "
               "TRANSFER- · ABORT+";
        QTest::newRow("a tie above the lowest is no bottom tie")
            << barState(FinalsStage::singles, 12, false, false, FinalsMode::roAssist, 12, { 120.0, 125.0, 125.0 })
            << "ELIMINATION DUE — see below- · ELIMINATE+ · SHOOT-OFF- · PAUSE+ · FULL AUTO- · END FINAL+ · "
               "TRANSFER- · ABORT+";
        // After 11 shots an elimination set for shot 12 is not due, and the next shot can start as
        // usual.
        QTest::newRow("elimination pending for a later shot")
            << barState(FinalsStage::singles, 11, false, false, FinalsMode::roAssist, 12)
            << "START SHOT 12 (50s)+" + kTail;
        // A pause comes before everything else: neither elimination nor shoot-off can be used,
        // while transfer and the change to full auto open up.
        QTest::newRow("paused with elimination due and a tie")
            << barState(FinalsStage::singles, 12, false, true, FinalsMode::roAssist, 12, { 120.1, 120.1 })
            << "PAUSED- · ELIMINATE- · SHOOT-OFF- · RESUME+ · FULL AUTO+ · END FINAL+ · TRANSFER+ · ABORT+";
        // Lanes are armed here, yet the close button says END FINAL: STOP SERIES needs an open
        // window and no pause.
        QTest::newRow("paused with lanes armed")
            << barState(FinalsStage::series1, 2, true, true)
            << "PAUSED- · ELIMINATE- · SHOOT-OFF- · RESUME+ · FULL AUTO+ · END FINAL+ · TRANSFER+ · ABORT+";
        // Going back to RO assist is possible while a series runs; the other direction is enabled
        // only in the paused rows.
        QTest::newRow("full auto running")
            << barState(FinalsStage::series1, 2, true, false, FinalsMode::fullAuto)
            << "SERIES 1 RUNNING…- · ELIMINATE- · SHOOT-OFF- · PAUSE+ · RO ASSIST+ · STOP SERIES+ · TRANSFER- · "
               "ABORT+";
        QTest::newRow("shoot-off round complete") << shootOff(true, false) << "RESOLVE SHOOT-OFF+" + kTail;
        // Lane 2 has not shot and no lane is armed, so the round can be neither resolved nor
        // called running.
        QTest::newRow("shoot-off lane missing") << shootOff(false, false) << "SHOOT-OFF — WAITING…-" + kTail;
        QTest::newRow("shoot-off running") << shootOff(false, true) << "SHOOT-OFF RUNNING…-" + kTailOpen;
        QTest::newRow("medal shot") << barState(FinalsStage::medalMatch, 14, false) << "START MEDAL SHOT 15 (50s)+" + kTail;
        QTest::newRow("medal shot running")
            << barState(FinalsStage::medalMatch, 14, true) << "MEDAL SHOT 15 RUNNING…-" + kTailOpen;
        // An empty string means that every button is hidden once the final is over.
        QTest::newRow("complete") << finished(FinalsStage::complete) << QString();
        QTest::newRow("aborted") << finished(FinalsStage::aborted) << QString();
    }

    void buttonsFollowTheEngineState()
    {
        QFETCH(FinalsEngineState, state);
        QFETCH(QString, expected);
        const FinalsCommandBarView view = finalsCommandBarView(state);
        QCOMPARE(viewText(view), expected);
        // Elimination and shoot-off exclude each other: a tie for last place must be shot off
        // before anyone can leave.
        QVERIFY(!(view.eliminate.enabled && view.shootOff.enabled));
        FinalsCommandBar* bar = openBar();
        // Replaces the session's state, so the widgets are checked against the very state the view
        // was made from.
        bar->setState(state);
        QCOMPARE(widgetText(*bar), expected);
    }

    void primaryButtonSendsItsCommand()
    {
        QCOMPARE(m_screens->rig->start(), QString());
        FinalsCommandBar* bar = openBar();
        QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("primaryAction"))->text(),
            QStringLiteral("START SIGHTING (5:00)"));
        // One button walks the final from setup through open and closed sighting into series 1.
        // Each click depends on the bar having taken in the engine's change from the click before,
        // since the command behind the button changes with it.
        click(bar, "primaryAction");
        QCOMPARE(m_screens->rig->service->engine()->state().stage, FinalsStage::presentation);
        QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("primaryAction"))->text(),
            QStringLiteral("END SIGHTING EARLY"));
        click(bar, "primaryAction");
        QVERIFY(m_screens->rig->service->engine()->state().sightingClosed);
        click(bar, "primaryAction");
        QCOMPARE(m_screens->rig->service->engine()->state().stage, FinalsStage::series1);
        // The pause has to come first, because the switch to full auto is enabled only while
        // paused. The same button then resumes.
        click(bar, "pauseButton");
        QVERIFY(m_screens->rig->service->engine()->state().isPaused);
        click(bar, "modeButton");
        QCOMPARE(m_screens->rig->service->engine()->state().mode, FinalsMode::fullAuto);
        click(bar, "pauseButton");
        QVERIFY(!m_screens->rig->service->engine()->state().isPaused);
    }

    void closeQuestionNamesTheWindow_data()
    {
        QTest::addColumn<FinalsEngineState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("yes");
        // The window is named as on the primary button, one past the shots fired, so 12 gives Shot
        // 13. A series goes by its own number, not by the shot.
        QTest::newRow("twelve shots") << barState(FinalsStage::singles, 12, true) << "Close Shot 13 now?"
                                      << "Close Shot 13";
        QTest::newRow("series 2") << barState(FinalsStage::series2, 7, true) << "Close Series 2 now?"
                                  << "Close Series 2";
        QTest::newRow("medal shot") << barState(FinalsStage::medalMatch, 14, true) << "Close Medal Shot 15 now?"
                                    << "Close Medal Shot 15";
        QTest::newRow("shoot-off") << shootOff(false, true) << "Close the shoot-off round now?" << "Close Shoot-off";
        // Sighting has no name of its own in the question and gets the general wording.
        QTest::newRow("sighting") << sighting(false) << "Close the current window now?"
                                  << "Close the current window";
        // With no lane armed there is no window to close, so the same button asks about ending the
        // whole final.
        QTest::newRow("no window") << barState(FinalsStage::singles, 12, false) << "End the final?" << "End Final";
    }

    void closeQuestionNamesTheWindow()
    {
        QFETCH(FinalsEngineState, state);
        QFETCH(QString, title);
        QFETCH(QString, yes);
        FinalsCommandBar* bar = openBar();
        bar->setState(state);
        click(bar, "closeButton");
        QWidget* asked = question();
        QVERIFY(asked);
        QCOMPARE(asked->findChild<QLabel*>(QStringLiteral("questionTitle"))->text(), title);
        // Only ending the final is called irreversible; closing a window warns about the unfired
        // shots instead.
        QCOMPARE(asked->findChild<QLabel*>(QStringLiteral("questionText"))->text(),
            title == QStringLiteral("End the final?")
                ? QStringLiteral("End the final now at the current standings? This cannot be undone.")
                : QStringLiteral("Unfired shots score 0.0 (DNF)."));
        QCOMPARE(asked->findChild<QAbstractButton*>(QStringLiteral("confirmYes"))->text(), yes);
        click(asked, "confirmNo");
    }

    void closeAndAbortSendOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirm");
        // stage and armed are what the engine must show after the answer, not the starting point,
        // which is series 1 for every row.
        QTest::addColumn<FinalsStage>("stage");
        QTest::addColumn<bool>("armed");
        QTest::newRow("stop series cancelled") << false << "closeButton" << false << FinalsStage::series1 << true;
        // Stopping the series leaves the final in series 1 and only disarms the lanes.
        QTest::newRow("stop series confirmed") << false << "closeButton" << true << FinalsStage::series1 << false;
        // The pause has already disarmed the lanes, so they stay unarmed even when the question is
        // cancelled.
        QTest::newRow("end final cancelled") << true << "closeButton" << false << FinalsStage::series1 << false;
        QTest::newRow("end final confirmed") << true << "closeButton" << true << FinalsStage::complete << false;
        QTest::newRow("abort cancelled") << false << "abortButton" << false << FinalsStage::series1 << true;
        QTest::newRow("abort confirmed") << false << "abortButton" << true << FinalsStage::aborted << false;
    }

    void closeAndAbortSendOnlyWhenConfirmed()
    {
        QFETCH(bool, pause);
        QFETCH(QString, button);
        QFETCH(bool, confirm);
        QFETCH(FinalsStage, stage);
        QFETCH(bool, armed);
        startSeriesOne();
        // Pausing turns the close button from STOP SERIES into END FINAL, which is how one button
        // name covers both cases.
        if (pause) {
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::pause);
        }
        FinalsCommandBar* bar = openBar();
        click(bar, button.toLatin1().constData());
        QWidget* asked = question();
        QVERIFY(asked);
        if (button == QStringLiteral("abortButton")) {
            QCOMPARE(asked->findChild<QLabel*>(QStringLiteral("questionTitle"))->text(), QStringLiteral("Abort final?"));
            QCOMPARE(asked->findChild<QLabel*>(QStringLiteral("questionText"))->text(),
                QStringLiteral("This stops the final by Jury decision and cannot be undone."));
            QCOMPARE(asked->findChild<QAbstractButton*>(QStringLiteral("confirmYes"))->text(), QStringLiteral("Abort"));
        }
        // The open question alone must not have sent anything.
        QCOMPARE(m_screens->rig->service->engine()->state().stage, FinalsStage::series1);
        click(asked, confirm ? "confirmYes" : "confirmNo");
        // Waits until every overlay has finished closing. The short spin after it gives a command
        // sent late the time to arrive; without it a cancelled row could pass before a wrong
        // command took effect.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (auto* overlay : m_screens->window->findChildren<shell::ModalOverlay*>()) {
                if (!overlay->isFinished()) {
                    return false;
                }
            }
            return true;
        }));
        tarvex::test::spinFor(20);
        QCOMPARE(m_screens->rig->service->engine()->state().stage, stage);
        QCOMPARE(m_screens->rig->service->engine()->state().armedLanes.isEmpty(), !armed);
    }

    void transferMovesAFinalistToASpare_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<bool>("restoreWorks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("armedAfterResume");
        QTest::newRow("to a spare") << "9" << true << "Transferred L4 → L9. RESUME re-arms the new lane." << 9;
        // The move stands even when the new target does not take the shots back: the message
        // changes, but resuming still arms lane 9.
        QTest::newRow("new target silent")
            << "9" << false
            << "Transferred L4 → L9, but target L9 did not take the shots back — check it before RESUME." << 9;
        // Lane 3 belongs to another finalist, so the finalist stays on lane 4 and is armed there
        // after the resume.
        QTest::newRow("to a finalist's lane")
            << "3" << true << "Transfer refused — final must be paused and lane 3 must be free." << 4;
    }

    void transferMovesAFinalistToASpare()
    {
        QFETCH(QString, lane);
        QFETCH(bool, restoreWorks);
        QFETCH(QString, message);
        QFETCH(int, armedAfterResume);
        m_screens->range.restoreWorks = restoreWorks;
        startSeriesOne();
        // The transfer button is enabled only while the final is paused.
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::pause);
        FinalsCommandBar* bar = openBar();
        click(bar, "transferButton");
        QWidget* content = dialog("transferDialog");
        QVERIFY(content);
        QStringList chips;
        for (auto* chip : content->findChildren<QToolButton*>()) {
            chips << chip->text();
        }
        // The chips offer the connected lanes without a finalist: 1 to 10 less 1 to 8.
        QCOMPARE(chips, (QStringList { "L9", "L10" }));
        auto* finalist = content->findChild<QComboBox*>(QStringLiteral("transferFinalist"));
        QCOMPARE(finalist->itemText(0), QStringLiteral("L1 — Finalist 1"));
        QCOMPARE(finalist->count(), 8);
        // The entries start at L1, so index 3 is the finalist on lane 4.
        finalist->setCurrentIndex(3);
        // A spare is picked by its chip, which must also fill in the lane field. Lane 3 has no
        // chip and can only be typed.
        if (lane == QStringLiteral("9")) {
            click(content, "spareChip_9");
            QVERIFY(content->findChild<QToolButton*>(QStringLiteral("spareChip_9"))->isChecked());
            QCOMPARE(content->findChild<QLineEdit*>(QStringLiteral("transferLane"))->text(), QStringLiteral("9"));
        } else {
            content->findChild<QLineEdit*>(QStringLiteral("transferLane"))->setText(lane);
        }
        click(content, "transferConfirm");
        // The message appears only some time after the click, so it is waited for. Resuming before
        // that could arm the lanes ahead of the move.
        QVERIFY(tarvex::test::waitUntil([&] { return m_screens->snackText() == message; }));
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::resume);
        QVERIFY(m_screens->rig->service->engine()->state().armedLanes.contains(armedAfterResume));
    }

    void transferWithoutSparesOrNumberSendsNothing()
    {
        // With only the finalists' lanes connected no spare is left. Must be set before the dialog
        // opens.
        m_connected = { 1, 2, 3, 4, 5, 6, 7, 8 };
        startSeriesOne();
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::pause);
        FinalsCommandBar* bar = openBar();
        click(bar, "transferButton");
        QWidget* content = dialog("transferDialog");
        QVERIFY(content);
        QVERIFY(content->findChild<QLabel*>(QStringLiteral("noSpareTarget")));
        // Contains a digit but is no number, so it must not be read as lane 9.
        content->findChild<QLineEdit*>(QStringLiteral("transferLane"))->setText(QStringLiteral("x9"));
        click(content, "transferConfirm");
        // Nothing is expected to happen, so there is no event to wait for; the spin gives a
        // wrongly sent transfer the time to show up in one of the three checks below: a message, a
        // restore call to the range or a moved finalist.
        tarvex::test::spinFor(50);
        QCOMPARE(m_screens->snackText(), QString());
        QVERIFY(!m_screens->range.calls.join(QLatin1Char(' ')).contains(QStringLiteral("restore")));
        QCOMPARE(m_screens->rig->service->engine()->state().entryOnLane(1)->name, QStringLiteral("Finalist 1"));
    }
};

TARVEX_TEST_MAIN(tst_FinalsCommandBar)
#include "tst_finals_command_bar.moc"
