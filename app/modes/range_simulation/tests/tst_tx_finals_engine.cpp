/*
 * Plays simulated pistol finals through the session service on a hand-advanced clock and checks
 * what comes out: spoken lines, TV payloads, lane timers and lane standings. A rig wires the
 * service to a real lane manager and to callbacks that append to lists; each step advances the
 * tick source, lets Qt deliver events and fires the shots the real lanes owe. The tests run the
 * rig until a clock or engine condition holds, act as the range officer, then compare the recorded
 * lists with totals that follow from fixed scores. The engine has to be started before its clock,
 * and simulated time moves only when a test advances it. The last test needs no final: it checks
 * how timer and standings calls become display and relay messages.
 */
#include "audio/finals_voice_backend.h"
#include "competition/finals/announcer.h"
#include "modes/range_simulation/academy_finals_session_service.h"
#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/tx_finals_outputs.h"
#include "modes/range_simulation/tx_finals_range_outputs.h"
#include "competition/finals/finals_output_hooks.h"
#include "recording_sound_player.h"
#include "recording_speech_engine.h"

#include <QCoreApplication>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace engine_rig
{

// One recorded laneTimer call. A remaining of -1 marks a window's close and comes with an empty
// label; relay says whether the push is also meant for the relay copy, not just the lane's
// display.
struct TimerPush {
    int lane = 0;
    int remaining = 0;
    QString label;
    bool relay = false;
};

// Rank r scores 10.0 + (8 − r) × 0.1 on every shot; each series shot k at k × 20 s, a single or medal
// shot at 20 s, except rank 1's shot 11, fired at 62 s, after its window's end.
HistoricalField rankedField(int size)
{
    HistoricalField field;
    for (int rank = 1; rank <= size; ++rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Finalist %1").arg(rank);
        competitor.nation = QStringLiteral("N%1").arg(rank);
        // Rank 1 gets 10.7, rank 6 gets 10.2 and rank 8 gets 10.0. The steps of 0.1 keep the
        // ghosts from ever tying, and the rig's default real scores of 9.5 and 9.4 lie below them
        // all, so the order of elimination is known in advance.
        const double score = 10.0 + 0.1 * (8 - rank);
        for (int n = 1; n <= 24; ++n) {
            QString tag = n <= 5 ? QStringLiteral("series1")
                : n <= 10        ? QStringLiteral("series2")
                                 : QStringLiteral("single_%1").arg(n);
            // Times count from the opening of the shot's own window, so they start again with
            // series 2: shot 5 falls at 100 s, shot 6 at 20 s and shot 7 at 40 s. Shots 11 to 24
            // each have a window to themselves.
            const qint64 t = n <= 10 ? 20000 * ((n - 1) % 5 + 1) : (rank == 1 && n == 11 ? 62000 : 20000);
            // Shots must be appended in number order from 1 to 24. The position differs by rank
            // and by shot, so no two shots in the field share the same coordinates.
            competitor.shots.append(CompetitorShot { n, t, score, false, 0.2 * rank, -0.1 * n, tag });
        }
        field.append(competitor);
    }
    return field;
}

// Seats two real shooters, Ann on lane 3 and Bea on lane 4. With the default field of 8, Finalists
// 1 to 6 then fill lanes 5 to 10 and ranks 7 and 8 get no lane. Many expected values below rest on
// these lane numbers.
TxFinalsLineup twoRealLanes(int fieldSize = 8)
{
    AcademyCatalogEvent event;
    event.id = QStringLiteral("apm_final");
    event.discipline = QStringLiteral("AP");
    event.gender = QStringLiteral("M");
    event.competitionName = QStringLiteral("World Cup");
    event.city = QStringLiteral("Lima");
    event.country = QStringLiteral("PER");
    event.date = QStringLiteral("2024-05-01");
    event.eventName = QStringLiteral("10m Air Pistol Men");
    QList<RealLaneAssignment> lanes;
    for (const auto& [lane, name] : { std::pair { 3, "Ann" }, std::pair { 4, "Bea" } }) {
        RealLaneAssignment assignment;
        assignment.lane = lane;
        players::Player player;
        player.id = QString::fromLatin1(name).toLower();
        player.name = QString::fromLatin1(name);
        assignment.player = player;
        lanes.append(assignment);
    }
    TxFinalsLineup lineup;
    lineup.event = event;
    lineup.field = rankedField(fieldSize);
    lineup.realLanes = lanes;
    return lineup;
}

// A final on a real lane manager with recording outputs; real shooters fire through addShot.
struct FinalRig {
    // Declaration order matters from here to the engine: members are destroyed in reverse, so the
    // engine goes first, while the ticks, lanes, announcer and recording lists it reaches are
    // still alive. Moving it above any of them would leave it or its callbacks with dangling
    // references.
    ManualSimTickSource ticks;
    range::LaneManager lanes;
    audio::test::RecordingPlayerFactory players;
    // Both factories hand out recorders, so announcements run through the real backend and
    // announcer without speech or sound hardware.
    audio::FinalsVoiceBackend backend { [] { return std::make_unique<audio::test::RecordingSpeechEngine>(); },
        players.factory() };
    finals::Announcer announcer { backend };
    QStringList spoken;
    QList<Json> tv;
    QList<TimerPush> timers;
    QList<QPair<int, Json>> standings;
    std::unique_ptr<AcademyFinalsSessionService> engine;
    // Each real lane's score per shot; a lane left out fires nothing.
    QHash<int, std::function<double(int shot)>> realScores;
    // Simulated seconds between the rig first seeing a firing window open and the real lanes
    // shooting. Tests change it mid-final: 20 matches the ghosts' single shots, 0 fires on the
    // next step.
    int fireAfterSeconds = 25;
    // Tick time at which the current firing window was first seen open, or -1 when none is. It is
    // reset between windows so that each one gets the full delay.
    qint64 windowOpenedAt = -1;

    explicit FinalRig(TxFinalsLineup lineup = twoRealLanes())
    {
        // Connected before the engine exists, so the very first announcement is recorded too; a
        // test relies on entry 0 of the list being the introduction.
        QObject::connect(&announcer, &finals::Announcer::announced, &announcer,
            [this](const QString& text) { spoken.append(text); });
        AcademyFinalsSessionService::Outputs outputs;
        // The output callbacks capture this, so a rig must stay at the address where it was built.
        outputs.tvState = [this](const Json& payload) { tv.append(payload); };
        outputs.laneTimer = [this](int lane, int remaining, const QString& label, bool relay) {
            timers.append({ lane, remaining, label, relay });
        };
        outputs.laneStandings = [this](int lane, const Json& payload) { standings.append(QPair<int, Json>(lane, payload)); };
        AcademyFinalsSessionService::Services services;
        services.announcer = &announcer;
        // Has to be taken before the lineup is moved into the engine below, after which its event
        // can no longer be relied on.
        const QString subtitle = AcademyFinalsSessionService::subtitleOf(lineup.event);
        engine = std::make_unique<AcademyFinalsSessionService>(
            lanes, std::move(lineup), ticks, services, outputs, subtitle, 6);
        // Default scores: lane 3 stands at 114.0 after 12 shots and lane 4 at 112.8, so lane 4
        // goes first. Inserting again for the same lane replaces its function, which is how tests
        // alter the outcome.
        realScores.insert(3, [](int) { return 9.5; });
        realScores.insert(4, [](int) { return 9.4; });
    }

    // Starts the engine first and the clock second. Kept out of the constructor so that a test can
    // change scores or attach a shot tap before anything runs.
    void start()
    {
        engine->startFinalsEngine();
        engine->startFinalsClock();
    }

    const AcademyFinalsClockState& clock() { return engine->clock().state(); }

    // The real lanes fire what they owe once the firing window has been open a while.
    void fireRealShots()
    {
        const AcademyFinalsClockState& state = clock();
        // Windows that expect no shots are skipped even while open, so the real lanes fire only
        // when they owe something.
        const bool firing = state.windowOpen && expectedShotsOf(state.window) > 0;
        if (!firing) {
            windowOpenedAt = -1;
            return;
        }
        if (windowOpenedAt < 0) {
            windowOpenedAt = ticks.nowMs();
        }
        // Compares tick milliseconds, not the countdown: with the default 25 the lanes fire once
        // 25000 ms have passed since the window was first seen open.
        if (ticks.nowMs() - windowOpenedAt < fireAfterSeconds * 1000) {
            return;
        }
        for (auto it = realScores.constBegin(); it != realScores.constEnd(); ++it) {
            const int lane = it.key();
            // A ranked lane is out of the final and fires no more. The lane test must come before
            // getLane below, as a disposed engine has released its lanes.
            if (engine->rules().finalRankOf(lane) || !lanes.hasLane(lane)) {
                continue;
            }
            // Counts the window's shots afresh on each pass, so a lane fires exactly what is
            // missing: all shots of a series in a single step, or just one after a shot was
            // voided.
            while (static_cast<int>(
                       shotsOfWindow(state.window, state.shotNumber, lanes.getLane(lane)->matchShots).size())
                < expectedShotsOf(state.window)) {
                // The number of the shot within the whole match, counted from 1, which is also
                // what the score function receives. After a void the count has dropped, so the
                // replacement takes the voided shot's number.
                const int index = static_cast<int>(lanes.getLane(lane)->matchShots.size()) + 1;
                training::Shot shot;
                shot.decimalScore = it.value()(index);
                shot.score = static_cast<int>(shot.decimalScore);
                shot.x = 0.3 * index;
                shot.index = index;
                // A refused shot leaves the count unchanged, so without this break the loop would
                // never end.
                if (!lanes.addShot(lane, shot)) {
                    break;
                }
            }
        }
    }

    // Moves the final on by 100 ms. Events are processed once so that the rig sees the clock's new
    // state before firing, and again so that whatever the shots set off is delivered before the
    // caller looks.
    void step()
    {
        ticks.advance(100);
        QCoreApplication::processEvents();
        fireRealShots();
        QCoreApplication::processEvents();
    }

    // Until the condition holds; false after the limit (simulated seconds).
    bool runUntil(const std::function<bool()>& done, int limitSeconds = 4000)
    {
        // Ten steps make one simulated second, so the default limit of 4000 s allows 40000 steps.
        // The condition is tested before each step: if it already holds, no time passes. Tests
        // also pass a condition that is never true, simply to let a set time go by, and then
        // ignore the result.
        for (int i = 0; i < limitSeconds * 10; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }

    // True only while the window is open. The shot number is the last one the window covers, so
    // series 1 is asked for with 5, series 2 with 10, and a single shot with its own number.
    bool inWindow(AcademyFinalsWindow window, int shot)
    {
        return clock().window == window && clock().shotNumber == shot && clock().windowOpen;
    }
};

// Finds a lane's row in a TV payload's ranking. A lane that isn't listed gives a null Json, on
// which a later at() throws, so a missing row fails the test instead of passing unnoticed.
Json entryOf(const Json& payload, int lane)
{
    for (const Json& entry : payload.at("ranking")) {
        if (entry.at("lane").get<int>() == lane) {
            return entry;
        }
    }
    return Json();
}

// Lists the keys in iteration order. The caller compares that order with the board's, so this must
// not sort them.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

} // namespace engine_rig

using namespace engine_rig;

// Qt Test runs each private slot as a test of its own. Those that play a final build their own
// rig, so no clock, lane or score carries over from one to the next.
class tst_TxFinalsEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subtitleJoinsThePartsGiven()
    {
        AcademyCatalogEvent event = twoRealLanes().event;
        QCOMPARE(AcademyFinalsSessionService::subtitleOf(event),
            QStringLiteral("World Cup · Lima, PER · 2024-05-01 · 10m Air Pistol Men"));
        // Without a city the whole place part goes, the country included, and no doubled separator
        // is left behind. The sub-event name is added at the end.
        event.city.clear();
        event.subEventName = QStringLiteral("Final");
        QCOMPARE(AcademyFinalsSessionService::subtitleOf(event),
            QStringLiteral("World Cup · 2024-05-01 · 10m Air Pistol Men · Final"));
    }

    void aWholeFinalInAutoReachesTheMedals()
    {
        FinalRig rig;
        rig.start();
        // value() gives an empty string when nothing was spoken, so the comparison fails cleanly
        // where an index would run off the list.
        QCOMPARE(rig.spoken.value(0), officer_lines::introducing);
        QCOMPARE(rig.engine->realLanes(), QList<int>({ 3, 4 }));
        QCOMPARE(rig.lanes.getLane(5)->shooter->name, QStringLiteral("Finalist 1"));
        QCOMPARE(rig.lanes.getLane(10)->shooter->name, QStringLiteral("Finalist 6"));
        QVERIFY(!rig.lanes.hasLane(11));

        // Rank 1's shot 11 is due at 62 s of a 50 s window: it comes with the STOP.
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::single, 11); }));
        const qint64 opened = rig.ticks.nowMs();
        QVERIFY(rig.runUntil([&] { return !rig.clock().windowOpen; }));
        QCOMPARE(rig.lanes.getLane(5)->matchShots.size(), std::size_t(11));
        // The real lanes shot at 25 s and the other ghosts at 20 s, but rank 1's missing shot
        // keeps the window from closing early, so it runs its full 50 s.
        QVERIFY(rig.ticks.nowMs() - opened >= 50000);

        QVERIFY(rig.runUntil([&] { return rig.engine->isComplete(); }));
        const QList<TxFinalsStanding>& standings = rig.engine->standings();
        // Lane 4 alone lowest after shot 12, lane 3 after shot 14; then the ghosts by the schedule.
        QCOMPARE(rig.engine->rules().finalRankOf(4), 8);
        // After 14 shots lane 3 has 9.5 × 14 = 133.0, while the lowest ghost, on lane 10, has 10.2
        // × 14 = 142.8. The ghosts leave later, which gives lane 5 with 10.7 a shot the gold and
        // lane 6 with 10.6 the silver.
        QCOMPARE(rig.engine->rules().finalRankOf(3), 7);
        QCOMPARE(rig.engine->rules().finalRankOf(5), 1);
        QCOMPARE(rig.engine->rules().finalRankOf(6), 2);
        QCOMPARE(standings.size(), 8);
        QVERIFY(rig.spoken.contains(medalSummary(standings)));
        QVERIFY(rig.spoken.contains(officer_lines::start));
        QVERIFY(rig.spoken.contains(officer_lines::sightingOpens));
        QVERIFY(rig.spoken.indexOf(officer_lines::sightingOpens) < rig.spoken.indexOf(officer_lines::loadFirstSeries));
        QVERIFY(rig.spoken.contains(eliminationCommentary(12, QStringLiteral("Bea"), 8, 12 * 9.4)));

        // The TVs: the keys in the board's order, the duel only in medal windows, the champion last.
        const QStringList order { "v", "stage", "shotNumber", "commandLine", "ranking", "shootOffLanes", "medalDuel",
            "champion", "countdown", "countdownLabel", "windowOpen", "sightingClosed", "weapon", "competitionName",
            "holdSeconds" };
        bool sawDuel = false;
        for (const Json& payload : rig.tv) {
            // Starts from the full key list and drops the optional keys this payload lacks, so the
            // remaining ones must still match in both presence and order.
            QStringList expected = order;
            if (!payload.contains("medalDuel")) {
                expected.removeOne(QStringLiteral("medalDuel"));
            }
            if (!payload.contains("champion")) {
                expected.removeOne(QStringLiteral("champion"));
            }
            QCOMPARE(keysOf(payload), expected);
            QCOMPARE(payload.at("v").get<int>(), 2);
            if (payload.contains("medalDuel")) {
                sawDuel = true;
                QCOMPARE(payload.at("stage").get<std::string>(), std::string("medalMatch"));
                QCOMPARE(payload.at("medalDuel").size(), std::size_t(2));
            }
        }
        QVERIFY(sawDuel);
        const Json& last = rig.tv.last();
        QCOMPARE(last.at("stage").get<std::string>(), std::string("complete"));
        QCOMPARE(last.at("champion").at("goldName").get<std::string>(), std::string("Finalist 1"));
        QCOMPARE(last.at("competitionName").get<std::string>(),
            std::string("World Cup · Lima, PER · 2024-05-01 · 10m Air Pistol Men"));
        QCOMPARE(last.at("ranking").size(), std::size_t(8));
        // The ranking keeps eliminated lanes: lane 4, out first with rank 8, is the last row, and
        // its series shots are empty.
        QCOMPARE(last.at("ranking").at(7).at("lane").get<int>(), 4);
        QVERIFY(last.at("ranking").at(7).at("seriesShots").empty());

        // Lane 3's timer: a message only on a change, one −1 per close, the relay copy on cue seconds.
        QList<TimerPush> lane3;
        for (const TimerPush& push : rig.timers) {
            if (push.lane == 3) {
                lane3.append(push);
            }
        }
        QVERIFY(!lane3.isEmpty());
        int closes = 0;
        for (qsizetype i = 0; i < lane3.size(); ++i) {
            const TimerPush& push = lane3.at(i);
            if (push.remaining == -1) {
                // A close is checked on its own and skips the cue-second rule. A countdown after
                // it still passes the change check below, because its remaining seconds differ
                // from -1.
                ++closes;
                QVERIFY(push.relay);
                QVERIFY(push.label.isEmpty());
                continue;
            }
            if (i > 0) {
                QVERIFY(lane3.at(i - 1).remaining != push.remaining || lane3.at(i - 1).label != push.label);
            }
            QCOMPARE(push.relay, push.remaining <= 10 || push.remaining % 5 == 0);
        }
        // Every window's close reaches every real lane, in or out: sighting, two series, 14 shots.
        QCOMPARE(closes, 17);
        const auto at = [&](int remaining) {
            return std::find_if(lane3.begin(), lane3.end(), [&](const TimerPush& p) { return p.remaining == remaining; });
        };
        // 23 is above 10 and not a multiple of 5, so it goes to the display alone. 20 is a
        // multiple of 5, and 9 is within the last ten seconds, so both are relayed.
        QVERIFY(at(23) != lane3.end() && !at(23)->relay);
        QVERIFY(at(20) != lane3.end() && at(20)->relay);
        QVERIFY(at(9) != lane3.end() && at(9)->relay);

        // Lane standings: never the same payload twice in a row, the empty form first.
        QList<Json> lane3Standings;
        for (const auto& [lane, payload] : rig.standings) {
            if (lane == 3) {
                lane3Standings.append(payload);
            }
        }
        QVERIFY(lane3Standings.first() == emptyLaneStandingsPayload());
        for (qsizetype i = 1; i < lane3Standings.size(); ++i) {
            QVERIFY(lane3Standings.at(i) != lane3Standings.at(i - 1));
        }

        // Closing after completion sends nothing more; the lanes are released.
        const qsizetype tvBefore = rig.tv.size();
        const qsizetype timersBefore = rig.timers.size();
        // A completed final has already sent its last state, so disposing only frees the lanes.
        // Before completion the same call sends an abort, which another test covers.
        rig.engine->dispose();
        QCOMPARE(rig.tv.size(), tvBefore);
        QCOMPARE(rig.timers.size(), timersBefore);
        QVERIFY(rig.lanes.laneNumbers().isEmpty());
    }

    void aBreakEntersLoadAtTenSecondsAndManualWaitsWithHold()
    {
        FinalRig rig;
        rig.start();
        QVERIFY(rig.runUntil([&] { return rig.clock().window == AcademyFinalsWindow::breakGap; }));
        QCOMPARE(rig.clock().remainingSeconds, 60);
        QVERIFY(rig.runUntil([&] { return rig.clock().commandPhase == TxFinalsCommandPhase::loadGap; }));
        QCOMPARE(rig.clock().remainingSeconds, 10);
        QVERIFY(rig.spoken.contains(officer_lines::loadFirstSeries));

        // In the break after series 1, MANUAL with 20 s left waits at 0 until NEXT.
        QVERIFY(rig.runUntil([&] {
            // Shot number 5 picks the break after series 1; the break before series 1 has the same
            // window value.
            return rig.clock().window == AcademyFinalsWindow::breakGap && rig.clock().shotNumber == 5
                && rig.clock().remainingSeconds == 20;
        }));
        rig.engine->clock().setPacing(TxFinalsPacing::manual);
        // Forty seconds from 20 s left: the countdown reaches 0 halfway, and the other 20 s show
        // that MANUAL doesn't move on by itself.
        rig.runUntil([] { return false; }, 40);
        QCOMPARE(rig.clock().remainingSeconds, 0);
        QCOMPARE(rig.clock().window, AcademyFinalsWindow::breakGap);
        QVERIFY(rig.clock().armed);
        rig.engine->clock().next();
        // NEXT doesn't open the window directly; it enters the load phase first, and series 2
        // opens from there.
        QCOMPARE(rig.clock().commandPhase, TxFinalsCommandPhase::loadGap);
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::series2, 10); }));
    }

    void aSilentLaneHoldsTheWindowUntilTheOfficerAnswers()
    {
        FinalRig rig;
        // The real seats lead, so they are still in at shot 15.
        rig.realScores.insert(3, [](int) { return 10.9; });
        // 10.9 and 10.8 beat the best ghost's 10.7, so neither real lane is eliminated after shots
        // 12 and 14.
        rig.realScores.insert(4, [](int) { return 10.8; });
        rig.start();
        // Both real seats fire shot 14 after 20 s: the window closes at once.
        rig.fireAfterSeconds = 20;
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::single, 14); }));
        const qint64 opened = rig.ticks.nowMs();
        QVERIFY(rig.runUntil([&] { return !rig.clock().windowOpen; }));
        // All lanes have fired at about 20 s, so the close comes then and not at 50 s; the 2 s
        // above that leave room for the steps in between.
        QVERIFY(rig.ticks.nowMs() - opened < 22000);

        // Both go silent in shot 15's window.
        rig.realScores.remove(3);
        rig.realScores.remove(4);
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::single, 15); }));
        // The ghosts have fired but the real lanes still owe a shot, so at 0 the window is held
        // open instead of closing.
        QVERIFY(rig.runUntil([&] { return rig.clock().held; }, 60));
        QCOMPARE(rig.clock().remainingSeconds, 0);
        QVERIFY(rig.engine->isWindowHeld());
        QCOMPARE(rig.spoken.last(), officer_lines::timeExpired);
        QCOMPARE(rig.engine->commandLine(), officer_lines::timeExpired);
        rig.runUntil([] { return false; }, 5);
        QVERIFY(rig.clock().held);

        rig.engine->extendHeldWindow(30);
        QVERIFY(!rig.engine->isWindowHeld());
        QCOMPARE(rig.clock().remainingSeconds, 30);
        // The extension runs out with the shots still missing, so the window is held a second
        // time; extending doesn't waive what the lanes owe.
        QVERIFY(rig.runUntil([&] { return rig.clock().held; }, 60));
        const double before = rig.engine->rules().totalOf(3);
        rig.engine->closeHeldWindow();
        QVERIFY(!rig.clock().windowOpen);
        // A shot never fired adds nothing when the officer closes the window, and the total of the
        // earlier shots stands.
        QCOMPARE(rig.engine->rules().totalOf(3), before);
    }

    void pauseFreezesTheCountdownAndTheGhosts()
    {
        FinalRig rig;
        rig.start();
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::series1, 5); }));
        rig.runUntil([] { return false; }, 10);
        rig.engine->setPaused(true);
        const int remaining = rig.clock().remainingSeconds;
        // Only 10 s of the window have run, and lane 5's first shot is due at 20 s, so this count
        // is still 0.
        const std::size_t ghostShots = rig.lanes.getLane(5)->matchShots.size();
        rig.runUntil([] { return false; }, 60);
        QCOMPARE(rig.clock().remainingSeconds, remaining);
        QCOMPARE(rig.lanes.getLane(5)->matchShots.size(), ghostShots);
        QCOMPARE(rig.engine->commandLine(), officer_lines::paused);
        rig.engine->setPaused(false);
        rig.runUntil([] { return false; }, 15);
        // 10 s before the pause plus 15 s after it make 25 s of window time: the shot due at 20 s
        // has come, the one at 40 s has not. Had the 60 s pause counted, more would have been
        // fired.
        QCOMPARE(rig.lanes.getLane(5)->matchShots.size(), ghostShots + 1);
    }

    void theReviewGateHoldsShotTwelveUntilConfirm()
    {
        FinalRig rig;
        rig.start();
        rig.engine->setWindowReview(true);
        QVERIFY(rig.runUntil([&] { return rig.engine->pendingReviewShot() == 5; }));
        rig.engine->confirmWindow();
        QVERIFY(rig.runUntil([&] { return rig.engine->pendingReviewShot() == 10; }));
        rig.engine->confirmWindow();
        for (int shot = 11; shot <= 11; ++shot) {
            QVERIFY(rig.runUntil([&] { return rig.engine->pendingReviewShot() == shot; }));
            rig.engine->confirmWindow();
        }
        QVERIFY(rig.runUntil([&] { return rig.engine->pendingReviewShot() == 12; }));
        // The elimination due after shot 12 is worked out on CONFIRM, not when the window closes,
        // which is what leaves room for a correction.
        QVERIFY(!rig.engine->lastElimination());
        const int remaining = rig.clock().remainingSeconds;
        rig.runUntil([] { return false; }, 20);
        QCOMPARE(rig.clock().remainingSeconds, remaining);
        // Turning the gate off, pausing and resuming keep the review pending.
        rig.engine->setWindowReview(false);
        rig.engine->setPaused(true);
        rig.engine->setPaused(false);
        rig.runUntil([] { return false; }, 20);
        QCOMPARE(rig.clock().remainingSeconds, remaining);
        QVERIFY(rig.engine->isReviewPending());

        // A correction during the review counts before CONFIRM: lane 4 now beats lane 3.
        const double total = rig.engine->rules().totalOf(4);
        QVERIFY(rig.engine->correctLastShot(4, 10.9));
        // Replacing 9.4 with 10.9 adds 1.5: lane 4 goes from 112.8 to 114.3 and passes lane 3's
        // 114.0. The totals are compared in tenths because sums of such decimals aren't exact in a
        // double.
        QCOMPARE(TxFinalsStandings::tenths(rig.engine->rules().totalOf(4)), TxFinalsStandings::tenths(total + 1.5));
        QCOMPARE(rig.lanes.getLane(4)->matchShots.back().decimalScore, 10.9);
        QCOMPARE(entryOf(rig.tv.last(), 4).at("lastShot").get<double>(), 10.9);
        rig.engine->confirmWindow();
        QVERIFY(rig.engine->lastElimination());
        QCOMPARE(rig.engine->lastElimination()->seat.lane, 3);
        QVERIFY(!rig.engine->isReviewPending());
        rig.runUntil([] { return false; }, 5);
        QVERIFY(rig.clock().remainingSeconds != remaining);
    }

    void twoRealSeatsLevelAfterShotTwelveAreShotOff()
    {
        FinalRig rig;
        // Both real lanes now reach 9.5 × 12 = 114.0, level and lowest, so the rules can't choose
        // one to eliminate.
        rig.realScores.insert(4, [](int) { return 9.5; });
        rig.start();
        QVERIFY(rig.runUntil([&] { return rig.engine->isTiePending(); }));
        QCOMPARE(rig.engine->tieLanes(), QList<int>({ 3, 4 }));
        QCOMPARE(rig.spoken.filter(officer_lines::tie).size(), 1);
        QCOMPARE(rig.tv.last().at("stage").get<std::string>(), std::string("shootOff"));
        QCOMPARE(rig.engine->commandLine(), officer_lines::tie);
        const AcademyFinalsClockState held = rig.clock();
        const std::size_t ghostShots = rig.lanes.getLane(5)->matchShots.size();
        rig.runUntil([] { return false; }, 60);
        // The whole clock state is compared, not just the seconds: nothing in it may change in 60
        // s while the tie is open.
        QCOMPARE(rig.clock(), held);
        QCOMPARE(rig.lanes.getLane(5)->matchShots.size(), ghostShots);
        // End Now is refused while the shoot-off is pending; a lane outside the tie changes nothing.
        QVERIFY(!rig.engine->fastForwardFinal());
        QVERIFY(!rig.engine->isComplete());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rig.engine->resolveShootOffForLane(5));
        QVERIFY(rig.engine->isTiePending());

        // The lane passed is the one that lost the shoot-off: lane 4 is eliminated with rank 8 and
        // lane 3 stays in.
        const TxFinalsEliminationResult result = rig.engine->resolveShootOffForLane(4);
        QCOMPARE(result.seat.lane, 4);
        QCOMPARE(result.finalRank, 8);
        QVERIFY(result.wasTieBrokenForReal);
        QVERIFY(!rig.engine->isTiePending());
        QVERIFY(rig.engine->tieLanes().isEmpty());
        rig.runUntil([] { return false; }, 5);
        QVERIFY(!(rig.clock() == held));
    }

    void acknowledgingEveryRealEliminationFinishesTheFinal()
    {
        FinalRig rig;
        rig.start();
        // Lane 3 is ranked after shot 14, by which time lane 4 is already out, so both real
        // shooters have an elimination to acknowledge.
        QVERIFY(rig.runUntil([&] { return rig.engine->rules().finalRankOf(3).has_value(); }));
        rig.engine->acknowledgeRealElimination(4);
        QVERIFY(!rig.engine->isComplete());
        // The second acknowledgement leaves no real shooter in, so the engine finishes the final
        // at once: the clock and the replayer end, and the ghosts still shooting get their final
        // ranks too.
        rig.engine->acknowledgeRealElimination(3);
        QVERIFY(rig.engine->isComplete());
        QVERIFY(rig.engine->clock().isEnded());
        QVERIFY(rig.engine->replayer()->isEnded());
        for (const TxFinalsStanding& standing : rig.engine->standings()) {
            QVERIFY(standing.finalRank.has_value());
        }
        QCOMPARE(rig.tv.last().at("stage").get<std::string>(), std::string("complete"));
        QVERIFY(rig.tv.last().contains("champion"));
    }

    void closingBeforeTheEndAbortsAndWipesTheLanes()
    {
        // Declared before the rig, so it outlives the lane manager holding the tap that writes to
        // it.
        QStringList earlier;
        FinalRig rig;
        // The shot tap of an ISSF final that was there before.
        rig.lanes.setOnShot([&earlier](int lane, const training::Shot&, bool) { earlier.append(QString::number(lane)); });
        rig.start();
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::series1, 5); }));
        rig.runUntil([] { return false; }, 30);
        const qsizetype tvBefore = rig.tv.size();
        // Emptied so that the counts below cover only what dispose() sends: one close and one
        // empty standings table for each of the two real lanes.
        rig.timers.clear();
        rig.standings.clear();
        rig.engine->dispose();
        QCOMPARE(rig.tv.size(), tvBefore + 1);
        const Json& aborted = rig.tv.last();
        QCOMPARE(aborted.at("stage").get<std::string>(), std::string("aborted"));
        QCOMPARE(aborted.at("windowOpen").get<bool>(), false);
        QVERIFY(!aborted.contains("medalDuel"));
        QVERIFY(!aborted.contains("champion"));
        QCOMPARE(rig.timers.size(), 2);
        for (const TimerPush& push : rig.timers) {
            QCOMPARE(push.remaining, -1);
            QVERIFY(push.relay);
        }
        QCOMPARE(rig.standings.size(), 2);
        QCOMPARE(rig.standings.at(0).first, 3);
        QVERIFY(rig.standings.at(0).second == emptyLaneStandingsPayload());
        QCOMPARE(rig.standings.at(1).first, 4);
        QVERIFY(rig.lanes.laneNumbers().isEmpty());
        // Nothing is pushed again, and the earlier tap receives the next final's shots.
        rig.ticks.advance(10000);
        QCOMPARE(rig.tv.size(), tvBefore + 1);
        rig.lanes.registerVirtualLane(1, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        // Drops whatever reached the tap during the final, so the list shows only the shot fired
        // on the newly registered lane 1.
        earlier.clear();
        training::Shot shot;
        shot.decimalScore = 10.2;
        QVERIFY(rig.lanes.addShot(1, shot));
        QCOMPARE(earlier, QStringList({ "1" }));
    }

    void reshootsAndCorrectionsFollowTheirRefusals()
    {
        FinalRig rig;
        rig.start();
        // Sighting and breaks refuse the reshoot; corrections outside 0.0 to 10.9 change nothing.
        QVERIFY(!rig.engine->voidLastShot(3));
        QVERIFY(rig.runUntil([&] { return rig.inWindow(AcademyFinalsWindow::single, 11); }));
        // Lane 3 fires at once, lane 4 stays silent so the window stays open.
        rig.realScores.remove(4);
        rig.fireAfterSeconds = 0;
        rig.step();
        // Removed once its shot is in, or the rig would refire by itself after the void and hide
        // the drop in shots and total. With lane 4 silent as well, the window can't close early.
        rig.realScores.remove(3);
        QVERIFY(rig.runUntil([&] { return rig.clock().remainingSeconds == 40; }));
        const double total = rig.engine->rules().totalOf(3);
        // NaN needs its own case: it compares false with both limits, so a check written as "below
        // 0 or above 10.9" would let it through.
        for (double bad : { 11.0, -0.1, std::nan("") }) {
            QVERIFY(!rig.engine->correctLastShot(3, bad));
        }
        QCOMPARE(rig.engine->rules().totalOf(3), total);
        // Lane 7 belongs to a ghost, Finalist 3, and only a real lane's shot can be voided.
        QVERIFY(!rig.engine->voidLastShot(7));

        // 40 s left: the shot goes, no time is added.
        const std::size_t shots = rig.lanes.getLane(3)->matchShots.size();
        QVERIFY(rig.engine->voidLastShot(3));
        QCOMPARE(rig.clock().remainingSeconds, 40);
        QCOMPARE(rig.lanes.getLane(3)->matchShots.size(), shots - 1);
        QCOMPARE(TxFinalsStandings::tenths(rig.engine->rules().totalOf(3)), TxFinalsStandings::tenths(total - 9.5));
        QCOMPARE(rig.spoken.last(), QStringLiteral("Lane 3 — shot voided. One more shot — LOAD."));
        // The lane refires; at 20 s left a reshoot gives 50 s.
        training::Shot again;
        again.decimalScore = 10.1;
        again.score = 10;
        QVERIFY(rig.lanes.addShot(3, again));
        QVERIFY(rig.runUntil([&] { return rig.clock().remainingSeconds == 20; }));
        QVERIFY(rig.engine->voidLastShot(3));
        // With 40 s left the countdown stayed as it was, but 20 s left is raised to 50 s, so the
        // shooter has time to load and fire again.
        QCOMPARE(rig.clock().remainingSeconds, 50);
        // Held for the missing shots, closed by the officer: a break refuses both.
        QVERIFY(rig.runUntil([&] { return rig.clock().held; }, 120));
        rig.engine->closeHeldWindow();
        QCOMPARE(rig.clock().window, AcademyFinalsWindow::breakGap);
        QVERIFY(!rig.engine->voidLastShot(3));
        QVERIFY(!rig.engine->correctLastShot(3, 10.0));
    }

    void rangeOutputsSendToDisplaysAndRelayCopiesOnCue()
    {
        QStringList sent;
        finals::FinalsOutputHooks hooks;
        hooks.toLaneDisplays = [&sent](int lane, const Json& message) {
            sent.append(QStringLiteral("display %1 %2").arg(lane).arg(jsonText(message)));
        };
        hooks.buildLaneFinalsStandings = [&sent](int lane, const Json& table) {
            sent.append(QStringLiteral("standings %1 %2").arg(lane).arg(jsonText(table)));
        };
        hooks.relayToLane = [&sent](int lane, const QString& type, const Json& data) {
            // The type and the JSON text go in with one arg() call, so a percent sign in the first
            // can't be taken for the place of the second.
            sent.append(QStringLiteral("relay %1 %2 %3").arg(lane).arg(type, jsonText(data)));
        };
        hooks.bioOfLane = [](int lane) -> std::optional<Json> {
            return lane == 3 ? std::optional<Json>(Json { { "focus", 70 } }) : std::nullopt;
        };
        const AcademyFinalsSessionService::Outputs outputs = rangeFinalsOutputs(hooks, { 3, 4 });
        outputs.laneTimer(3, 23, QStringLiteral("Series 1"), false);
        outputs.laneTimer(3, 20, QStringLiteral("Series 1"), true);
        outputs.laneStandings(4, emptyLaneStandingsPayload());
        // Each push goes to the display, and the relay copy follows only when the flag is set: 23
        // s gives one message, 20 s gives two. The relayed timer leaves out the type and lane,
        // which are passed beside it. Standings carry no flag and are relayed each time.
        QCOMPARE(sent,
            QStringList({
                R"(display 3 {"type":"lane_finals_timer","lane":3,"remaining":23,"label":"Series 1"})",
                R"(display 3 {"type":"lane_finals_timer","lane":3,"remaining":20,"label":"Series 1"})",
                R"(relay 3 FINALS_TIMER {"remaining":20,"label":"Series 1"})",
                R"(standings 4 {"betweenSeries":true,"entries":[]})",
                R"(relay 4 FINALS_STANDINGS {"betweenSeries":true,"entries":[]})",
            }));
        // Lane 4's hook returns nothing, so the lane is left out of the map instead of appearing
        // with an empty value.
        QCOMPARE(outputs.liveBio().keys(), QList<int>({ 3 }));
        QVERIFY(!outputs.shotBio);
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included here, after
// the class, for the meta-object code to see the full definition.
TARVEX_TEST_MAIN(tst_TxFinalsEngine)
#include "tst_tx_finals_engine.moc"
