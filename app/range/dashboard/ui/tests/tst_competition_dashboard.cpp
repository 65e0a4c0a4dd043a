/*
 * Runs the competition dashboard end to end against fake targets on loopback, with the real
 * controller and competition session behind it. Each test builds a rig that loads a relay, shows
 * the screen in a navigator and then drives it by clicks, direct lane changes and a hand-moved
 * relay clock. Results are read back from the dialogs, the lane states, the commands the targets
 * received and the database. Much of the work finishes in the event loop, so the tests poll for an
 * outcome, and spin for a short while where nothing is meant to happen. The rig must report its
 * relay as loaded before anything else in a test has meaning.
 */
#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "range/controller/comp_session.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/dashboard/ui/end_relay_dialog.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/relay_complete_dialog.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

#include "shell/ui/icon_kit.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;
using training::MatchPhase;

namespace
{

// Writes the Safety Record; the Relay Summary fails.
class OneFileDocuments : public competition::CompetitionDocuments
{
public:
    explicit OneFileDocuments(QString folder)
        : m_folder(std::move(folder))
    {
    }
    // Creates the folder if needed and writes a bare PDF header, enough for a real file to exist
    // at the returned path. Relay 1 gives relay_1_safety.pdf, the name the print test expects to
    // see and to open.
    QCoro::Task<QString> relayScoresheets(
        competition::Competition, competition::Relay relay, competition::RelayGroup) override
    {
        QDir().mkpath(m_folder);
        const QString path = m_folder + QStringLiteral("/relay_%1_safety.pdf").arg(relay.relayNumber);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-1.4\n");
        co_return path;
    }
    QCoro::Task<QString> relayResults(competition::CompEvent, competition::Competition, competition::Relay,
        QList<Json>, int, QString) override
    {
        // The co_return below is never reached but makes this function a coroutine, so the
        // exception is kept in the task and comes out where the task is awaited, not at the call.
        // Its text is what the summary shows after "FAILED".
        throw std::runtime_error("disk full");
        co_return QString();
    }
    QCoro::Task<QString> matchResults(competition::Competition, competition::CompEvent) override
    {
        co_return QString();
    }
    QCoro::Task<QByteArray> relayResultsBytes(
        competition::CompEvent, competition::Competition, competition::Relay, QList<Json>, int) override
    {
        co_return QByteArray();
    }

private:
    QString m_folder;
};

// The deleter does nothing, so the fixture stays the only owner and the dashboard's copies of the
// pointer can go in any order. The object has to outlive the users of the pointer: the rig
// declares its navigator after the fixture, and so destroys it first.
template <typename T> std::shared_ptr<T> borrowedByDashboard(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// The shot depends only on the lane and index, so counts and reference pictures come out alike on
// each run. Lane 2, index 7 gives x = 2 * 0.4 - 0.8 = 0, y = 1 * 0.5 - 0.5 = 0, score 9 and
// decimal score 10.2 - 3 * 0.3 = 9.3. Timestamps are a second apart within a lane and 1000 seconds
// apart between lanes.
training::Shot relayShot(int lane, int i)
{
    training::Shot shot;
    shot.x = (i % 5) * 0.4 - 0.8;
    shot.y = (i % 3) * 0.5 - 0.5;
    shot.score = 10 - i % 2;
    shot.decimalScore = 10.2 - (i % 4) * 0.3;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + lane * 1000000 + i * 1000);
    return shot;
}

// A competition relay loaded through the real controller and competition session onto Black Box
// targets on loopback, and the competition dashboard over it in a navigator window. The relay
// clock runs on a hand-moved clock; the lanes' time-up check looks hours ahead.
struct CompetitionRig {
    // The relay clock reads this through a lambda that captures the rig, so the rig must stay
    // where it was built. Declared before the fixture, it also outlives the controller that reads
    // it.
    qint64 relayNowMs = QDateTime::currentMSecsSinceEpoch();
    std::unique_ptr<range::test::CompSessionFixture> f;
    std::unique_ptr<OneFileDocuments> documents;
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    shell::Navigator navigator;
    RangeDashboardScreen* screen = nullptr;
    QList<Assignment> assignments;

    // The order of the steps matters: first the timing, then the fixture and any replaced
    // documents, then the slots, the targets and the load, and last the screen over the finished
    // services.
    explicit CompetitionRig(int laneCount, bool oneFileReports = false, int autoStartTickMs = 5)
    {
        ControllerTiming timing = range::test::fastControllerTiming();
        timing.relay.retryMs = 50;
        timing.relay.awaitLimitMs = 150;
        // With a tick of one hour the relay clock's own timer does not come round within a test.
        // Expiry is looked at when advanceRelayClock calls the tick by hand, which keeps the
        // moment of each prompt under the test's control.
        timing.relayClock.tickMs = 3600000;
        timing.relayClock.laneTimerBroadcastMs = 3600000;
        timing.clockMs = [this] { return relayNowMs; };
        // No test here waits out a target's silence: generous answer limits keep a loaded machine
        // from failing the relay's load.
        CompSessionTiming compTiming = range::test::fastCompTiming();
        compTiming.ackTimeoutMs = 5000;
        compTiming.compShotsTimeoutMs = 5000;
        f = std::make_unique<range::test::CompSessionFixture>(compTiming, timing);
        if (oneFileReports) {
            documents = std::make_unique<OneFileDocuments>(
                f->base.session.home->filePath(QStringLiteral("docs/Tarvex Results/Autumn_Cup")));
            // The session holds a reference to the controller that the rebuild replaces, so it
            // goes first and is made anew on the new controller afterwards. The controller parts
            // get only a raw pointer to the writer; the rig's documents member keeps it alive.
            f->session.reset();
            OneFileDocuments* writer = documents.get();
            f->base.rebuild(timing, [writer](ControllerParts& parts) { parts.documents = writer; });
            f->session = std::make_unique<CompSession>(
                *f->base.controller, f->base.competitionRepo.get(), f->base.session.helper.get(), compTiming);
        }
        // As the registry wires them.
        QPointer<CompSession> session(f->session.get());
        // Wired only after the possible rebuild, so that the slots reach the controller and
        // session the dashboard will use. The guarded pointer turns a phase change that arrives
        // after the session is gone into a no-op.
        CompetitionSlots wired;
        wired.setTargetPhase = [session](const QString& phase, int lane) {
            if (session) {
                session->setTargetPhase(phase, lane);
            }
        };
        f->controller().setCompetitionSlots(std::move(wired));
        for (int lane = 1; lane <= laneCount; ++lane) {
            // Targets are added in lane order from lane 1, which is why the tests find the target
            // of lane N at index N - 1.
            f->blackBoxTarget(lane, lane + 1);
            assignments.append(f->entrant(lane, 100 + lane));
        }
        // A QVERIFY here would only leave the constructor and let the test run on, so the outcome
        // is kept for the test body to check.
        loaded = f->load(assignments).liveLanes.size() == laneCount;
        navigator.resize(QSize(1280, 800));
        navigator.show();
        RangeDashboardScreen::Options options;
        options.actions = actions;
        // The auto-start countdown has 60 steps, so the default tick of 5 ms lets it run out in
        // about 300 ms. A test that has to read or answer the dialog passes a longer tick.
        options.relayPrompts.autoStartTickMs = autoStartTickMs;
        options.relayPrompts.timeUpRecheckMs = 20;
        // Three hours in microseconds. The first factor is a qint64 because 3 * 3600 * 1000000 =
        // 10,800,000,000 does not fit in 32 bits. Tests that need sighting time left on a lane
        // must add the same three hours to its start.
        options.relayPrompts.clockUs = [] { return nowMicros() + qint64(3) * 3600 * 1000000; };
        screen = new RangeDashboardScreen(services(), options);
        navigator.push(screen);
    }

    // Takes the fixture's pointers as they are at the time of the call. It therefore has to run
    // after the documents branch of the constructor, which replaces the controller and the
    // session.
    DashboardServices services()
    {
        DashboardServices services;
        services.controller = borrowedByDashboard(f->base.controller.get());
        services.lanes = borrowedByDashboard(&f->base.lanes);
        services.sessions = borrowedByDashboard(f->base.repository.get());
        services.health = borrowedByDashboard(&f->base.health);
        services.compSession = borrowedByDashboard(f->session.get());
        services.competition = borrowedByDashboard(f->base.competitionRepo.get());
        return services;
    }

    ControllerService& controller() { return f->controller(); }
    LaneManager& lanes() { return f->lanes(); }
    RelayControlBar* bar() const { return screen->relayControlBar(); }

    // Returns false at once if the button is missing or hidden, but waits for one that is merely
    // not enabled yet. A false result thus means that no click was sent.
    bool press(const QString& name)
    {
        QPushButton* button = bar()->button(name);
        if (button == nullptr || !button->isVisible()) {
            return false;
        }
        // The bar enables its buttons when it next redraws from the lanes; a loaded machine
        // gets there later than the test.
        RelayControlBar* relayBar = bar();
        if (!tarvex::test::waitUntil([relayBar, name] { return relayBar->isButtonActive(name); })) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    shell::ModalOverlay* overlay() { return tarvex::test::openOverlay(navigator); }

    // The open dialog's content of that name.
    QWidget* dialog(const QString& name)
    {
        shell::ModalOverlay* open = overlay();
        // Null covers three cases: no overlay, an overlay without content, and another dialog
        // being open. Callers look the dialog up again each time instead of keeping a pointer,
        // since a dialog may be gone after any turn of the event loop.
        return open != nullptr && open->content() != nullptr && open->content()->objectName() == name
            ? open->content()
            : nullptr;
    }

    bool waitForDialog(const QString& name)
    {
        return tarvex::test::waitUntil([this, name] { return dialog(name) != nullptr; });
    }

    // A missing dialog or label gives an empty string, so a comparison with the expected text
    // fails with a readable message instead of following a null pointer.
    QString text(const QString& dialogName, const QString& labelName)
    {
        QWidget* content = dialog(dialogName);
        auto* label = content ? content->findChild<QLabel*>(labelName) : nullptr;
        return label ? label->text() : QString();
    }

    // True says that the button was found and the click sent, not that it had an effect: a
    // disabled button ignores the click. There is no waiting here, so the dialog must already be
    // open, usually after waitForDialog.
    bool click(const QString& dialogName, const QString& buttonName)
    {
        QWidget* content = dialog(dialogName);
        auto* button = content ? content->findChild<QPushButton*>(buttonName) : nullptr;
        if (button == nullptr) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Puts shots straight into the lane manager without going through a target. Indexes start at 0
    // on every call, so a second call for the same lane would repeat the same positions and
    // timestamps.
    void fire(int lane, int shots, bool sighting = false)
    {
        for (int i = 0; i < shots; ++i) {
            lanes().addShot(lane, relayShot(lane, i), sighting);
        }
    }

    // Every lane started from the relay bar, in sighting.
    bool startAll()
    {
        // The press alone is not enough, as lanes become active later in the event loop. Waiting
        // until there are as many active lanes as assignments means the shots and phase changes
        // that follow meet started lanes.
        return press(QStringLiteral("relayBarStart"))
            && tarvex::test::waitUntil(
                [this] { return lanes().getActiveLanes().size() == assignments.size(); }, 10000);
    }

    // The relay clock moves on by the time and looks at its expiry.
    void advanceRelayClock(qint64 ms)
    {
        // The time has to move before the tick, because the tick compares the clock with the end
        // of the phase. Whatever this opens appears later, so callers go on with waitForDialog.
        relayNowMs += ms;
        controller().relayClock().relayClockTick();
    }

    QString sql(const QString& query) const { return f->sql(query); }

    bool loaded = false;
};

} // namespace

// Each test and each data row builds its own rig, so no relay, selection or prompt state carries
// over from one to the next.
class tst_CompetitionDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks one relay through its whole life: start, sighting end by countdown, match, time up,
    // the end dialog and the summary. The steps build on each other, so the numbers checked late
    // come from the shots fired in the middle.
    void scriptedRelayRunsFromSightingToItsSummary()
    {
        CompetitionRig rig(8);
        QVERIFY(rig.loaded);
        QVERIFY(rig.bar() != nullptr && rig.bar()->isVisible());
        QCOMPARE(rig.bar()->relayLabel()->text(), QStringLiteral("Relay 1 of 3"));
        QCOMPARE(rig.bar()->eventChip()->text(), QStringLiteral("AR 10m"));
        // The total is 60 shots for each loaded lane, 8 * 60 = 480, and is known before any lane
        // has started.
        QCOMPARE(rig.bar()->progressLabel()->text(), QStringLiteral("0 active • 0/480 shots"));
        QCOMPARE(rig.bar()->button(QStringLiteral("relayBarStart"))->text(), QStringLiteral("Start All"));
        QVERIFY(!rig.bar()->isButtonActive(QStringLiteral("relayBarToMatch")));
        QVERIFY(rig.startAll());
        QVERIFY(rig.controller().relayClock().isRunning());
        for (int lane = 1; lane <= 8; ++lane) {
            QCOMPARE(rig.lanes().getLane(lane)->phase, MatchPhase::sighting);
        }

        // Nobody answers: the match starts by itself after the countdown.
        QElapsedTimer waited;
        // Started before the clock moves, so the measured time covers the whole life of the
        // dialog.
        waited.start();
        // 901 seconds is one second past the 15 minutes of sighting.
        rig.advanceRelayClock(901000);
        QVERIFY(rig.waitForDialog(QStringLiteral("sightingCompleteDialog")));
        QCOMPARE(rig.text(QStringLiteral("sightingCompleteDialog"), QStringLiteral("sightingCompleteTitle")),
            QStringLiteral("Sighting Period Complete"));
        QCOMPARE(rig.text(QStringLiteral("sightingCompleteDialog"), QStringLiteral("sightingCompleteText")),
            QStringLiteral("Sighting time has elapsed. All lanes will switch to MATCH phase."));
        // A second expiry while it is open opens nothing more.
        rig.controller().relayClock().sightingExpired().set(true);
        tarvex::test::spinFor(20);
        QCOMPARE(rig.navigator.findChildren<shell::ModalOverlay*>().size(), 1);
        QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
        // 60 steps of 5 ms make 300 ms. A shorter time would mean that the match started without
        // the countdown having run out.
        QVERIFY(waited.elapsed() >= 60 * 5);
        // The lanes change phase after the dialog has closed, so the closed overlay alone does not
        // prove the switch.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (int lane = 1; lane <= 8; ++lane) {
                if (rig.lanes().getLane(lane)->phase != MatchPhase::match) {
                    return false;
                }
            }
            return true;
        }));
        QCOMPARE(rig.controller().relayClock().phase(), MatchPhase::match);
        QVERIFY(!rig.controller().relayClock().sightingExpired().value());
        for (int lane = 1; lane <= 8; ++lane) {
            tarvex::test::FakeTarget& target = *rig.f->base.targets[static_cast<std::size_t>(lane - 1)];
            // The lane state is only the controller's view. This checks that the fake target
            // itself received the command, and the relay line below that the last phase it was
            // told is the match.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return target.countReceived(QStringLiteral("{\"COMP_PHASE\":\"MATCH\"}")) >= 1; }));
            const QList<Json> phases = range::test::relayLinesOf(target, QStringLiteral("PHASE_CHANGE"));
            QVERIFY2(!phases.isEmpty(), qPrintable(QString::number(lane)));
            QCOMPARE(phases.last()["data"]["phase"].get<std::string>(), std::string("MATCH"));
        }

        // Six lanes fire their 60; lane 4 is short; lane 8 shoots a final and ends it.
        for (int lane : { 1, 2, 3, 5, 6, 7 }) {
            rig.fire(lane, 60);
        }
        rig.fire(4, 30);
        // The type is set before the shots and the stop, so that the 24 shots end a final. The end
        // dialog then treats the lane as completed although it is far from 60 shots.
        rig.lanes().setLaneSessionType(8, SessionType::finals);
        rig.fire(8, 24);
        rig.lanes().stopLaneSession(8);
        // Six full lanes give 360 shots, lane 4 adds 30 and lane 8 adds 24, which makes 414. Lane
        // 8's session has stopped, so seven lanes are active while its shots still count.
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.bar()->progressLabel()->text() == QStringLiteral("7 active • 414/480 shots");
        }));

        // 4501 seconds is one second past the 75 minutes of the match.
        rig.advanceRelayClock(4501000);
        QVERIFY(rig.waitForDialog(QStringLiteral("matchTimeExpiredDialog")));
        QCOMPARE(rig.text(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpTitle")),
            QStringLiteral("Match Time Expired"));
        // Lanes 1, 2, 3, 5, 6 and 7 make up the six. The other two are lane 4 with 30 shots and
        // lane 8 with 24.
        QCOMPARE(rig.text(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpCompleted")),
            QStringLiteral("6 / 8 shooters have completed their shots."));
        QCOMPARE(rig.text(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpStillShooting")),
            QStringLiteral("2 still shooting — extend time if needed."));
        // The flag is set while the time-up question is open and has to be cleared again once it
        // is answered, which is checked after the end dialog has opened.
        QVERIFY(rig.screen->presenter().relayEndPromptShown);
        QVERIFY(rig.click(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpEnd")));

        QVERIFY(rig.waitForDialog(QStringLiteral("endRelayDialog")));
        QVERIFY(!rig.screen->presenter().relayEndPromptShown);
        auto* end = qobject_cast<EndRelayDialog*>(rig.dialog(QStringLiteral("endRelayDialog")));
        QVERIFY(end != nullptr);
        // Lane 8's final ended with its shots: completed, without a choice.
        QVERIFY(end->statusChoice(8) == nullptr);
        auto* completed = end->findChild<QWidget*>(QStringLiteral("endRelayRow_8"))
                              ->findChild<QLabel*>(QStringLiteral("endRelayCompleted"));
        QVERIFY(completed != nullptr);
        // The kit's painted check, not a check character the range machine draws in colour.
        QVERIFY(completed->text().isEmpty() && !completed->pixmap().isNull());
        QComboBox* lane4 = end->statusChoice(4);
        QVERIFY(lane4 != nullptr);
        // Lane 4 fired 30 of its 60 shots, so the dialog proposes "did not finish" by itself.
        QCOMPARE(lane4->currentData().toString(), QStringLiteral("dnf"));
        const int withdrawn = lane4->findData(QStringLiteral("withdrawn"));
        lane4->setCurrentIndex(withdrawn);
        // A combo box emits activated only for a choice made by the user, not for setCurrentIndex.
        // Without this line the dialog would not hear of the choice the way it does from a real
        // click.
        Q_EMIT lane4->activated(withdrawn);
        QVERIFY(rig.click(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));

        // The dashboard hands over to the relay results; the summary opens over them.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::NotAvailablePage*>(rig.navigator.top()) != nullptr; }, 10000));
        QVERIFY(rig.waitForDialog(QStringLiteral("relayCompleteDialog")));
        // The one choice is stored in two columns: the status stays dnf, and "withdrawn" goes into
        // the reason.
        const QString lane4Row = rig.sql(
            QStringLiteral("SELECT status || '/' || endReason FROM player_assignments WHERE laneNumber = 4"));
        QCOMPARE(lane4Row, QStringLiteral("dnf/withdrawn"));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTitle")),
            QStringLiteral("Relay 1 Complete"));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteShooters")),
            QStringLiteral("8 shooters  ·  ") + competition::relayGroupDisplayName(rig.f->group));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteHeading")),
            competition::documentsUnavailableText());
        auto* summary = qobject_cast<RelayCompleteDialog*>(rig.dialog(QStringLiteral("relayCompleteDialog")));
        // Documents that cannot be made yet are no failure: no line is red.
        QCOMPARE(summary->reportLines(),
            (QStringList { QStringLiteral("Safety Record — not available yet"),
                QStringLiteral("Relay Summary — not available yet") }));
        for (QLabel* line : summary->findChildren<QLabel*>(QStringLiteral("relayCompleteReport"))) {
            QVERIFY(!line->property("failed").toBool());
        }
        // With no file written there is nothing to open or share, so Done is the only button.
        QCOMPARE(summary->findChildren<QPushButton*>().size(), 1);
        QVERIFY(rig.click(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
    }

    void extendAtSightingEndAddsFiveMinutesAndAsksAgainLater()
    {
        // A tick of 250 ms makes the step from 60 to 59 visible to polling and leaves about 15
        // seconds to press a button before the countdown starts the match by itself.
        CompetitionRig rig(2, false, 250);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        rig.advanceRelayClock(901000);
        QVERIFY(rig.waitForDialog(QStringLiteral("sightingCompleteDialog")));
        QCOMPARE(
            rig.text(QStringLiteral("sightingCompleteDialog"), QStringLiteral("sightingCompleteCountdown")),
            QStringLiteral("Auto-starting match in 60s..."));
        // Finds the button anew on every poll and gives an empty string when the dialog is not
        // there, so it can be used in a wait without holding a pointer.
        const auto startLabel = [&rig] {
            QWidget* content = rig.dialog(QStringLiteral("sightingCompleteDialog"));
            auto* start = content ? content->findChild<QPushButton*>(QStringLiteral("sightingCompleteStart"))
                                  : nullptr;
            return start ? start->text() : QString();
        };
        QCOMPARE(startLabel(), QStringLiteral("Start Match (60)"));
        QVERIFY(tarvex::test::waitUntil([&] { return startLabel() == QStringLiteral("Start Match (59)"); }));
        QCOMPARE(rig.screen->relayPrompts()->autoStartCountdown(), std::optional<int>(59));
        QVERIFY(
            rig.click(QStringLiteral("sightingCompleteDialog"), QStringLiteral("sightingCompleteExtend")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
        // The presenter's flag may drop after the overlay has gone, so it gets its own wait before
        // the clock is examined.
        QVERIFY(tarvex::test::waitUntil([&] { return !rig.screen->presenter().autoStartPromptActive; }));
        QCOMPARE(rig.controller().relayClock().phase(), MatchPhase::sighting);
        QVERIFY(!rig.controller().relayClock().sightingExpired().value());
        // The five minutes are added to the old end and not counted from the click. The clock
        // stood at 900000 - 901000 = -1000 ms, so 299000 ms are left.
        QCOMPARE(rig.controller().relayClock().relayClockRemaining().count(), qint64(300000 - 1000));
        QCOMPARE(rig.lanes().getLane(1)->phase, MatchPhase::sighting);

        // Uses up exactly what is left. The prompt has to come back at zero remaining, not only
        // once the clock has run past the end.
        rig.advanceRelayClock(299000);
        QVERIFY(rig.waitForDialog(QStringLiteral("sightingCompleteDialog")));
        QVERIFY(rig.click(QStringLiteral("sightingCompleteDialog"), QStringLiteral("sightingCompleteStart")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.lanes().getLane(2)->phase == MatchPhase::match; }));
    }

    // Covers the other answer to the time-up question. Unlike the sighting prompt, which asks
    // again after each extension, this one is asked once per dashboard.
    void timeUpExtendsOnceAndDoesNotAskAgain()
    {
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        // The lanes' clocks look hours ahead: their sighting is over, nothing is asked.
        rig.screen->laneActionFlows()->allLanesToPhase(QStringLiteral("MATCH"));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.lanes().getLane(1)->phase == MatchPhase::match
                && rig.lanes().getLane(2)->phase == MatchPhase::match;
        }));
        // Puts the relay clock into its match phase directly, since the lanes were switched here
        // without the sighting prompt. The advance below is then measured against the match time.
        rig.controller().relayClock().startRelayMatchPhase();
        rig.fire(1, 60);
        rig.advanceRelayClock(4501000);
        QVERIFY(rig.waitForDialog(QStringLiteral("matchTimeExpiredDialog")));
        QCOMPARE(rig.text(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpCompleted")),
            QStringLiteral("1 / 2 shooters have completed their shots."));
        QVERIFY(rig.click(QStringLiteral("matchTimeExpiredDialog"), QStringLiteral("timeUpExtend")));
        QVERIFY(tarvex::test::waitUntil([&] { return !rig.screen->presenter().relayEndPromptShown; }));
        // The same sum as at the end of sighting: one second overrun plus a five minute extension
        // leaves 299000 ms.
        QCOMPARE(rig.controller().relayClock().relayClockRemaining().count(), qint64(300000 - 1000));
        // The extension runs out too: the prompt does not come back on this dashboard.
        rig.advanceRelayClock(300000);
        // The advance of 300000 ms passes the 299000 ms left by one second. That no prompt comes
        // cannot be waited for, so the loop runs for 100 ms, about five of the rig's 20 ms
        // rechecks.
        tarvex::test::spinFor(100);
        QVERIFY(rig.overlay() == nullptr);
        QVERIFY(rig.navigator.top() == rig.screen);
    }

    // The stored text can differ from the choice shown: "Weather/Other" is kept as "Weather". The
    // cancel row leaves its stored column empty because that branch returns before using it.
    void endRelayDialogAnswers_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cancel") << false << "Normal Completion"
                                << "";
        QTest::newRow("weather") << true << "Weather/Other"
                                 << "Weather";
        QTest::newRow("safety") << true << "Safety Issue"
                                << "Safety Issue";
    }
    void endRelayDialogAnswers()
    {
        QFETCH(bool, save);
        QFETCH(QString, reason);
        QFETCH(QString, stored);
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        rig.fire(1, 10);
        QVERIFY(rig.press(QStringLiteral("relayBarEndRelay")));
        QVERIFY(rig.waitForDialog(QStringLiteral("endRelayDialog")));
        auto* end = qobject_cast<EndRelayDialog*>(rig.dialog(QStringLiteral("endRelayDialog")));
        // The proposals follow from the shots: lane 1 has fired 10 and is offered dnf, while lane
        // 2 has fired none and is offered dns.
        QCOMPARE(end->statusChoice(1)->currentData().toString(), QStringLiteral("dnf"));
        QCOMPARE(end->statusChoice(2)->currentData().toString(), QStringLiteral("dns"));
        end->reasonChoice()->setCurrentIndex(end->reasonChoice()->findText(reason));
        // In SQL, joining text with NULL gives NULL, so ifnull keeps the status readable while the
        // relay has no reason. A running relay then reads "active/".
        const QString relayRow
            = QStringLiteral("SELECT status || '/' || ifnull(endReason, '') FROM relays WHERE id = '%1'")
                  .arg(rig.f->relay.id);
        QVERIFY(rig.click(QStringLiteral("endRelayDialog"),
            save ? QStringLiteral("endRelaySave") : QStringLiteral("endRelayCancel")));
        if (!save) {
            QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
            // Gives a wrongly started save or page change time to show itself before the checks
            // that nothing has changed.
            tarvex::test::spinFor(100);
            QCOMPARE(rig.navigator.top(), static_cast<QWidget*>(rig.screen));
            QCOMPARE(rig.sql(relayRow), QStringLiteral("active/"));
            QCOMPARE(rig.controller().assignmentForLane(1)->status, competition::AssignmentStatus::shooting);
            QVERIFY(rig.lanes().getLane(1)->isSessionActive);
            return;
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::NotAvailablePage*>(rig.navigator.top()) != nullptr; }, 10000));
        QCOMPARE(rig.sql(relayRow), QStringLiteral("completed/") + stored);
        // The inner query sorts by lane before the statuses are joined, so the text reads lane 1
        // first: "dnf,dns".
        QCOMPARE(rig.sql(QStringLiteral("SELECT group_concat(status, ',') FROM (SELECT status FROM "
                                        "player_assignments ORDER BY laneNumber)")),
            QStringLiteral("dnf,dns"));
        QVERIFY(rig.waitForDialog(QStringLiteral("relayCompleteDialog")));
    }

    // Two zeros are held back to back, and the second must wait until the first is answered. Once
    // both are decided, the queue has to be empty and its claim on the prompt released.
    void heldZeroScoresOpenOneReviewAtATimeAndAreLogged()
    {
        CompetitionRig rig(3);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        rig.fire(2, 4);
        rig.fire(3, 7);
        ZeroReviewQueue& queue = rig.controller().zeroReview();
        training::Shot zero;
        zero.decimalScore = 0.0;
        int mostCardsShown = 0;
        // Besides counting the visible cards, each call records the highest count so far. As the
        // waits poll through it, the check for a maximum of one near the end covers the whole run
        // and not just the last moment.
        const auto cards = [&] {
            int shown = 0;
            for (ZeroReviewCard* card : rig.navigator.findChildren<ZeroReviewCard*>()) {
                shown += card->isVisible() ? 1 : 0;
            }
            mostCardsShown = std::max(mostCardsShown, shown);
            return shown;
        };
        // Null when no card is visible. It is followed without a check only after a wait has seen
        // exactly one card.
        const auto shownCard = [&]() -> ZeroReviewCard* {
            for (ZeroReviewCard* card : rig.navigator.findChildren<ZeroReviewCard*>()) {
                if (card->isVisible()) {
                    return card;
                }
            }
            return nullptr;
        };
        // Lane 3 is held before lane 2, so that showing lane 3 first proves the order of arrival
        // and not the order of lane numbers.
        queue.hold(3, zero, Json::object(), false);
        queue.hold(2, zero, Json::object(), false);
        QVERIFY(tarvex::test::waitUntil([&] { return cards() == 1; }));
        QCOMPARE(shownCard()->shownLane(), std::optional<int>(3));
        // Lane 3 holds seven shots: the held one is its eighth.
        QCOMPARE(shownCard()
                     ->findChild<QLabel*>(QStringLiteral("zeroReviewSubtitle"))
                     ->text()
                     .contains(QStringLiteral("Shot 8")),
            true);
        QVERIFY(rig.screen->presenter().reviewDialogOpen);
        QTest::mouseClick(
            shownCard()->findChild<QPushButton*>(QStringLiteral("zeroReviewAccept")), Qt::LeftButton);
        // The count stands first so that the card is looked into only when one is shown; between
        // the two reviews there may be none.
        QVERIFY(tarvex::test::waitUntil([&] { return cards() == 1 && shownCard()->shownLane() == 2; }));
        QTest::mouseClick(
            shownCard()->findChild<QPushButton*>(QStringLiteral("zeroReviewReshoot")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return cards() == 0 && !queue.reviewPromptClaimed(); }));
        QCOMPARE(mostCardsShown, 1);
        QVERIFY(!queue.hasHold(2) && !queue.hasHold(3));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.sql(QStringLiteral("SELECT group_concat(lane || ':' || decision, ',') FROM "
                                          "(SELECT lane, decision FROM zero_review_log ORDER BY id)"))
                != QStringLiteral("3:PENDING,2:PENDING");
        }));
        // The log is written after the queue has let go of the shots, so each lane's entry is
        // polled until it is no longer pending. The wording of the decision itself is left open.
        QVERIFY(tarvex::test::waitUntil([&] {
            return !rig.sql(QStringLiteral("SELECT decision FROM zero_review_log WHERE lane = 3"))
                        .contains(QStringLiteral("PENDING"))
                && !rig.sql(QStringLiteral("SELECT decision FROM zero_review_log WHERE lane = 2"))
                        .contains(QStringLiteral("PENDING"));
        }));
    }

    // Prints from a relay that has not ended, with one report written and the other failing, so
    // that both kinds of line appear in the same summary. A failed report must not take away the
    // buttons for the file that exists.
    void printShowsTheFileThatWasWrittenAndActsOnIt()
    {
        CompetitionRig rig(1, true);
        QVERIFY(rig.loaded);
        QVERIFY(rig.press(QStringLiteral("relayBarPrint")));
        QVERIFY(rig.waitForDialog(QStringLiteral("relayCompleteDialog")));
        auto* summary = qobject_cast<RelayCompleteDialog*>(rig.dialog(QStringLiteral("relayCompleteDialog")));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteHeading")),
            QStringLiteral("PDFs saved to Tarvex Results:"));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteShooters")),
            QStringLiteral("1 shooter  ·  ") + competition::relayGroupDisplayName(rig.f->group));
        // A relay still running is not called complete: the summary says so, with the time of its scores.
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTitle")),
            QStringLiteral("Relay 1 in progress"));
        QVERIFY(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTime"))
                    .startsWith(QStringLiteral("Scores as of ")));
        // The saved line shows the file name without its folder, and the failed line carries the
        // message of the exception thrown by the writer.
        QCOMPARE(summary->reportLines(),
            (QStringList { QStringLiteral("Safety Record — relay_1_safety.pdf"),
                QStringLiteral("Relay Summary FAILED — disk full") }));
        const QList<QLabel*> lines = summary->findChildren<QLabel*>(QStringLiteral("relayCompleteReport"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(!lines[0]->property("failed").toBool());
        QVERIFY(lines[1]->property("failed").toBool());
        QVERIFY(lines[1]->styleSheet().contains(QStringLiteral("#f85149")));
        // Each line leads with the kit's sign in its colour: a check for the saved, a cross for the failed.
        const QList<QLabel*> marks
            = summary->findChildren<QLabel*>(QStringLiteral("relayCompleteReportSign"));
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0]->property("sign").toInt(), static_cast<int>(shell::KitIcon::check));
        QCOMPARE(marks[1]->property("sign").toInt(), static_cast<int>(shell::KitIcon::close));
        QVERIFY(!marks[1]->pixmap().isNull());
        auto* check = summary->findChild<QLabel*>(QStringLiteral("relayCompleteCheck"));
        QVERIFY(check->text().isEmpty() && !check->pixmap().isNull());
        for (QLabel* line : lines) {
            QVERIFY2(!tarvex::test::holdsPictureCharacter(line->text()), qPrintable(line->text()));
        }
        // The same home and folder the rig gave its writer, so the paths handed to the system
        // actions are compared with the file actually written.
        const QString file = rig.documents ? rig.f->base.session.home->filePath(
                                 QStringLiteral("docs/Tarvex Results/Autumn_Cup/relay_1_safety.pdf"))
                                           : QString();
        QVERIFY(rig.click(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteOpenFolder")));
        QCOMPARE(rig.actions->revealed, QStringList { file });
        QVERIFY(rig.click(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteShare")));
        QVERIFY(rig.click(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteShare")));
        // The two presses of Share give two entries. The button has to work again after its first
        // use, while the folder was opened once.
        QCOMPARE(rig.actions->shared, (QStringList { file, file }));
        // Both stay open until Done.
        QVERIFY(rig.dialog(QStringLiteral("relayCompleteDialog")) != nullptr);
        QVERIFY(rig.click(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
        // After printing, Done leads back to the dashboard. Only an ended relay hands over to the
        // results page.
        QCOMPARE(rig.navigator.top(), static_cast<QWidget*>(rig.screen));
    }

    // Each row names a flow and the exact question it must ask. The numbers in the texts come from
    // the lane states set up in the matching branch of the test.
    void laneQuestionsAskBeforeActing_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("to match with sighting left")
            << "match"
            << "Switch to Match?"
            << "Sighter time remaining: 4:05\nSwitch to match phase?";
        QTest::newRow("back to sighting")
            << "sight"
            << "Switch back to Sighting?"
            << "This is unusual. 10 match shots already fired.\nSwitch back to sighting?";
        QTest::newRow("DNF without a name")
            << "dnf"
            << "Mark DNF?"
            << "Mark this player on Lane 3 as Did Not Finish? Their partial score will be saved.";
    }
    void laneQuestionsAskBeforeActing()
    {
        QFETCH(QString, flow);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CompetitionRig rig(3);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        // Gives two counts per target, match and sighter, in target order; three lanes make six
        // numbers. Comparing whole lists shows an unwanted command to any lane.
        const auto phaseCommands = [&rig] {
            QList<int> counts;
            for (const auto& target : rig.f->base.targets) {
                counts << target->countReceived(QStringLiteral("{\"COMP_PHASE\":\"MATCH\"}"))
                       << target->countReceived(QStringLiteral("{\"COMP_PHASE\":\"SIGHTER\"}"));
            }
            return counts;
        };
        // Taken after the start, so commands sent by starting the lanes are part of the baseline.
        const QList<int> before = phaseCommands();
        if (flow == QStringLiteral("match")) {
            // Lane 1's sighting clock stands 4 min 5 s before its end.
            rig.lanes().updateLane(1, [](const LaneState& state) {
                LaneChanges changes;
                // Time left is start plus duration minus the prompts' clock, which runs three
                // hours ahead. The three hours and the duration cancel out and leave 245.5
                // seconds. The extra half second gives the click time to arrive while the question
                // still reads 4:05.
                changes.timerStartedAt = nowMicros() + qint64(3) * 3600 * 1000000 - state.phaseDuration
                    + qint64(245) * 1000000 + 500000;
                return state.with(changes);
            });
            QVERIFY(rig.press(QStringLiteral("relayBarToMatch")));
        } else if (flow == QStringLiteral("sight")) {
            // Changed in the lane manager only. The command counts were taken before this and must
            // still match at the end, so this setup may not reach the targets.
            rig.lanes().changeLanePhase(2, MatchPhase::match);
            rig.lanes().changeLanePhase(3, MatchPhase::match);
            // Three and seven shots give the 10 match shots named in the question. Lane 1 stays in
            // sighting.
            rig.fire(2, 3);
            rig.fire(3, 7);
            QVERIFY(rig.press(QStringLiteral("relayBarToSight")));
        } else {
            rig.lanes().updateLane(3, [](const LaneState& state) {
                // The player is shared through a pointer, so a copy is made and emptied. Clearing
                // the name in place would change it for every other holder of the same player.
                auto nameless = std::make_shared<players::Player>(*state.shooter);
                nameless->name.clear();
                LaneChanges changes;
                changes.shooter = nameless;
                return state.with(changes);
            });
            rig.screen->laneActionFlows()->markDnf(3);
        }
        QVERIFY(rig.waitForDialog(QStringLiteral("confirmDialog")));
        QCOMPARE(rig.text(QStringLiteral("confirmDialog"), QStringLiteral("dialogTitle")), title);
        QCOMPARE(rig.text(QStringLiteral("confirmDialog"), QStringLiteral("dialogText")), text);
        // Cancel changes nothing.
        QVERIFY(rig.click(QStringLiteral("confirmDialog"), QStringLiteral("confirmNo")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() == nullptr; }));
        tarvex::test::spinFor(50);
        QCOMPARE(rig.lanes().getActiveLanes().size(), qsizetype(3));
        QCOMPARE(rig.lanes().getLane(1)->phase, MatchPhase::sighting);
        // Lane 2 was put into the match by this test's own setup in the "sight" flow, so an
        // unchanged lane means match there and sighting in the other flows.
        QCOMPARE(rig.lanes().getLane(2)->phase,
            flow == QStringLiteral("sight") ? MatchPhase::match : MatchPhase::sighting);
        QVERIFY(rig.controller().assignmentForLane(3)->status != competition::AssignmentStatus::dnf);
        QCOMPARE(phaseCommands(), before);
    }

    void dnfStopsTheLaneAndStoresItsStatus()
    {
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        // The last argument marks the shots as sighting shots, so the lane is given up before it
        // has fired a single match shot.
        rig.fire(2, 12, true);
        rig.screen->laneActionFlows()->markDnf(2);
        QVERIFY(rig.waitForDialog(QStringLiteral("confirmDialog")));
        QCOMPARE(rig.text(QStringLiteral("confirmDialog"), QStringLiteral("dialogText")),
            QStringLiteral("Mark Shooter 2 on Lane 2 as Did Not Finish? Their partial score will be saved."));
        QVERIFY(rig.click(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.controller().assignmentForLane(2)->status == competition::AssignmentStatus::dnf;
        }));
        QVERIFY(!rig.lanes().getLane(2)->isSessionActive);
        QVERIFY(rig.lanes().getLane(1)->isSessionActive);
        // The status in memory changes before the row in the database does, so the stored value
        // has its own wait.
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.sql(QStringLiteral("SELECT status FROM player_assignments WHERE laneNumber = 2"))
                == QStringLiteral("dnf");
        }));
    }

    // With a single lane, marking it dnf leaves nobody shooting. The relay must then complete and
    // hand over to the results without the end dialog being asked.
    void lastLaneOutCompletesTheRelayAndHandsOver()
    {
        CompetitionRig rig(1);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        rig.fire(1, 20);
        rig.screen->laneActionFlows()->markDnf(1);
        QVERIFY(rig.waitForDialog(QStringLiteral("confirmDialog")));
        QVERIFY(rig.click(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.controller().relayCompleted().value(); }));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::NotAvailablePage*>(rig.navigator.top()) != nullptr; }));
        QCOMPARE(rig.navigator.top()->findChild<QLabel*>(QStringLiteral("notAvailableText"))->text(),
            QStringLiteral("Relay results is not available yet."));
        QVERIFY(rig.waitForDialog(QStringLiteral("relayCompleteDialog")));
        QCOMPARE(rig.text(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteShooters")),
            QStringLiteral("1 shooter  ·  ") + competition::relayGroupDisplayName(rig.f->group));
        QCOMPARE(rig.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(rig.f->relay.id)),
            QStringLiteral("completed"));
    }

    // These are the two cases in which switching needs no confirmation: no whole second of
    // sighting is left, or no lane would be pulled out of the match.
    void switchingAllLanesWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("match under a second before the end") << "MATCH";
        QTest::newRow("sighting with no lane in the match") << "SIGHTER";
    }
    void switchingAllLanesWithoutAQuestion()
    {
        QFETCH(QString, phase);
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        if (phase == QStringLiteral("MATCH")) {
            for (int lane : { 1, 2 }) {
                rig.lanes().updateLane(lane, [](const LaneState& state) {
                    LaneChanges changes;
                    // The same sum as for the 4:05 question but with 0.4 seconds left, which is
                    // under one second and therefore not worth asking about.
                    changes.timerStartedAt
                        = nowMicros() + qint64(3) * 3600 * 1000000 - state.phaseDuration + 400000;
                    return state.with(changes);
                });
            }
        }
        // Index 1 is the target of lane 2, the last lane of this rig.
        tarvex::test::FakeTarget& target = *rig.f->base.targets[1];
        const QString sent = QStringLiteral("{\"COMP_PHASE\":\"%1\"}").arg(phase);
        // Starting the lanes may already have sent this command, so the test asks for exactly one
        // more than before instead of a fixed number.
        const int before = target.countReceived(sent);
        rig.screen->laneActionFlows()->allLanesToPhase(phase);
        QVERIFY(tarvex::test::waitUntil([&] { return target.countReceived(sent) == before + 1; }));
        QVERIFY(rig.overlay() == nullptr);
    }

    void relayBarFollowsTheSelection()
    {
        CompetitionRig rig(4);
        QVERIFY(rig.loaded);
        QCOMPARE(rig.bar()->selectButton()->text(), QStringLiteral("Select"));
        QVERIFY(!rig.bar()->button(QStringLiteral("relayBarPause"))->isVisible());
        // Two of the four lanes are selected, so the button labels change and Start must leave
        // lanes 1 and 3 alone.
        rig.screen->presenter().setSelectedLanes({ 2, 4 });
        QCOMPARE(rig.bar()->selectButton()->text(), QStringLiteral("Selected (2)"));
        QCOMPARE(rig.bar()->button(QStringLiteral("relayBarStart"))->text(), QStringLiteral("Start Sel"));
        QVERIFY(rig.press(QStringLiteral("relayBarStart")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.lanes().getActiveLanes().size() == 2; }));
        QVERIFY(!rig.lanes().getLane(1)->isSessionActive && rig.lanes().getLane(4)->isSessionActive);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.bar()->button(QStringLiteral("relayBarPause"))->isVisible(); }));
        QCOMPARE(rig.bar()->button(QStringLiteral("relayBarPause"))->text(), QStringLiteral("Pause Sel"));
        QVERIFY(rig.bar()->isButtonActive(QStringLiteral("relayBarToMatch")));
        QCOMPARE(rig.bar()->button(QStringLiteral("relayBarPrep"))->text(), QStringLiteral("Prep Relay 2"));

        // "Select All" adds the connected lanes; "Deselect All" empties.
        QAction* all = nullptr;
        QAction* none = nullptr;
        // The entries are found by their data and not by their text, so a change of wording does
        // not break the lookup.
        for (QAction* action : rig.bar()->selectMenu()->actions()) {
            all = action->data() == QStringLiteral("all") ? action : all;
            none = action->data() == QStringLiteral("none") ? action : none;
        }
        all->trigger();
        QCOMPARE(rig.screen->presenter().selectedLanes(), (QSet<int> { 1, 2, 3, 4 }));
        QCOMPARE(rig.bar()->selectButton()->text(), QStringLiteral("Selected (4)"));
        none->trigger();
        QVERIFY(rig.screen->presenter().selectedLanes().isEmpty());
        QCOMPARE(rig.bar()->button(QStringLiteral("relayBarStart"))->text(), QStringLiteral("Start All"));

        // The USB entries wait for a backup drive.
        for (QAction* action : rig.bar()->toolsMenu()->actions()) {
            if (action->data() == QStringLiteral("usb_export")
                || action->data() == QStringLiteral("usb_verify")) {
                QVERIFY(!action->isEnabled());
            }
        }
    }

    // The bar's sync is the kit's turning arrows, standing out from the bar, and nothing on the bar
    // shows a picture character: the range machine's fonts drew the circle arrow in colour or as an
    // empty box.
    void theRelayBarsSyncIsTheKitsSign()
    {
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        auto* sync = rig.bar()->findChild<QToolButton*>(QStringLiteral("relayBarSync"));
        QVERIFY(sync != nullptr && sync->isVisible());
        QVERIFY(sync->text().isEmpty());
        QVERIFY(!sync->icon().isNull());
        QCOMPARE(sync->property("sign").toInt(), static_cast<int>(shell::KitIcon::refresh));
        QCOMPARE(sync->accessibleName(), QStringLiteral("Sync shots with targets"));
        tarvex::test::layOutPending();
        QWidget* window = sync->window();
        // The window is grabbed instead of the button alone, so that the picture includes the
        // bar's background, against which the contrast is measured. The button's corner is mapped
        // into window coordinates for this.
        const QImage drawn = window->grab(QRect(sync->mapTo(window, QPoint(0, 0)), sync->size())).toImage();
        const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        const QStringList left = tarvex::test::shownPictureCharacters(*rig.bar());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    void comingPagesOpenTheirPlaceholders_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("page");
        QTest::newRow("next relay") << "prep"
                                    << "Next relay is not available yet.";
        QTest::newRow("late join picker") << "late"
                                          << "Shooter picker is not available yet.";
    }
    void comingPagesOpenTheirPlaceholders()
    {
        QFETCH(QString, action);
        QFETCH(QString, page);
        CompetitionRig rig(2);
        QVERIFY(rig.loaded);
        if (action == QStringLiteral("prep")) {
            QVERIFY(rig.press(QStringLiteral("relayBarPrep")));
        } else if (action == QStringLiteral("late")) {
            // An entrant of the competition not placed on any lane yet.
            rig.f->entrant(7);
            // Removes only the placement on a lane and keeps the player, which leaves the late
            // join somebody to offer.
            rig.f->db().execute(QStringLiteral("DELETE FROM player_assignments WHERE laneNumber = 7"));
            rig.screen->laneActionFlows()->lateJoin(5);
        } else {
            for (QAction* entry : rig.bar()->toolsMenu()->actions()) {
                if (entry->data() == action) {
                    entry->trigger();
                }
            }
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::NotAvailablePage*>(rig.navigator.top()) != nullptr; }));
        QCOMPARE(rig.navigator.top()->findChild<QLabel*>(QStringLiteral("notAvailableText"))->text(), page);
    }

    void competitionDashboardPictures_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("review");
        QTest::newRow("relay bar") << "competition_relay_bar_1280x800.png" << false;
        QTest::newRow("zero review") << "competition_zero_review_1280x800.png" << true;
    }
    // Compares the whole window with a stored picture. The lanes are given different states on
    // purpose: match and sighting shots in different numbers, and lane 4 without any.
    void competitionDashboardPictures()
    {
        QFETCH(QString, reference);
        QFETCH(bool, review);
        CompetitionRig rig(4);
        QVERIFY(rig.loaded);
        QVERIFY(rig.startAll());
        rig.fire(1, 12);
        rig.fire(2, 7);
        rig.fire(3, 3, true);
        if (review) {
            training::Shot zero;
            zero.decimalScore = 0.0;
            // A shot held for review opens its card over the dashboard, which is the only
            // difference between the two pictures.
            rig.controller().zeroReview().hold(2, zero, Json::object(), false);
            QVERIFY(tarvex::test::waitUntil([&] { return rig.overlay() != nullptr; }));
        }
        tarvex::test::spinFor(100);
        // A count that lands late in that while changes the bar only after the passes it asks for.
        tarvex::test::layOutPending();
        // The comparison returns an empty text when the pictures agree and otherwise the reason,
        // which is passed on as the failure message.
        const QString why = tarvex::test::referencePictureMismatch(
            rig.navigator.grab().toImage(), tarvex::test::testDataPath(reference));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// here, after the class definition.
TARVEX_TEST_MAIN(tst_CompetitionDashboard)
#include "tst_competition_dashboard.moc"
