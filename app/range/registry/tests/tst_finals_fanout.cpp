/*
 * Runs a whole finals competition against the real range services and checks what arrives on two
 * TV clients, eight lane display clients and a fake results database. FanoutRig builds the final,
 * the lanes and the WebSocket clients, then takes them down in a fixed order. The scripted tests
 * advance the final with scriptStep and call settle before comparing, because boards reach the TVs
 * asynchronously. Comparisons are made on dumped JSON text, either against golden files, against
 * the server's last message or against values computed from the engine state.
 */
#include "competition/competition_records.h"
#include "shell/application_services.h"
#include "competition/publishing/firebase_push_service.h"
#include "competition/finals/finals_output_hooks.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_board.h"
#include "competition/finals/finals_tv_fanout.h"
#include "players/player.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/tv_client.h"
#include "range/display_link/tv_sessions.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "training/shot.h"
#include "display_protocol/tv_finals_board.h"
#include "tv/tv_ws_client.h"

#include <QCoroTask>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <functional>
#include <QWebSocket>

#include <random>

#include "app/competition/finals/tests/manual_finals_clock.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include "finals_range_rig.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// The count can't change alone: scriptedScore and shootOffScore pick out lanes 6, 7 and 8 by
// number, and the score formula counts down from 8.
constexpr int kFanoutFinalists = 8;

QString fanoutText(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// A finals TV on the real link: every finals_data it read, in order.
struct FinalsTv {
    // Role and handler are set before connecting, so the client already has both when the first
    // board arrives. The lambda captures this, so the object must stay at one address; the rig
    // holds it through a unique_ptr. The short reconnect delays, 20 to 60 ms, let a dropped TV
    // come back well within a test's waits.
    FinalsTv(const QString& id, quint16 port)
    {
        tv::TvWsClientSettings settings;
        settings.port = port;
        settings.reconnectBaseMs = 20;
        settings.reconnectCapMs = 60;
        client = std::make_unique<tv::TvWsClient>(id, id, 0, settings);
        client->setRole(display_protocol::TvDisplayRole::finals);
        QObject::connect(client.get(), &tv::TvWsClient::onFinals, client.get(),
            [this](const display_protocol::TvFinalsState& state) { boards.append(state); });
        client->tvWsConnectTo(QStringLiteral("127.0.0.1"));
    }
    // The latest board in its wire form, to compare field by field.
    QString latest() const
    {
        // Gives an empty string until the first board arrives. Building the JSON again from the
        // parsed state puts it in the same form as FanoutRig::serverLatest, so the two can be
        // compared as plain text.
        return boards.isEmpty() ? QString() : fanoutText(display_protocol::buildFinalsTvState(boards.last()));
    }

    std::unique_ptr<tv::TvWsClient> client;
    QList<display_protocol::TvFinalsState> boards;
};

// The registry's controller with its display link on 127.0.0.1, a competition's final of eight on
// virtual lanes, two finals TVs and one WebSocket lane display per finalist lane.
struct FanoutRig : finals_test::RigSetup {
    // Each stage relies on the one before, so a failed step that later code needs returns early
    // and leaves the remaining members null. A test must therefore check ready before it uses
    // session, the TVs or the tablets.
    FanoutRig()
    {
        auto& locator = tarvex::test::registry();
        controller = finals_test::startRange(locator, clock);
        if (!need(controller != nullptr, "the controller did not start")) {
            return;
        }
        link = finals_test::wiredDisplayLink();
        if (!need(link != nullptr, "the display link was not wired")
            || !need(cloud.listen(), "the results database did not listen")) {
            return;
        }
        // The database has to be listening before its base URL is read and handed to the push
        // service. The scripted test later reads the pushed values back from this same cloud
        // object.
        locator.lookup<competition::FirebasePushService>()->configureFromDeployment(cloud.baseUrl());

        storage::Database& db = *QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());
        competition::Competition cup
            = competition::newCompetition(QStringLiteral("Winter Cup"), QDateTime::currentDateTime());
        // These fixed ids, together with final-ar below, form the database path
        // /competitions/cup/finals/final-ar that the scripted test reads.
        cup.id = QStringLiteral("cup");
        db.insert(QStringLiteral("competitions"), competition::competitionToMap(cup));
        final = finals::newFinal(cup.id, QStringLiteral("airRifle10m"));
        final.id = QStringLiteral("final-ar");
        QList<finals::FinalsEntry> entries;
        // Entry and virtual lane are made as a pair with the same name and lane number, and the
        // start rank equals the lane. Only lanes 1 and 2 get a club, so the boards cover finalists
        // with and without one.
        for (int lane = 1; lane <= kFanoutFinalists; ++lane) {
            finals::FinalsEntry entry = finals::newFinalsEntry(
                final.id, QStringLiteral("Finalist %1").arg(lane), finals::QualSource::issfElectronic);
            entry.id = QStringLiteral("entry-%1").arg(lane);
            entry.lane = lane;
            entry.startRank = lane;
            if (lane <= 2) {
                entry.club = QStringLiteral("Club %1").arg(lane);
            }
            entries.append(entry);
            players::Player shooter;
            shooter.name = entry.name;
            need(controller->lanes().registerVirtualLane(
                     lane, training::EventType::airRifle10m, SessionType::finals, shooter, true),
                "a virtual lane was refused");
        }
        // The tests pass only final.id to startFinal, so the final and its entries must be stored
        // by now. waitFor spins a local event loop until the save has finished.
        QCoro::waitFor(
            locator.lookup<finals::FinalsRepository>()->saveNewFinalWithEntries(final, entries, {}));
        session = locator.lookup<finals::FinalsSessionService>();
        fanout = locator.lookup<finals::FinalsTvFanout>();

        const quint16 port = link->server().port();
        tvA = std::make_unique<FinalsTv>(QStringLiteral("tv-a"), port);
        tvB = std::make_unique<FinalsTv>(QStringLiteral("tv-b"), port);
        for (int lane = 1; lane <= kFanoutFinalists; ++lane) {
            auto tablet
                = std::make_unique<test::LaneTabletClient>(lane, QStringLiteral("tablet-%1").arg(lane));
            if (!need(tablet->open(port), "a lane display did not open")) {
                return;
            }
            tablet->hello();
            tablets.push_back(std::move(tablet));
        }
        // A test must not start before all ten clients have joined: a TV that came late would hold
        // fewer boards than the other, and settle compares the two counts while everyBoardOnBoth
        // is set.
        need(test::waitUntil([this] {
            return tvA->client->confirmed() && tvB->client->confirmed()
                && link->registry()->count() == kFanoutFinalists;
        }, 15000),
            "the TVs and lane displays did not all join");
    }

    // The clients go first, so that no TV tries to reconnect while the server is being taken down.
    // The final is closed while its session is still held, and the rig's shared references are
    // dropped before the registry is reset, so they don't keep services alive past it. The null
    // checks cover a constructor that returned early.
    ~FanoutRig()
    {
        tvA.reset();
        tvB.reset();
        tablets.clear();
        if (session) {
            session->closeFinal();
        }
        session.reset();
        fanout.reset();
        if (controller) {
            controller->dispose();
        }
        controller.reset();
        tarvex::test::registry().reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // Parses the server's last message and builds it again, which gives it the same fields and key
    // order as FinalsTv::latest. Empty while no finals message has been sent.
    QString serverLatest() const
    {
        const std::optional<Json>& last = link->server().tvSessions().lastFinalsMessage();
        return last
            ? fanoutText(display_protocol::buildFinalsTvState(display_protocol::tvFinalsStateFromJson(*last)))
            : QString();
    }

    // The queued publishes have run and both TVs hold the server's latest board.
    bool settle()
    {
        // Lets the event loop turn over once before the first check, so that publishes queued by
        // the last command or shot can run.
        QTest::qWait(5);
        return test::waitUntil([this] {
            const QString latest = serverLatest();
            // TVs that agree with the server are not enough: right after a command all three may
            // still hold the previous board. boardShowsSession rules that out by checking the
            // server's board against the engine. The count comparison also catches a TV that
            // skipped a board in between but ended on the right one.
            return !latest.isEmpty() && boardShowsSession() && tvA->latest() == latest
                && tvB->latest() == latest && (!everyBoardOnBoth || tvA->boards.size() == tvB->boards.size());
        });
    }

    // The server's latest board was built from the session's current engine state.
    bool boardShowsSession() const
    {
        // Compares stage, shot number and, lane by lane, shots fired, elimination and final rank.
        // Scores, sighters and the countdown are not compared, so a test that depends on one of
        // those needs a check of its own, as the sighters in the scripted final have.
        const std::optional<Json>& last = link->server().tvSessions().lastFinalsMessage();
        if (!last || !session->engine()) {
            return false;
        }
        const display_protocol::TvFinalsState board = display_protocol::tvFinalsStateFromJson(*last);
        const finals::FinalsEngineState& now = session->engine()->state();
        if (board.stage != finals::storedName(now.stage) || board.shotNumber != now.shotNumber
            || board.ranking.size() != now.entries.size()) {
            return false;
        }
        for (const display_protocol::TvFinalsEntry& row : board.ranking) {
            const finals::FinalsLaneState* entry = now.entryOnLane(row.lane);
            if (entry == nullptr || row.shotsFired != entry->shots.size()
                || row.eliminated != entry->eliminated || row.finalRank != entry->finalRank) {
                return false;
            }
        }
        return true;
    }

    // shotsSent goes up before it is used and shifts x by 0.01 each time, so two shots with equal
    // scores on one lane still differ. The rig's first shot, fired on lane 3, lands at x = 1.51
    // and y = -0.75. The whole-number score is cut off, not rounded: 10.7 gives 10.
    void laneShot(int lane, double score, bool sighter = false)
    {
        // Each shot in its own place: the lane takes an equal shot at the same instant for a duplicate.
        ++shotsSent;
        training::Shot shot;
        shot.decimalScore = score;
        shot.score = static_cast<int>(score);
        shot.x = 0.5 * lane + 0.01 * shotsSent;
        shot.y = -0.25 * lane;
        controller->lanes().addShot(lane, shot, sighter);
    }

    const finals::FinalsEngineState& state() const { return session->engine()->state(); }

    int shotsSent = 0;
    // Until a TV drops, both TVs have read every board.
    bool everyBoardOnBoth = true;
    // Initialised here because the constructor body passes it to startRange. A test moves it on by
    // calling advance.
    std::shared_ptr<finals::test::ManualFinalsClock> clock
        = std::make_shared<finals::test::ManualFinalsClock>();
    test::TestHome home;
    test::FakeRealtimeDatabase cloud;
    std::shared_ptr<ControllerService> controller;
    // A plain pointer that the rig uses but never deletes.
    ControllerDisplayLink* link = nullptr;
    finals::Final final;
    std::shared_ptr<finals::FinalsSessionService> session;
    std::shared_ptr<finals::FinalsTvFanout> fanout;
    std::unique_ptr<FinalsTv> tvA;
    std::unique_ptr<FinalsTv> tvB;
    // Ordered by lane: lane n sits at index n - 1. The drop test keeps this order when it puts a
    // new client in the old one's slot.
    std::vector<std::unique_ptr<test::LaneTabletClient>> tablets;
};

// Lanes 7 and 8 tie at the bottom and shoot off after shot 12; the others are strictly ordered.
double scriptedScore(int lane, int shotNumber)
{
    // After 12 shots lanes 7 and 8 both stand at 120.0, while lane 6 has 9.5 + 11 × 10.2 = 121.7
    // and lane 1 has 128.4. The 9.5 puts lane 6 last after the first shot; it trails 29.9 to 30.0
    // after three and passes at 40.1 to 40.0 after four, so places really change during the final.
    if (lane >= 7) {
        return 10.0;
    }
    return shotNumber == 1 && lane == 6 ? 9.5 : 10.0 + (8 - lane) / 10.0;
}

// The shoot-off: lane 8 wins it.
double shootOffScore(int lane)
{
    // 10.4 against 9.8 settles the tie in one round, so lane 7 is the one that goes out.
    return lane == 8 ? 10.4 : 9.8;
}

// Compares the latest board with the committed golden text of that stage.
void checkBoardGolden(const QString& latest, const QString& name)
{
    // Both sides are parsed and dumped compactly, so indentation in the golden file doesn't matter
    // but key order does. A failed check here returns from this helper only: Qt marks the test as
    // failed, yet the caller carries on.
    const QString path
        = test::sourcePath(QStringLiteral("app/range/registry/tests/data/finals_board_%1.json").arg(name));
    const Json board = parseJson(latest);
    // Setting the variable, even to an empty value, rewrites the file from the current board
    // before the comparison, which then reads back what was just written. The inner scope closes
    // and flushes out before golden opens the same path.
    if (qEnvironmentVariableIsSet("TARVEX_WRITE_GOLDENS")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(board.dump(2)) + '\n');
    }
    QFile golden(path);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(latest, fanoutText(parseJson(QString::fromUtf8(golden.readAll()))));
}

QList<Json> laneFrames(const test::LaneTabletClient& tablet, const char* type)
{
    return tablet.framesOfType(QString::fromLatin1(type));
}

// Counts only the frames held by the clients now in rig.tablets. A replaced client takes its
// frames with it, so totals are comparable only while the set of tablets stays the same.
int totalOfType(const FanoutRig& rig, const char* type)
{
    int count = 0;
    for (const auto& tablet : rig.tablets) {
        count += static_cast<int>(laneFrames(*tablet, type).size());
    }
    return count;
}

// No frame reached any lane display for a while.
// Waits (bounded) until the count stops changing for 25 ms.
void quietWhile(const std::function<int()>& count)
{
    // Starting at -1 means the first round can't match, so there is at least one 25 ms wait even
    // when the count is 0. After 50 rounds, about 1.25 s, it returns without reporting anything.
    int frames = -1;
    for (int round = 0; round < 50; ++round) {
        const int now = count();
        if (now == frames) {
            return;
        }
        frames = now;
        QTest::qWait(25);
    }
}

void tabletsQuiet(const FanoutRig& rig)
{
    quietWhile([&rig] {
        int now = 0;
        for (const auto& tablet : rig.tablets) {
            now += tablet->frameCount();
        }
        return now;
    });
}

// What each tablet's latest lane_position must say now.
Json expectedPosition(const finals::FinalsEngineState& state, int lane)
{
    // Works out the expected frame from the engine state, independently of the frames sent. For a
    // lane in the standings order, rank is its index plus one. The gaps are subtracted in whole
    // tenths because summed doubles can drift: after 12 shots lane 6 has 121.7, lane 5 has 123.6
    // and lane 1 has 128.4, giving gapNext 1.9 and gapLeader 6.7.
    const std::vector<const finals::FinalsLaneState*> order = finals::finalsStandingsOrder(state);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->lane == lane) {
            const auto gap = [](double ahead, double own) {
                return double(finals::scoreTenths(ahead) - finals::scoreTenths(own)) / 10.0;
            };
            return Json { { "type", "lane_position" }, { "lane", lane }, { "rank", int(i) + 1 },
                { "totalShooters", int(order.size()) },
                { "gapNext", i == 0 ? 0.0 : gap(order[i - 1]->cumulative, order[i]->cumulative) },
                { "gapLeader", i == 0 ? 0.0 : gap(order.front()->cumulative, order[i]->cumulative) } };
        }
    }
    // A lane missing from the standings order reports its final rank, or 0 if it has none, and
    // carries no gap fields. The lane must belong to a finalist, since entry is used without a
    // null check.
    const finals::FinalsLaneState* entry = state.entryOnLane(lane);
    return Json { { "type", "lane_position" }, { "lane", lane }, { "rank", entry->finalRank.value_or(0) },
        { "totalShooters", int(state.entries.size()) } };
}

} // namespace

// Each test builds its own FanoutRig, and the rig's destructor resets the shared registry, so one
// test's services don't carry over into the next.
class tst_FinalsFanout : public QObject
{
    Q_OBJECT

    // One step of the range officer's script; false when the final is over.
    static bool scriptStep(FanoutRig& rig)
    {
        // Makes one move per call, chosen from the state alone, so callers can inspect or disturb
        // the final between moves. The order of the checks matters: a window awaiting confirmation
        // comes before everything else, and armed lanes must shoot before any command moves the
        // stage on.
        finals::FinalsSessionService& session = *rig.session;
        if (session.awaitingConfirm()) {
            session.confirmWindow();
            return true;
        }
        const finals::FinalsEngineState& s = rig.state();
        if (s.stage == finals::FinalsStage::complete) {
            return false;
        }
        if (!s.armedLanes.isEmpty()) {
            // Copied because s refers to the live engine state, and a shot fired inside the loop
            // may change the armed list being walked.
            const QList<int> lanes = s.armedLanes;
            for (int lane : lanes) {
                const finals::FinalsLaneState* entry = s.entryOnLane(lane);
                const double score = s.stage == finals::FinalsStage::shootOff
                    ? shootOffScore(lane)
                    : scriptedScore(lane, int(entry->shots.size()) + 1);
                rig.laneShot(lane, score);
            }
            return true;
        }
        if (s.stage == finals::FinalsStage::shootOff) {
            session.sendFinalsCommand(finals::FinalsCommand::resolveShootOff);
        } else if (s.pendingEliminationAfter) {
            session.sendFinalsCommand(finals::FinalsCommand::eliminate);
            // If the elimination is still pending after the command, it couldn't be decided on
            // score, and a shoot-off is started instead. With the scripted scores that is the tie
            // of lanes 7 and 8 at 120.0.
            if (rig.state().pendingEliminationAfter) {
                session.sendFinalsCommand(finals::FinalsCommand::startShootOff);
            }
        } else {
            session.sendFinalsCommand(finals::FinalsCommand::nextStage);
        }
        return true;
    }

private Q_SLOTS:
    void everyStateOfAScriptedFinalReachesTheHall()
    {
        FanoutRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        rig.session->sendFinalsCommand(finals::FinalsCommand::start);
        rig.laneShot(1, 9.8, true);
        rig.laneShot(1, 10.3, true);
        rig.laneShot(2, 10.1, true);
        QVERIFY(rig.settle());
        // settle doesn't look at sighters, so this waits for them by name: two from lane 1 and one
        // from lane 2. The size check comes first to keep the indexing in range.
        QVERIFY(test::waitUntil([&rig] {
            const display_protocol::TvFinalsState board = display_protocol::tvFinalsStateFromJson(
                *rig.link->server().tvSessions().lastFinalsMessage());
            return board.ranking.size() > 1 && board.ranking[0].seriesShots.size() == 2
                && board.ranking[1].seriesShots.size() == 1;
        }));
        QVERIFY(rig.settle());
        checkBoardGolden(rig.serverLatest(), QStringLiteral("presentation"));
        QVERIFY(test::waitUntil(
            [&rig] { return totalOfType(rig, "lane_finals_standings") >= kFanoutFinalists; }));
        // Before the first competition shot every lane's table is empty and between series.
        for (const auto& tablet : rig.tablets) {
            const QList<Json> tables = laneFrames(*tablet, "lane_finals_standings");
            QVERIFY(!tables.isEmpty());
            QCOMPARE(fanoutText(tables.last()),
                QStringLiteral(
                    R"({"type":"lane_finals_standings","lane":%1,"betweenSeries":true,"entries":[]})")
                    .arg(tablet->lane()));
        }

        rig.session->sendFinalsCommand(finals::FinalsCommand::timeExpired);
        rig.session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        // Reading a missing key inserts false, so each checkpoint in the loop runs once. The check
        // after the loop that all four were reached keeps a script that skips a stage from passing
        // unnoticed.
        std::map<QString, bool> seen;
        int guard = 0;
        int standingsBeforeOff = -1;
        // The guard ends a script that stops making progress; the check for the complete stage
        // after the loop then fails instead of the test hanging.
        while (scriptStep(rig) && ++guard < 400) {
            QVERIFY(rig.settle());
            const finals::FinalsEngineState& s = rig.state();
            const int fired = int(s.entryOnLane(1)->shots.size());
            if (s.stage == finals::FinalsStage::series2 && fired == 7 && !seen["paused"]) {
                seen["paused"] = true;
                rig.session->sendFinalsCommand(finals::FinalsCommand::pause);
                QVERIFY(rig.settle());
                checkBoardGolden(rig.serverLatest(), QStringLiteral("series2_paused"));

                // Standings off: one empty table per finalist lane, then silence until switched on.
                tabletsQuiet(rig);
                // The total is taken only once the lanes are quiet, because the wait below asks
                // for an exact number. With 24 tables so far it waits for 32; a late table from an
                // earlier step would upset that sum.
                const int before = totalOfType(rig, "lane_finals_standings");
                rig.fanout->setLaneStandingsEnabled(false);
                QVERIFY(test::waitUntil([&rig, before] {
                    return totalOfType(rig, "lane_finals_standings") == before + kFanoutFinalists;
                }));
                for (const auto& tablet : rig.tablets) {
                    QCOMPARE(fanoutText(laneFrames(*tablet, "lane_finals_standings").last()),
                        QStringLiteral(
                            R"({"type":"lane_finals_standings","lane":%1,"betweenSeries":true,"entries":[]})")
                            .arg(tablet->lane()));
                }
                QVERIFY(rig.controller->finalsStandings().is_null());
                tabletsQuiet(rig);
                // Taken after the eight empty tables have arrived. The final then resumes and
                // moves a step with standings off, and the total must stay the same; switching
                // them on again must add exactly one table per lane.
                standingsBeforeOff = totalOfType(rig, "lane_finals_standings");
                rig.session->sendFinalsCommand(finals::FinalsCommand::resume);
                QVERIFY(rig.settle());
                scriptStep(rig);
                QVERIFY(rig.settle());
                tabletsQuiet(rig);
                QCOMPARE(totalOfType(rig, "lane_finals_standings"), standingsBeforeOff);
                rig.fanout->setLaneStandingsEnabled(true);
                const Json table = finals::laneFinalsStandings(rig.state());
                QVERIFY(test::waitUntil([&rig, standingsBeforeOff] {
                    return totalOfType(rig, "lane_finals_standings") == standingsBeforeOff + kFanoutFinalists;
                }));
                QCOMPARE(fanoutText(rig.controller->finalsStandings()), fanoutText(table));
                for (const auto& tablet : rig.tablets) {
                    // Type and lane go in first and the shared table's keys are appended, because
                    // the text comparison depends on key order.
                    Json expected { { "type", "lane_finals_standings" }, { "lane", tablet->lane() } };
                    expected.update(table);
                    QCOMPARE(fanoutText(laneFrames(*tablet, "lane_finals_standings").last()),
                        fanoutText(expected));
                }
            }
            if (s.stage == finals::FinalsStage::singles && !s.armedLanes.isEmpty() && s.shotNumber == 12
                && !seen["shot13"]) {
                seen["shot13"] = true;
                checkBoardGolden(rig.serverLatest(), QStringLiteral("shot13_window"));
                // A countdown tick: both TVs get it, the lane displays nothing new.
                tabletsQuiet(rig);
                quietWhile([&rig] { return int(rig.tvA->boards.size()); });
                // Both the lane frames and the TV's boards must have stopped arriving before these
                // counts are taken, otherwise a leftover board could be mistaken for the one the
                // tick causes. settle then also requires TV B to have as many boards as TV A.
                const int tvBefore = int(rig.tvA->boards.size());
                const int positions = totalOfType(rig, "lane_position");
                const int tables = totalOfType(rig, "lane_finals_standings");
                rig.clock->advance(1);
                QVERIFY(rig.settle());
                QCOMPARE(int(rig.tvA->boards.size()), tvBefore + 1);
                QCOMPARE(rig.tvA->boards.last().countdown, rig.session->countdownRemaining());
                tabletsQuiet(rig);
                QCOMPARE(totalOfType(rig, "lane_position"), positions);
                QCOMPARE(totalOfType(rig, "lane_finals_standings"), tables);
            }
            if (s.stage == finals::FinalsStage::shootOff && !seen["shootoff"]) {
                seen["shootoff"] = true;
                checkBoardGolden(rig.serverLatest(), QStringLiteral("shootoff"));
            }
            if (s.stage == finals::FinalsStage::medalMatch && !s.armedLanes.isEmpty() && !seen["medal"]) {
                seen["medal"] = true;
                checkBoardGolden(rig.serverLatest(), QStringLiteral("medal_match"));
            }
        }
        QCOMPARE(rig.state().stage, finals::FinalsStage::complete);
        QVERIFY(rig.settle());
        checkBoardGolden(rig.serverLatest(), QStringLiteral("complete"));
        QVERIFY(seen["paused"] && seen["shot13"] && seen["shootoff"] && seen["medal"]);

        tabletsQuiet(rig);
        // Each lane's places: only changes went out, and the last one is the final standing.
        for (const auto& tablet : rig.tablets) {
            const QList<Json> positions = laneFrames(*tablet, "lane_position");
            QVERIFY(!positions.isEmpty());
            for (qsizetype i = 1; i < positions.size(); ++i) {
                QVERIFY2(positions[i] != positions[i - 1], qPrintable(fanoutText(positions[i])));
            }
            QCOMPARE(fanoutText(positions.last()), fanoutText(expectedPosition(rig.state(), tablet->lane())));
        }
        // The cloud holds the completed board last.
        QVERIFY(test::waitUntil([&rig] {
            // The live board is compared right after this without another wait, so it must already
            // be in the database when the status turns complete.
            return rig.cloud.valueAt(QStringLiteral("/competitions/cup/finals/final-ar/status"))
                == Json("complete");
        }));
        QCOMPARE(fanoutText(rig.cloud.valueAt(QStringLiteral("/competitions/cup/finals/final-ar/live"))),
            fanoutText(parseJson(rig.serverLatest())));
    }

    void aTvOrLaneDisplayThatDropsCatchesUp_data()
    {
        QTest::addColumn<bool>("serverCloses");
        QTest::addColumn<unsigned>("seed");
        // Each way of dropping has a fixed seed. The output of mt19937 is set by the C++ standard,
        // so a failing run drops the same lanes after the same steps when repeated.
        QTest::newRow("closed by the server") << true << 11u;
        QTest::newRow("aborted by the TV") << false << 29u;
    }
    void aTvOrLaneDisplayThatDropsCatchesUp()
    {
        QFETCH(bool, serverCloses);
        QFETCH(unsigned, seed);
        FanoutRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        // TV B misses the boards sent while it is away, so the two counts no longer match and
        // settle may compare only the latest board. TV A stays connected throughout and serves as
        // the reference.
        rig.everyBoardOnBoth = false;
        std::mt19937 random(seed);
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        rig.session->sendFinalsCommand(finals::FinalsCommand::start);
        rig.session->sendFinalsCommand(finals::FinalsCommand::timeExpired);
        rig.session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        int drops = 0;
        int guard = 0;
        while (scriptStep(rig) && ++guard < 400) {
            // Drops a client after roughly one step in nine. The lane is 1 plus a remainder of 0
            // to 7: a draw of 21 leaves 5, which means lane 6 at index 5.
            if (random() % 9 != 0) {
                continue;
            }
            QVERIFY(rig.settle());
            const int lane = 1 + int(random() % kFanoutFinalists);
            test::LaneTabletClient& tablet = *rig.tablets[std::size_t(lane - 1)];
            const TvClientPtr away = rig.link->server().tvById(QStringLiteral("tv-b"));
            QVERIFY(away != nullptr);
            // A QPointer becomes null when the socket is deleted. That matters in the wait below,
            // because a new socket may be given the address of the old one and a bare pointer
            // comparison would then never see a change.
            const QPointer<QWebSocket> oldSocket(away->socket);
            if (serverCloses) {
                // close goes through the WebSocket closing handshake, while abort in the other
                // branch cuts the connection at once, so both an orderly and a sudden loss are
                // covered.
                away->socket->close();
            } else {
                rig.tvB->client->findChild<QWebSocket*>()->abort();
            }
            tablet.abort();
            // States published while the TV is away.
            scriptStep(rig);
            scriptStep(rig);
            // Back on a new socket: until the close is through, the TV still counts itself connected.
            QVERIFY(test::waitUntil([&rig, &oldSocket] {
                const TvClientPtr back = rig.link->server().tvById(QStringLiteral("tv-b"));
                return back != nullptr && (oldSocket.isNull() || back->socket != oldSocket.data())
                    && rig.tvB->client->confirmed() && rig.tvB->client->connected();
            }));
            auto again
                = std::make_unique<test::LaneTabletClient>(lane, QStringLiteral("tablet-%1").arg(lane));
            QVERIFY(again->open(rig.link->server().port()));
            again->hello();
            const int snapshotAt = again->waitForType(QStringLiteral("lane_snapshot"));
            QVERIFY(snapshotAt >= 0);
            // The table the lane had before it dropped comes with its snapshot.
            QCOMPARE(fanoutText(again->frames()[snapshotAt].value("finals_standings", Json())),
                fanoutText(rig.controller->finalsStandings()));
            // This destroys the old client, so the tablet reference above must not be used from
            // here on; the code below takes a new one.
            rig.tablets[std::size_t(lane - 1)] = std::move(again);
            QVERIFY(rig.settle());
            QCOMPARE(rig.tvB->latest(), rig.tvA->latest());
            // The next publish tells the new display its place.
            // Steps until one publishes (a step may change nothing).
            const qsizetype boardsBefore = rig.tvA->boards.size();
            // Counts on TV A, which never dropped, to find out whether a step published anything.
            // Settling after each step makes sure that its board has arrived before the size is
            // read again.
            bool running = true;
            while (running && rig.tvA->boards.size() == boardsBefore) {
                running = scriptStep(rig);
                QVERIFY(rig.settle());
            }
            if (!running) {
                break; // the final is over: no publish is left to carry the place
            }
            QCOMPARE(rig.tvB->latest(), rig.tvA->latest());
            test::LaneTabletClient& rejoined = *rig.tablets[std::size_t(lane - 1)];
            QVERIFY(rejoined.waitForType(QStringLiteral("lane_position")) >= 0);
            QCOMPARE(fanoutText(rejoined.framesOfType(QStringLiteral("lane_position")).last()),
                fanoutText(expectedPosition(rig.state(), lane)));
            ++drops;
        }
        QVERIFY(rig.settle());
        QCOMPARE(rig.tvB->latest(), rig.tvA->latest());
        // Leaving early through the break doesn't count as a drop, so this asks for at least two
        // complete rounds of dropping, rejoining and catching up.
        QVERIFY(drops >= 2);
    }

    // The sends the registry offers a final run outside the ISSF session reach the same TVs and
    // lane displays.
    void theRangeSendsReachTheTvsAndTheLaneDisplays()
    {
        // No final is started here, so there is no engine for settle to compare with, and the test
        // waits for the individual messages instead.
        FanoutRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        auto hooks = tarvex::test::registry().lookup<finals::FinalsOutputHooks>();
        QVERIFY(hooks->broadcastFinalsData && hooks->toLaneDisplays && hooks->buildLaneFinalsStandings);
        display_protocol::TvFinalsState board;
        board.v = 2;
        board.stage = QStringLiteral("series1");
        board.commandLine = QStringLiteral("START.");
        hooks->broadcastFinalsData(display_protocol::buildFinalsTvState(board));
        QVERIFY(test::waitUntil([&rig] {
            return !rig.tvA->boards.isEmpty() && rig.tvA->boards.last().commandLine == QStringLiteral("START.");
        }));
        QCOMPARE(rig.tvA->boards.last().stage, QStringLiteral("series1"));
        QCOMPARE(rig.link->server().tvSessions().lastFinalsMessage()->at("type").get<std::string>(),
            std::string("finals_data"));
        hooks->toLaneDisplays(2, Json { { "type", "lane_finals_timer" }, { "lane", 2 }, { "remaining", 20 },
                                     { "label", "Series 1" } });
        // The payload has neither type nor lane; the text expected below shows both placed in
        // front of it by the send.
        hooks->buildLaneFinalsStandings(2, Json { { "betweenSeries", true }, { "entries", Json::array() } });
        test::LaneTabletClient& tablet = *rig.tablets[1];
        QVERIFY(tablet.waitForType(QStringLiteral("lane_finals_timer")) >= 0);
        QCOMPARE(fanoutText(laneFrames(tablet, "lane_finals_timer").last()),
            QStringLiteral(R"({"type":"lane_finals_timer","lane":2,"remaining":20,"label":"Series 1"})"));
        QVERIFY(test::waitUntil([&tablet] {
            const QList<Json> tables = laneFrames(tablet, "lane_finals_standings");
            return !tables.isEmpty()
                && fanoutText(tables.last())
                == QStringLiteral(R"({"type":"lane_finals_standings","lane":2,"betweenSeries":true,"entries":[]})");
        }));
        // Checked after lane 2 has received its frames, to show that a send addressed to lane 2
        // did not go to lane 1 as well.
        QVERIFY(laneFrames(*rig.tablets[0], "lane_finals_timer").isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsFanout)
#include "tst_finals_fanout.moc"
