/*
 * Connects networked tablets to a controller's display link over loopback sockets and checks what
 * survives drops, restarts, duplicates, new sessions and kicks. NetRange is the controller side,
 * NetTablet the tablet side with its state service, and a LaneDisplayCache over a TabletDb lies
 * between them. The controller gives each lane message a seq; a tablet stores and shows it, and
 * after a break resumes from its last seq. Most checks wait until the tablet is live at the seq
 * the journal has released, and then compare shot times with those the fixture fired. Headband
 * tests follow the same link the other way, into the controller's database and on to the TV
 * clients.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_cache.h"
#include "networked_fixture.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_display_sessions.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/tests/display_link_fixture.h"
#include "biometrics/recording/solo_biometrics_writer.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "tv/tv_ws_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/sqlite_tool.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include <SQLiteCpp/Database.h>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::DisplayConnection;
using tarvex::lane_display::DisplayConnectionHooks;
using tarvex::lane_display::DisplayServiceTiming;
using tarvex::lane_display::DisplayStateService;
using tarvex::lane_display::LaneDisplayCache;
using tarvex::lane_display::LaneDisplayConnState;
using tarvex::lane_display::LaneDisplayWS;
using tarvex::lane_display::test::dumpOf;
using tarvex::lane_display::test::TabletDb;
using tarvex::range::WsServerSettings;
using tarvex::range::test::DisplayLinkFixture;
using tarvex::storage::test::run;
using tarvex::storage::test::start;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The last of the three lanes that NetRange starts.
constexpr int kNetLane = 3;

// Binds to a loopback address of its own. The limit on lane displays is a parameter so that a test
// can pass 0 and have a controller that is full from the start.
WsServerSettings serverOn127002(int maxLaneDisplays = 150)
{
    WsServerSettings settings = tarvex::range::test::displayLinkSettings();
    settings.bindAddress = QHostAddress(QStringLiteral("127.0.0.2"));
    settings.maxLaneDisplays = maxLaneDisplays;
    return settings;
}

DisplayServiceTiming netTabletTiming()
{
    DisplayServiceTiming timing;
    timing.link.networked = tarvex::lane_display::test::quickWsTiming();
    // An hour each, so neither timer fires during a test and what is seen comes from the link
    // alone.
    timing.stateRequestMs = 3600000;
    timing.controllerWaitMs = 3600000;
    return timing;
}

// The real controller with lanes 1 to 3 shooting, its display link on 127.0.0.2.
struct NetRange {
    explicit NetRange(int maxLaneDisplays = 150)
        : f(tarvex::range::test::fastControllerTiming(), serverOn127002(maxLaneDisplays))
    {
        // The result is kept and checked by each test, because a QVERIFY here would only leave the
        // constructor and the test would go on.
        started = f.startLanes(3);
    }

    QString url() { return QStringLiteral("ws://127.0.0.2:%1").arg(f.port()); }
    // The highest seq the journal has released for lane 3, the mark a tablet must reach to count
    // as up to date.
    qint64 released() const { return f.link->journal()->releasedSeq(kNetLane); }

    // Builds the fixture's shot i again and takes its timestamp, so the expected times come from
    // the same source as the fired ones.
    static qint64 firedTs(int i) { return DisplayLinkFixture::shotFor(kNetLane, i)["ts"].get<qint64>(); }
    // The end is not included: firedTimes(0, 41) gives the 41 shots 0 to 40, like the range passed
    // to sendShots().
    static QList<qint64> firedTimes(int from, int to)
    {
        QList<qint64> times;
        for (int i = from; i < to; ++i) {
            times.append(firedTs(i));
        }
        return times;
    }

    DisplayLinkFixture f;
    bool started = false;
};

// A networked tablet of lane 3: a state service over the tablet's cache.
struct NetTablet {
    NetTablet(LaneDisplayCache& cache, std::function<qint64()> clock = {},
        QString id = QStringLiteral("Mac-tablet-lane3"))
        : cache(cache)
        , tabletId(std::move(id))
        , service(
              std::make_unique<DisplayStateService>(nullptr, nullptr, netTabletTiming(), std::move(clock)))
    {
    }

    // Starts connecting and returns without waiting, so that a test can look at the tablet before
    // the socket is open. The returned object tells when the call is done.
    std::shared_ptr<tarvex::storage::test::Started<void>> begin(const QString& url)
    {
        return start(service->connection().connectNetworked(cache, url, kNetLane, tabletId));
    }
    bool connect(const QString& url)
    {
        auto done = begin(url);
        // Done without an error does not yet mean live: against a full controller the call also
        // finishes. Tests that need the data wait for caughtUp() afterwards.
        return waitUntil([&] { return done->done; }) && !done->error;
    }

    LaneDisplayWS* client() const { return service->connection().client(); }
    // Needs the live state and exactly this seq. Without the state a tablet that has just lost its
    // link would still pass on its old number, and the client is null until connecting has begun.
    bool caughtUp(qint64 seq) const
    {
        return client() && client()->state() == LaneDisplayConnState::live
            && client()->lastReceivedSeq() == seq;
    }
    // Keeps the order and any repeats of matchShots, so a comparison with firedTimes() finds lost,
    // doubled and misplaced shots alike.
    QList<qint64> shotTimes() const
    {
        QList<qint64> times;
        for (const auto& shot : service->state().matchShots) {
            times.append(shot.timestamp.toMSecsSinceEpoch());
        }
        return times;
    }

    // Only a reference: the cache must outlive the tablet, and two tablets in turn can use the
    // same one, as after a restart.
    LaneDisplayCache& cache;
    QString tabletId;
    std::unique_ptr<DisplayStateService> service;
};

// A bare link whose relay messages are written down.
struct RelayRecorder {
    RelayRecorder()
    {
        DisplayConnectionHooks hooks;
        // The hooks hold a pointer to this recorder, so it has to stay where it was built.
        hooks.onRelay = [this](const tarvex::target::RelayMessage& message) {
            relays.append(Json { { "type", tarvex::target::relayWireName(message.type) },
                { "lane", message.lane }, { "data", message.data } });
        };
        // A reset is no relay message, so it is written into the same list as an entry of its own
        // with lane 0. That way its place among the relays can be compared too.
        hooks.onResetForSnapshot = [this] {
            relays.append(Json { { "type", "RESET" }, { "lane", 0 }, { "data", Json::object() } });
        };
        link.setHooks(std::move(hooks));
    }
    DisplayConnection link { nullptr, nullptr };
    QList<Json> relays;
};

// A range, a tablet's database and cache, and the tablet.
struct NetRig {
    explicit NetRig(int maxLaneDisplays = 150, std::function<qint64()> clock = {})
        : r(maxLaneDisplays)
        , cache(*t.db)
        , tablet(cache, std::move(clock))
    {
    }

    // The order of these members matters. The cache is built on the database and the tablet on the
    // cache, and destruction runs the other way, so the tablet goes first.
    NetRange r;
    TabletDb t;
    LaneDisplayCache cache;
    NetTablet tablet;
};

} // namespace

class tst_LaneDisplayNetworked : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNetworkedTabletsHeadbandIsStoredByTheControllerAlone()
    {
        NetRig rig;
        QVERIFY(rig.r.started);
        tarvex::test::SimulatedHeadband band;
        // The headband is given to the connection before it links up, and the uplink is there once
        // the tablet has caught up, even though the band itself is not connected yet.
        rig.tablet.service->connection().setHeadband(band.service.get());
        QVERIFY(rig.tablet.connect(rig.r.url()));
        QVERIFY(waitUntil([&] { return rig.tablet.caughtUp(rig.r.released()); }));
        QVERIFY(rig.tablet.service->connection().biometricUplink() != nullptr);
        // The tablet's own writer sees the uplink and leaves the lane to the controller.
        LogCapture log;
        // The writer asks the callback whether an uplink exists. As one does,
        // startSoloBiometrics() must refuse and say so in the log; otherwise the lane would be
        // stored in two places.
        tarvex::biometrics::SoloBiometricsWriter local(rig.t.helper.get(), *band.service,
            [&] { return rig.tablet.service->connection().biometricUplink() != nullptr; });
        local.startSoloBiometrics(QStringLiteral("S1"), QStringLiteral("player3"));
        QVERIFY(!local.isRecording());
        QVERIFY(log.contains(QStringLiteral("[SoloBiometricsWriter] NOT starting — a Mode 2 uplink is active; the Range "
                                            "Controller is persisting this lane")));
        // Connected only now, so the samples flow after the local writer has refused.
        QVERIFY(band.connect());
        const QString controllerDb = rig.r.f.session.path();
        // Samples pass through the band, the uplink and the controller's writer before they reach
        // the file, so both tables are polled for up to ten seconds.
        QVERIFY(waitUntil([&] {
            return tarvex::test::sqliteRead(controllerDb, QStringLiteral("SELECT COUNT(*) FROM focus_samples")).toInt() > 0
                && tarvex::test::sqliteRead(controllerDb, QStringLiteral("SELECT COUNT(*) FROM biometric_samples")).toInt() > 0;
        }, 10000));
        // DISTINCT over the whole table gives a single line only if every sample has the
        // controller's id as session, lane 3 and player3. The leading 1 is SQLite's result for the
        // equal session.
        QCOMPARE(tarvex::test::sqliteRead(controllerDb, QStringLiteral("SELECT DISTINCT sessionId = '%1', lane, playerId FROM biometric_samples")
                                                            .arg(rig.r.f.controller->controllerId())),
            QStringLiteral("1|3|player3"));
        // By now the controller has rows, so samples have flowed, and the tablet's own five
        // biometric tables must still be empty.
        for (const char* table : { "biometric_samples", "biometric_pairings", "focus_samples", "ecg_samples", "emg_samples" }) {
            QCOMPARE(tarvex::test::sqliteRead(rig.t.path(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                QStringLiteral("0"));
        }
    }

    // The road of a lane's headband to the range's screens: the tablet's band streams through the
    // tablet's own link, the controller stores it, and the real TV clients of a lane grid and of a
    // single lane show lane 3's values after the lane's next shot.
    void aNetworkedTabletsHeadbandReachesTheTvBoards()
    {
        // The tablet side is set up first, then two TV clients on the same port, then the band.
        // Headband values can thus be followed from the tablet to the boards.
        NetRig rig;
        QVERIFY(rig.r.started);
        tarvex::test::SimulatedHeadband band;
        rig.tablet.service->connection().setHeadband(band.service.get());
        QVERIFY(rig.tablet.connect(rig.r.url()));
        QVERIFY(waitUntil([&] { return rig.tablet.caughtUp(rig.r.released()); }));

        tarvex::tv::TvWsClientSettings link;
        link.port = rig.r.f.port();
        // Short reconnect times, so that a first attempt that fails costs little of the waiting
        // time.
        link.reconnectBaseMs = 40;
        link.reconnectCapMs = 300;
        tarvex::tv::TvWsClient grid(QStringLiteral("tv-grid"), QStringLiteral("Hall TV"), 0, link);
        tarvex::tv::TvWsClient single(QStringLiteral("tv-lane3"), QStringLiteral("Lane 3 TV"), 0, link);
        std::optional<tarvex::display_protocol::TvGridData> board;
        std::optional<tarvex::display_protocol::TvLaneFocusData> lane;
        // Each client's latest picture replaces the one before. The optionals also tell whether
        // anything has come since they were last reset.
        QObject::connect(&grid, &tarvex::tv::TvWsClient::onGrid, &grid,
            [&board](const tarvex::display_protocol::TvGridData& data) { board = data; });
        QObject::connect(&single, &tarvex::tv::TvWsClient::onLaneFocus, &single,
            [&lane](const tarvex::display_protocol::TvLaneFocusData& data) { lane = data; });
        grid.setRole(tarvex::display_protocol::TvDisplayRole::multiLane);
        grid.tvWsConnectTo(QStringLiteral("127.0.0.2"));
        single.setRole(tarvex::display_protocol::TvDisplayRole::singleLane);
        single.tvWsConnectTo(QStringLiteral("127.0.0.2"));
        QVERIFY(waitUntil([&] { return grid.confirmed() && single.confirmed(); }));
        // The role alone does not say which lane to show; the request names lane 3, and the wait
        // below ends when the client has both the role and a filter.
        single.requestTvRole(
            tarvex::display_protocol::TvDisplayRole::singleLane, Json { { "lane", kNetLane } });
        QVERIFY(waitUntil([&] {
            return single.role() == tarvex::display_protocol::TvDisplayRole::singleLane && single.filter();
        }));

        // The band streams; the controller holds lane 3's live values with a focus and a heart rate,
        // which the band gives only after its 2 s of learning and three agreeing beats.
        QVERIFY(band.connect());
        const tarvex::range::LaneBiometricsHub& hub = *rig.r.f.link->biometricsHub();
        // Waits for a usable heart rate and not just for any sample, since the checks on bpm below
        // would fail on a board filled too early.
        QVERIFY(waitUntil([&] {
            const auto sample = hub.laneBiometrics(kNetLane);
            return sample && sample->focus > 0 && sample->ecgOn && sample->bpm > 0 && sample->ecgQuality > 0.4;
        }, 15000));

        // The lane's next shot refreshes the boards, which carry lane 3's headband values.
        board.reset();
        // The old pictures are dropped so that the wait below can only be met by data that came
        // after this point.
        lane.reset();
        rig.r.f.sendShots(kNetLane, 0, 1);
        // Looks for lane 3 with exactly one shot, so a grid sent before the shot was counted does
        // not pass. The pointer leads into the current board.
        const auto laneOnBoard = [&]() -> const tarvex::display_protocol::TvGridLane* {
            if (!board) {
                return nullptr;
            }
            for (const tarvex::display_protocol::TvGridLane& row : board->lanes) {
                if (row.lane == kNetLane && row.shotCount == 1) {
                    return &row;
                }
            }
            return nullptr;
        };
        QVERIFY(waitUntil([&] { return laneOnBoard() != nullptr && lane && lane->matchShots.size() == 1; }, 8000));
        const tarvex::display_protocol::TvGridLane& row = *laneOnBoard();
        QVERIFY(row.bio.has_value());
        QVERIFY(lane->bio.has_value());
        QVERIFY(row.bio->ok && row.bio->bpm && row.bio->blinks.has_value());
        QVERIFY(lane->bio->ok && lane->bio->bpm);
        // The band belongs to lane 3 alone; its values must not turn up in the row of another
        // lane.
        for (const tarvex::display_protocol::TvGridLane& other : board->lanes) {
            QVERIFY2(other.lane == kNetLane || !other.bio, qPrintable(QString::number(other.lane)));
        }

        // What the boards show is what the controller stored from the band, under its session.
        const QString controllerDb = rig.r.f.session.path();
        QVERIFY(waitUntil([&] {
            return tarvex::test::sqliteRead(controllerDb, QStringLiteral("SELECT COUNT(*) FROM biometric_samples")).toInt() > 0;
        }, 8000));
        // The boards show focus as a whole number while the table holds the exact value, so the
        // stored values are rounded before the comparison. Many samples are stored over time,
        // hence the search in a list of distinct values and not in the newest row.
        const QStringList stored = tarvex::test::sqliteRead(controllerDb,
            QStringLiteral("SELECT DISTINCT CAST(round(focus) AS INTEGER) FROM biometric_samples WHERE lane = %1 AND playerId = 'player3' AND sessionId = '%2'")
                .arg(kNetLane)
                .arg(rig.r.f.controller->controllerId()))
                                       .split(QLatin1Char('\n'));
        QVERIFY2(stored.contains(QString::number(row.bio->focus)), qPrintable(QString::number(row.bio->focus) + QLatin1Char(' ') + stored.join(u',')));
        QVERIFY2(stored.contains(QString::number(lane->bio->focus)), qPrintable(QString::number(lane->bio->focus) + QLatin1Char(' ') + stored.join(u',')));
        grid.tvWsDispose();
        single.tvWsDispose();
    }

    void theCacheIsShownBeforeTheLinkAndResumesFromItsLastSeq()
    {
        NetRange r;
        QVERIFY(r.started);
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        {
            // The inner scope destroys the first tablet while the cache lives on, which stands for
            // a restart of the tablet.
            NetTablet first(cache);
            QVERIFY(first.connect(r.url()));
            QVERIFY(waitUntil([&] { return first.caughtUp(r.released()) && r.released() > 0; }));
            // Seq 1 is the match phase, 2 to 42 the shots.
            r.f.sendShots(kNetLane, 0, 41);
            // 41 shots after the match phase make 42 messages.
            QVERIFY(waitUntil([&] { return first.caughtUp(42); }, 10000));
            // A proper disconnect, so the first tablet receives nothing of what is fired next.
            run(first.service->disconnectDisplay());
        }
        QCOMPARE(cache.maxSeq(kNetLane), qint64(42));
        // Nine shots while no tablet is there: the journal goes from 42 to 51.
        r.f.sendShots(kNetLane, 41, 50);
        QVERIFY(waitUntil([&] { return r.released() == 51; }, 10000));

        // A restarted tablet: the picture comes from the cache before the socket opens.
        LogCapture log;
        NetTablet second(cache);
        auto connecting = second.begin(r.url());
        // No event loop has run since begin(), so these 41 shots can only come from the cache, and
        // the client must still be connecting.
        QCOMPARE(second.shotTimes(), NetRange::firedTimes(0, 41));
        QVERIFY(second.client());
        QCOMPARE(second.client()->state(), LaneDisplayConnState::connecting);
        QVERIFY(log.contains(
            QStringLiteral("[DisplayConnection] hydrateFromCache: replaying 42 entries for lane 3")));
        QVERIFY(waitUntil([&] { return connecting->done; }));
        // The greeting must carry the highest cached seq, or the controller could not know where
        // to take up.
        QVERIFY(log.contains(QStringLiteral("[LaneDisplayWS] hello lane=3 resume_from_seq=42")));
        QVERIFY(waitUntil([&] { return second.caughtUp(51) && second.shotTimes().size() == 50; }, 10000));
        QCOMPARE(second.shotTimes(), NetRange::firedTimes(0, 50));
        // The controller replayed 43 onwards: no snapshot after the cache's own.
        QCOMPARE(log.count(QStringLiteral("_hydrateFromSnapshot ENTER")), 1);
        // The 42 cached rows and the nine replayed ones, with no seq stored twice.
        QCOMPARE(t.count(QStringLiteral("lane = 3")), qint64(51));
    }

    void aDuplicateShotAsksForAResumeAtMostEveryTwoSeconds()
    {
        // The tablet's clock stands still unless the test moves it, so the two-second limit does
        // not depend on how long the test takes.
        qint64 clockMs = 1766000000000;
        NetRig rig(150, [&] { return clockMs; });
        NetRange& r = rig.r;
        NetTablet& tablet = rig.tablet;
        QVERIFY(r.started);
        QVERIFY(tablet.connect(r.url()));
        // Five shots after the match phase bring the lane to seq 6.
        r.f.sendShots(kNetLane, 0, 5);
        QVERIFY(waitUntil([&] { return r.released() == 6 && tablet.caughtUp(6); }, 10000));
        const auto server = r.f.link->registry()->clientsForLane(kNetLane).front();
        LogCapture log;
        // Makes the controller replay from seq 5 to a tablet that already has 6. The 80 ms let the
        // message arrive and any answer come back, which the check for no second request relies
        // on.
        const auto duplicate = [&] {
            r.f.link->server().laneSessions().replayTo(server, 5);
            spinFor(80);
        };
        const QString request
            = QStringLiteral("resume_request from tablet=Mac-tablet-lane3 lane=3 from_seq=6");
        duplicate();
        QVERIFY(waitUntil([&] { return log.count(request) == 1; }));
        // The clock has not moved since the first duplicate, so this one must not lead to another
        // request.
        duplicate();
        QCOMPARE(log.count(request), 1);
        // Exactly two seconds later the next duplicate may ask again; the limit itself already
        // counts as passed.
        clockMs += 2000;
        duplicate();
        QVERIFY(waitUntil([&] { return log.count(request) == 2; }));
        // The repeats were neither shown a second time nor did they move the tablet's last seq.
        QCOMPARE(tablet.shotTimes(), NetRange::firedTimes(0, 5));
        QCOMPARE(tablet.client()->lastReceivedSeq(), qint64(6));
    }

    void aNewControllerSessionEmptiesTheLane()
    {
        NetRig rig;
        NetRange& r = rig.r;
        TabletDb& t = rig.t;
        NetTablet& tablet = rig.tablet;
        QVERIFY(r.started);
        QVERIFY(tablet.connect(r.url()));
        r.f.sendShots(kNetLane, 0, 4);
        QVERIFY(waitUntil([&] { return tablet.caughtUp(5); }, 10000));
        const QString old = tablet.client()->sessionId();
        QVERIFY(!old.isEmpty());
        // Counted by reading the file from outside, so the checks do not depend on the cache's own
        // view, which shows only the newest session.
        const QString countOld
            = QStringLiteral("SELECT COUNT(*) FROM lane_display_cache WHERE lane = 3 AND session_id = '%1'")
                  .arg(old);
        // The match phase and four shots.
        QCOMPARE(tarvex::test::sqliteRead(t.path(), countOld), QStringLiteral("5"));
        run(r.f.link->resetForNewSession(QStringLiteral("S-next")));
        QVERIFY(waitUntil([&] {
            return tablet.client()->sessionId() == QLatin1String("S-next")
                && tablet.client()->state() == LaneDisplayConnState::live;
        }));
        // Waited for on its own, because the rows may go a little later than the client takes on
        // the new session.
        QVERIFY(
            waitUntil([&] { return tarvex::test::sqliteRead(t.path(), countOld) == QLatin1String("0"); }));
        // No row of any other session may be left for any lane, not just for lane 3.
        QCOMPARE(tarvex::test::sqliteRead(t.path(),
                     QStringLiteral("SELECT COUNT(*) FROM lane_display_cache WHERE session_id <> 'S-next'")),
            QStringLiteral("0"));
    }

    void aReplayedSnapshotHandsOnWhatTheLiveOneDid()
    {
        NetRange r;
        QVERIFY(r.started);
        // Fired before the tablet exists. It joins at seq 40, the phase and 39 shots, and so
        // starts from a snapshot instead of the single messages.
        r.f.sendShots(kNetLane, 0, 39);
        QVERIFY(waitUntil([&] { return r.released() == 40; }, 10000));
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        RelayRecorder live;
        auto connecting
            = start(live.link.connectNetworked(cache, r.url(), kNetLane, QStringLiteral("Mac-live")));
        QVERIFY(waitUntil([&] { return live.link.client() && live.link.client()->lastReceivedSeq() == 40; }));
        // Two more shots reach the open link one by one as seq 41 and 42.
        r.f.sendShots(kNetLane, 39, 41);
        QVERIFY(waitUntil([&] { return live.link.client()->lastReceivedSeq() == 42; }, 10000));
        QCOMPARE(cache.maxSeq(kNetLane), qint64(42));
        // The snapshot is one entry and the two later shots are one each, although the highest seq
        // is 42.
        QCOMPARE(cache.loadEntries(kNetLane).size(), 3);

        RelayRecorder replay;
        // This second recorder never connects; all it relays comes from the three cached entries.
        replay.link.hydrateFromCache(kNetLane, cache);
        QCOMPARE(replay.relays.size(), live.relays.size());
        for (qsizetype i = 0; i < live.relays.size(); ++i) {
            QCOMPARE(dumpOf(replay.relays.at(i)["type"]), dumpOf(live.relays.at(i)["type"]));
            QCOMPARE(dumpOf(replay.relays.at(i)["data"]), dumpOf(live.relays.at(i)["data"]));
            const int lane = replay.relays.at(i)["lane"].get<int>();
            // The replay may carry lane 0 where the live link named a lane. Type, data, order and
            // number must agree in full.
            QVERIFY(lane == 0 || lane == live.relays.at(i)["lane"].get<int>());
        }
        // The snapshot is announced by a reset before its contents, so that old state is emptied
        // first, and the last live shot closes the list.
        QCOMPARE(live.relays.first()["type"].get<std::string>(), std::string("RESET"));
        QCOMPARE(live.relays.last()["type"].get<std::string>(), std::string("SHOT"));
    }

    void aHundredDropsLoseAndRepeatNoShot()
    {
        NetRange r;
        QVERIFY(r.started);
        TabletDb t;
        t.db->handle().setBusyTimeout(0);
        // No busy timeout and no real pauses: an append that meets a lock runs through its
        // attempts at once, so the locked round below stays short.
        LaneDisplayCache cache(*t.db, tarvex::lane_display::test::immediateCacheWait());
        NetTablet tablet(cache);
        QVERIFY(tablet.connect(r.url()));
        QVERIFY(waitUntil([&] { return tablet.caughtUp(r.released()) && r.released() > 0; }));
        // Counts the reconnects the client schedules. Comparing this count before and after is how
        // the test knows that a drop was noticed.
        QSignalSpy reconnects(tablet.client(), &LaneDisplayWS::reconnectScheduled);
        LogCapture log;

        int drops = 0;
        const auto dropLink = [&](int kind) {
            ++drops;
            if (kind == 0) {
                // The controller closes.
                for (const auto& client : r.f.link->registry()->clientsForLane(kNetLane)) {
                    client->close();
                }
                return;
            }
            // The tablet's socket dies without a closing handshake.
            for (QWebSocket* socket : tablet.client()->findChildren<QWebSocket*>()) {
                // Sockets that are not connected are passed over; aborting them would count as a
                // drop without breaking anything.
                if (socket->state() == QAbstractSocket::ConnectedState) {
                    socket->abort();
                }
            }
        };
        // Asks for the released seq afresh at each poll, so it holds for whatever the journal has
        // reached by then.
        const auto settled = [&] { return tablet.caughtUp(r.released()); };
        // The reconnect is awaited first. Right after a drop the tablet may still look live and
        // caught up, and waiting for settled alone could then pass before the drop was even
        // noticed.
        const auto back = [&](qsizetype before) {
            return waitUntil([&] { return reconnects.size() > before; }, 5000) && waitUntil(settled, 10000);
        };
        // A drop in the middle of a shot's road: the controller has taken the shot into its
        // lane and journal, the tablet has not been sent it yet.
        std::optional<int> dropOnJournal;
        // Runs inside the controller's handling of a shot. The exchange clears the request before
        // dropping, so one arming gives one drop even if the lanes change again.
        QObject::connect(&r.f.lanes, &tarvex::range::LaneManager::changed, &r.f.lanes, [&] {
            if (dropOnJournal) {
                dropLink(*std::exchange(dropOnJournal, std::nullopt));
            }
        });

        for (int shot = 0; shot < 60; ++shot) {
            if (shot == 30) {
                // One append of the tablet's cache fails: another connection holds the file.
                SQLite::Database other(t.path().toStdString(), SQLite::OPEN_READWRITE);
                other.exec("BEGIN EXCLUSIVE");
                // The tablet must show and pass this shot although its own cache could not store
                // it; the wait for attempt 4 makes sure the lock lasted through every retry.
                r.f.sendShots(kNetLane, shot, shot + 1);
                QVERIFY(waitUntil(
                    [&] { return log.contains(QStringLiteral("(attempt 4): database is locked")); }, 10000));
                other.exec("ROLLBACK");
                QVERIFY(waitUntil(settled, 10000));
                // Skips the drops of this round. The next round makes them up, since it works
                // towards a total and not a fixed number.
                continue;
            }
            // Spreads 100 drops over 60 shots by whole-number division: the total is 1 after shot
            // 0, 3 after shot 1, 5 after shot 2, and 100 after shot 59.
            const int want = (shot + 1) * 100 / 60;
            const qsizetype before = reconnects.size();
            // Every third drop falls in the middle of a shot. Shot 3 is the first: 5 drops are
            // done, 6 are wanted and 5 % 3 is 2.
            const bool armed = drops < want && drops % 3 == 2;
            if (armed) {
                // Switches between the two kinds from one armed drop to the next. At 5 drops, 5 /
                // 3 is 1, so the tablet's socket is aborted; at 8 drops the result is 0 and the
                // controller closes.
                dropOnJournal = (drops / 3) % 2;
            }
            r.f.sendShots(kNetLane, shot, shot + 1);
            if (armed) {
                // The drop happens when the lanes change, so the test waits until it has been
                // carried out. The reconnect count was taken before the shot and therefore
                // includes it.
                QVERIFY(waitUntil([&] { return !dropOnJournal; }, 10000));
                QVERIFY(back(before));
            }
            // The number of shots is checked after every round, so a loss or repeat is found near
            // the drop that caused it.
            QVERIFY(waitUntil([&] { return settled() && tablet.shotTimes().size() == shot + 1; }, 10000));
            while (drops < want) {
                const qsizetype now = reconnects.size();
                if (drops == 50) {
                    ++drops;
                    r.f.link->server().broadcastSessionReset();
                } else {
                    // Even counts close from the controller, odd ones abort the tablet's socket.
                    dropLink(drops % 2);
                }
                QVERIFY(back(now));
            }
        }
        QCOMPARE(drops, 100);
        QVERIFY(waitUntil([&] { return settled() && tablet.shotTimes().size() >= 60; }, 10000));
        // Leaves time for a late repeat to arrive before the exact comparison.
        spinFor(100);
        QCOMPARE(tablet.shotTimes(), NetRange::firedTimes(0, 60));
        const QString session = tablet.client()->sessionId();
        // Finds seqs stored more than once in the session the tablet ended with. A gap would not
        // show here; losses are covered by the shot times above.
        QCOMPARE(
            tarvex::test::sqliteRead(t.path(),
                QStringLiteral("SELECT COUNT(*) FROM (SELECT seq FROM lane_display_cache WHERE lane = 3 AND "
                               "session_id = '%1' GROUP BY seq HAVING COUNT(*) > 1)")
                    .arg(session)),
            QStringLiteral("0"));
        const int resumes = log.count(QStringLiteral("resume_request from tablet=Mac-tablet-lane3"));
        qInfo("resume requests over 100 drops: %d", resumes);
        // Bounds the requests to one per drop on average, so recovery may not turn into a stream
        // of resume requests.
        QVERIFY2(resumes <= 100, qPrintable(QString::number(resumes)));
    }

    void aFullControllerIsReportedAndBackedOffFrom()
    {
        // A limit of zero turns away the very first tablet.
        NetRig rig(0);
        NetTablet& tablet = rig.tablet;
        QVERIFY(rig.r.started);
        auto connecting = tablet.begin(rig.r.url());
        // The client exists only once begin() has run, so the spy cannot be made earlier. No event
        // loop has run in between, so the first delay is not missed.
        QSignalSpy delays(tablet.client(), &LaneDisplayWS::reconnectScheduled);
        QVERIFY(waitUntil([&] { return connecting->done; }));
        QVERIFY(waitUntil([&] {
            // The controller's reason must reach the client's last error and not be replaced by a
            // general loss of connection.
            return tablet.client()->lastError() == std::optional<QString>(QStringLiteral("capacity_full"));
        }));
        QVERIFY(waitUntil([&] { return delays.size() >= 3; }));
        // The wait doubles with each refusal: 10, 20 and 40 ms with the quick timing. The exact
        // values show that a refusal does not set the back-off to its start again.
        QCOMPARE(delays.at(0).at(0).toInt(), 10);
        QCOMPARE(delays.at(1).at(0).toInt(), 20);
        QCOMPARE(delays.at(2).at(0).toInt(), 40);
        QVERIFY(tablet.client()->state() != LaneDisplayConnState::live);
    }

    void aKickFromTheControllerEndsTheLink()
    {
        NetRig rig;
        NetRange& r = rig.r;
        NetTablet& tablet = rig.tablet;
        QVERIFY(r.started);
        QVERIFY(tablet.connect(r.url()));
        QVERIFY(waitUntil([&] { return tablet.caughtUp(r.released()); }));
        // The kick goes by tablet id and not by lane, so it needs the id the tablet gave when it
        // connected.
        r.f.link->registry()->kickLaneDisplay(tablet.tabletId);
        QVERIFY(waitUntil([&] { return tablet.client()->state() == LaneDisplayConnState::idle; }));
        // The same text must appear on the connection and in the display state, which carries the
        // error message for the tablet.
        QCOMPARE(tablet.service->connection().lastError(),
            std::optional<QString>(QStringLiteral("Disconnected by Controller: kicked by admin")));
        QCOMPARE(tablet.service->state().errorMessage,
            std::optional<QString>(QStringLiteral("Disconnected by Controller: kicked by admin")));
        // Reconnects are scheduled after as little as 10 ms in this timing, so 200 ms would show a
        // tablet that tried to come back. It must stay idle and be gone from the registry.
        spinFor(200);
        QCOMPARE(tablet.client()->state(), LaneDisplayConnState::idle);
        QCOMPARE(r.f.link->registry()->count(), 0);
    }
};

// The macro supplies main() for a run without a GUI. The moc output included after it is needed
// because the test class is defined in this .cpp.
TARVEX_TEST_GUILESS_MAIN(tst_LaneDisplayNetworked)
#include "tst_lane_display_networked.moc"
