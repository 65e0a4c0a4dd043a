/*
 * Shoots finals through the display service with a fake target, and checks the lane's phase,
 * badge, kept and ignored shots and the stored session. Shots travel from the target through the
 * service to the final's engine; the engine's effects reach the lane through the SoloModeHost
 * given to the mode on attach. In FinalsLane, start() builds the final from the service's factory,
 * wait() moves the final's clock, and fire() or fireIgnored() spends real time until the lane has
 * dealt with a shot. One test replaces the final with another session and calls its old host to
 * see each operation refused.
 */
#include "lane_display/lane_practice.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "lane_display/ui/lane_mode_views.h"
#include "modes/mode_registration.h"
#include "modes/solo_finals_mode.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/lane_finals_mode.h"
#include "platform/preference_store.h"
#include "shell/service_locator.h"
#include "solo/screen/solo_mode_engines.h"
#include "storage/tests/fixture_rows.h"
#include "training/session_repository.h"
#include "training/solo_session_recorder.h"
#include "training/tests/session_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::modes::SoloFinalsMode;
using tarvex::modes::SoloFinalsPhase;
using tarvex::modes::test::ManualModeTimers;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

const QByteArray kFinalsLaneEcho
    = "{\"NAME\":\"LANE04\",\"VERSION\":\"2.5.1\",\"MAC\":\"aa:bb:cc:00:00:4a\"}\n";

// The final that hands its host out, so a test can call it after the lane has moved on.
class HostKeepingFinalsMode : public SoloFinalsMode
{
public:
    HostKeepingFinalsMode(ManualModeTimers& timers, SoloModeHost** kept)
        : SoloFinalsMode(timers)
        , m_kept(kept)
    {
    }
    void attach(SoloModeHost* host) override
    {
        // The base class attaches first, then the pointer is written to the test's variable, which
        // must outlive this mode.
        SoloFinalsMode::attach(host);
        *m_kept = host;
    }

private:
    SoloModeHost** m_kept;
};

// A plain mode that only sits on the lane.
class IdleLaneMode : public LaneModeAdapter
{
public:
    QString soloModeKey() const override { return QStringLiteral("solo_idle"); }
    // Leaves the host alone, so a change seen in the new session cannot have come from the mode
    // that now sits on the lane.
    void attach(SoloModeHost*) override { }
    void stop(SoloModeStopReason) override { }
    void dispose() override { }
};

// A stand-alone lane on a fake target, a player's history, and the final's clock in the test's hand.
struct FinalsLane {
    FinalsLane()
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
        , repository(*sessions.store, sessions.players)
        , recorder(repository)
        , lane(kFinalsLaneEcho, timing())
    {
        lane.link.target.setBlackBoxMode();
        service().setPreferences(&preferences);
        service().setRecorder(&recorder);
        // The factory captures the fixture, and each final it builds writes its host into
        // firstHost on attach, so a second final would overwrite the first pointer.
        service().soloFinalsAdapterFactory
            = [this] { return std::make_unique<HostKeepingFinalsMode>(timers, &firstHost); };
        tarvex::storage::test::insertPlayer(*sessions.db, QStringLiteral("p1"));
    }
    ~FinalsLane() { service().dispose(); }
    static DisplayServiceTiming timing()
    {
        DisplayServiceTiming t = StandaloneLink::timing();
        t.blackBox = tarvex::target::BlackBoxTiming { 500, 500 };
        return t;
    }
    DisplayStateService& service() { return *lane.link.service; }
    const DisplayState& state() { return service().state(); }
    // Null when another mode sits on the lane or none does. It is looked up afresh each time,
    // because starting a session can replace the adapter.
    SoloFinalsMode* finals() { return dynamic_cast<SoloFinalsMode*>(service().modeAdapter()); }

    void start(std::optional<QString> playerId)
    {
        SoloSessionStart start;
        start.event = EventType::airRifle10m;
        start.withSighting = true;
        start.mode = MatchMode::finals;
        start.shooterId = QStringLiteral("s-4");
        start.shooterName = QStringLiteral("Bea");
        start.playerId = std::move(playerId);
        // These two values differ from the final's own sighting of 300 s, so a test can tell which
        // of them the lane follows.
        start.preparationSeconds = 120;
        start.sightingSeconds = 600;
        // No adapter is set, unlike in a start that brings its own mode: for MatchMode::finals the
        // service gets one from soloFinalsAdapterFactory.
        startSoloSession(service(), std::move(start));
    }
    // The target fires; the lane has taken the shot in before the next.
    bool fire(int shots)
    {
        for (int i = 0; i < shots; ++i) {
            // Both lists are counted, since the same helper fires in sighting and in the match and
            // the shot lands in one or the other.
            const qsizetype before = state().matchShots.size() + state().sightingShots.size();
            ++m_fired;
            // The position moves on with the shot count, so no two shots are alike: the first goes
            // to 0.6 / -0.35, the second to 0.7 / -0.4.
            lane.link.target.sendShot(0.5 + 0.1 * m_fired, -0.3 - 0.05 * m_fired);
            if (!waitUntil([&] { return state().matchShots.size() + state().sightingShots.size() > before; },
                    2000)) {
                return false;
            }
        }
        return true;
    }
    // The target fires while the final takes no shot: the lane keeps none of it, logs it as
    // ignored with the reason and shows the reason.
    bool fireIgnored(const QString& why)
    {
        const qsizetype before = state().matchShots.size();
        // A refused shot changes no list, so the warning in the log is what tells that the lane
        // has dealt with it. Exactly one new line must appear.
        const int logged = ignored.count(QStringLiteral("Shot ignored - "));
        // Ignored shots count as fired too; the balance at the end of the last test relies on
        // that.
        ++m_fired;
        lane.link.target.sendShot(0.5 + 0.1 * m_fired, -0.3 - 0.05 * m_fired);
        if (!waitUntil(
                [&] { return ignored.count(QStringLiteral("Shot ignored - ")) == logged + 1; }, 2000)) {
            return false;
        }
        const bool logLine = ignored.count(QStringLiteral("[DisplayStateService] [WARNING] ") + why
                                 + QStringLiteral(" (shot at "))
            >= 1;
        return logLine && state().matchShots.size() == before && state().rejectReason == why;
    }
    int fired() const { return m_fired; }
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(sessions.path(), query); }

    QTemporaryDir home;
    tarvex::PreferenceStore preferences;
    tarvex::training::test::SessionFixture sessions;
    tarvex::training::SessionRepository repository;
    tarvex::training::SoloSessionRecorder recorder;
    ManualModeTimers timers;
    // Captures from the fixture's construction on, so its counts cover the whole test rather than
    // a single call.
    LogCapture ignored;
    SoloModeHost* firstHost = nullptr;
    // Built after the members the service is given, and therefore destroyed before them.
    StandaloneLink lane;

private:
    int m_fired = 0;
};

} // namespace

class tst_SoloFinalsLane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFinalsStartRunsItsOwnSightingWithTheFinalsMode()
    {
        FinalsLane f;
        QVERIFY(f.lane.connected);
        f.start(QStringLiteral("p1"));
        QCOMPARE(f.state().phase, MatchPhase::sighting);
        // The duration is in milliseconds: 300 s from the final, not the 600 s asked for in
        // start().
        QCOMPARE(f.state().phaseDuration, qint64(300) * 1000);
        QVERIFY(f.finals());
        QCOMPARE(f.finals()->soloModeKey(), QStringLiteral("solo_finals"));
        QCOMPARE(f.finals()->engine()->phase(), SoloFinalsPhase::sighting);
        QCOMPARE(f.state().finalsTimerLabel, QStringLiteral("Sighting"));
        QCOMPARE(f.state().finalsTimerRemaining, 300);
        f.wait(1);
        QCOMPARE(f.state().finalsTimerRemaining, 299);
        // The lane's skip ends the final's sighting and moves the lane into the match.
        skipPhase(f.service());
        QCOMPARE(f.finals()->engine()->phase(), SoloFinalsPhase::firstStage);
        QCOMPARE(f.state().phase, MatchPhase::match);
        // matchDuration is in seconds and phaseDuration in milliseconds, hence the factor.
        QCOMPARE(f.state().phaseDuration, qint64(f.state().session->matchDuration) * 1000);
        QCOMPARE(f.state().finalsTimerLabel, QStringLiteral("Load"));
    }

    void theApplicationsFinalsModeIsTheRegisteredOne()
    {
        FinalsLane f;
        QVERIFY(f.lane.connected);
        tarvex::lane_display::LaneModeViews views;
        tarvex::modes::installLaneFinalsMode(views);
        QVERIFY(static_cast<bool>(views.finalsMode()));
        // Must be set before start(), which is when the service calls the factory; it replaces the
        // one the fixture installed.
        f.service().soloFinalsAdapterFactory = views.finalsMode();
        f.start(std::nullopt);
        QVERIFY(f.finals());
        QCOMPARE(f.finals()->engine()->phase(), SoloFinalsPhase::sighting);
    }

    void aReplacedFinalsHostIsRefusedEverything_data()
    {
        QTest::addColumn<QString>("operation");
        // Each name serves three times: as the row's title, as the key of the call to make and as
        // the word expected in the log.
        for (const char* name :
            { "announce", "injectShot", "publishClockBadge", "finishSession", "changePhase", "pauseTimer",
                "resumeTimer", "setPhaseElapsed", "notifyChanged", "setShowSightingShots" }) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void aReplacedFinalsHostIsRefusedEverything()
    {
        QFETCH(QString, operation);
        FinalsLane f;
        QVERIFY(f.lane.connected);
        f.start(QStringLiteral("p1"));
        // The pointer is used after its session has been replaced, so the lane has to keep the
        // host object alive while refusing its calls.
        SoloModeHost* stale = f.firstHost;
        QVERIFY(stale);

        SoloSessionStart next;
        next.mode = MatchMode::match60;
        next.withSighting = true;
        next.playerId = QStringLiteral("p1");
        next.shooterName = QStringLiteral("Bea");
        next.adapter = std::make_unique<IdleLaneMode>();
        startSoloSession(f.service(), std::move(next));
        // The old host is asked for the new session's id further down, so the recorder must have
        // opened that session first.
        QVERIFY(waitUntil([&] { return f.recorder.recording().has_value(); }, 2000));
        QCOMPARE(f.service().modeAdapter()->soloModeKey(), QStringLiteral("solo_idle"));
        // A copy, not a reference: state() shows the live state, which would compare equal to
        // itself whatever the old host did.
        const DisplayState before = f.state();

        LogCapture log;
        const QHash<QString, std::function<void()>> calls {
            { "announce", [&] { stale->announce(QStringLiteral("Start")); } },
            { "injectShot", [&] { stale->injectShot(tarvex::training::Shot {}); } },
            { "publishClockBadge", [&] { stale->publishClockBadge(QStringLiteral("Load"), 0); } },
            { "finishSession", [&] { stale->finishSession(); } },
            { "changePhase", [&] { stale->changePhase(MatchPhase::match, 1000); } },
            { "pauseTimer", [&] { stale->pauseTimer(); } },
            { "resumeTimer", [&] { stale->resumeTimer(); } },
            { "setPhaseElapsed", [&] { stale->setPhaseElapsed(5000); } },
            { "notifyChanged", [&] { stale->notifyChanged(); } },
            { "setShowSightingShots", [&] { stale->setShowSightingShots(true); } },
        };
        // One operation per row, on a fresh lane. A name without an entry would give an empty
        // std::function, which throws when called, so the two lists must match.
        calls.value(operation)();
        QCOMPARE(log.count(QStringLiteral("[DisplayStateService] solo_finals: ") + operation
                     + QStringLiteral(" ignored — the mode host has been invalidated (its session is over)")),
            1);
        // The reads still answer, with the lane's new session.
        QCOMPARE(stale->currentSessionIdOf(), std::optional<QString>(f.recorder.recording()->sessionId));
        QCOMPARE(stale->displayStateOf().session->type, QStringLiteral("match60"));
        // The final's own clock runs on and reaches nothing of the new session.
        f.wait(900);
        QCOMPARE(f.state().phase, before.phase);
        QCOMPARE(f.state().isPaused, before.isPaused);
        QCOMPARE(f.state().phaseStartedAt, before.phaseStartedAt);
        QCOMPARE(f.state().matchShots.size(), 0);
        QCOMPARE(f.state().finalsTimerLabel, before.finalsTimerLabel);
        QCOMPARE(f.state().finalsTimerRemaining, before.finalsTimerRemaining);
        QCOMPARE(f.state().options.showSightingShots, false);
        QCOMPARE(f.service().modeAdapter()->soloModeKey(), QStringLiteral("solo_idle"));
        QCOMPARE(log.count(QStringLiteral("[SoloFinals]")), 0);
    }

    void aFinalIsShotToItsEnd_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::newRow("a player") << false;
        QTest::newRow("a guest") << true;
    }
    void aFinalIsShotToItsEnd()
    {
        QFETCH(bool, guest);
        FinalsLane f;
        QVERIFY(f.lane.connected);
        f.start(guest ? std::nullopt : std::optional<QString>(QStringLiteral("p1")));
        QVERIFY(f.fire(2));
        QCOMPARE(f.state().sightingShots.size(), 2);
        f.wait(300);
        QCOMPARE(f.state().phase, MatchPhase::match);

        // Fired in the 10 s after the first LOAD, when the sighting clock ran out: late.
        QVERIFY(f.fire(1));
        // A late shot is kept with its real position and is no miss, but it scores nothing. It
        // still uses up one of the five shots, so four more finish Series 1.
        const tarvex::training::Shot late = f.state().matchShots.last();
        QCOMPARE(late.score, 0);
        QCOMPARE(late.decimalScore, 0.0);
        QVERIFY(!late.miss);
        QVERIFY(late.x != 0.0);
        f.wait(10);
        QVERIFY(f.fire(4));
        // The break after Series 1, then the LOAD of Series 2.
        f.wait(60 + 10);
        QVERIFY(f.fire(5));
        QCOMPARE(f.finals()->engine()->phase(), SoloFinalsPhase::secondStage);
        f.wait(60);
        // One round is LOAD, shot, 30 s break and LOAD, shot, 30 s break. Series 9 follows
        // separately, since its second shot is left out.
        for (int series = 3; series <= 8; ++series) {
            f.wait(10);
            QVERIFY(f.fire(1));
            f.wait(30 + 10);
            QVERIFY(f.fire(1));
            f.wait(30);
        }
        f.wait(10);
        QVERIFY(f.fire(1));
        f.wait(30 + 10);
        // The last shot is never fired.
        f.wait(50);
        // The zero for a shot never fired is marked as a miss at the exact centre, which tells it
        // apart from the late shot above.
        const tarvex::training::Shot unfired = f.state().matchShots.last();
        QVERIFY(unfired.miss);
        QCOMPARE(unfired.x, 0.0);
        QCOMPARE(unfired.y, 0.0);
        QCOMPARE(unfired.decimalScore, 0.0);
        QVERIFY(f.finals()->engine()->isBreak());
        // The break still runs its 30 s after the last series, and only then is the session
        // complete.
        f.wait(30);

        QCOMPARE(f.state().phase, MatchPhase::complete);
        QCOMPARE(f.state().mode, DisplayMode::results);
        // 5 + 5 + 7 * 2 = 24, with the late shot and the unfired one included.
        QCOMPARE(f.state().matchShots.size(), 24);
        QCOMPARE(f.state().finalsTimerLabel, QString());
        QCOMPARE(f.state().finalsTimerRemaining, -1);
        // The final stays to show its outcome.
        QVERIFY(f.finals());
        QVERIFY(!f.service().callOutTickerRunning());

        if (guest) {
            QVERIFY(waitUntil(
                [&] { return f.sql(QStringLiteral("SELECT COUNT(*) FROM sessions;")) == "0"; }, 2000));
            return;
        }
        // The stored status can lag behind the lane's state, so it is polled; the rows are read
        // after it says complete.
        QVERIFY(waitUntil(
            [&] {
                return f.sql(QStringLiteral("SELECT status FROM sessions WHERE playerId = 'p1';"))
                    == "complete";
            },
            3000));
        QCOMPARE(f.sql(QStringLiteral("SELECT matchType FROM sessions WHERE playerId = 'p1';")),
            QStringLiteral("MatchMode.finals"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id "
                                      "JOIN sessions ON series.sessionId = sessions.id "
                                      "WHERE sessions.playerId = 'p1' AND series.isSighting = 0;")),
            QStringLiteral("24"));
        // The late shot and the unfired one are the two zeros. The sighting shots are left out by
        // isSighting.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id "
                                      "WHERE series.isSighting = 0 AND shots.decimalScore = 0;")),
            QStringLiteral("2"));
    }

    // Every break, every LOAD and the finished final: the target's shots then are not the final's.
    void aShotTheFinalDoesNotTakeIsNeverOneOfTheLanes()
    {
        FinalsLane f;
        QVERIFY(f.lane.connected);
        f.start(QStringLiteral("p1"));
        const QString inBreak = QStringLiteral("Shot ignored - break period active");
        const QString inLoad = QStringLiteral("Shot ignored - load command active");
        int taken = 0;
        double total = 0.0;
        // Each taken shot is the final's: the lane's count and total follow the final's own count.
        const auto take = [&](int shots) {
            for (int i = 0; i < shots; ++i) {
                if (!f.fire(1)) {
                    return false;
                }
                ++taken;
                total += f.state().matchShots.last().decimalScore;
            }
            const tarvex::modes::SoloFinals* engine = f.finals()->engine();
            // Works the final's count out of its position: in the first stage five per finished
            // series, after it ten plus two per finished elimination series. One shot into Series
            // 4 the index is 3, which gives 10 + 2 * 1 + 1 = 13.
            const int counted = engine->phase() == SoloFinalsPhase::firstStage
                ? 5 * engine->seriesIndex() + engine->shotsInSeries()
                : 10 + 2 * (engine->seriesIndex() - 2) + engine->shotsInSeries();
            if (engine->phase() != SoloFinalsPhase::completed && counted != taken && !engine->isBreak()) {
                qWarning() << "the final counted" << counted << "the lane holds" << taken;
                return false;
            }
            return f.state().matchShots.size() == taken;
        };
        // Sighting shots go to their own list, so they are not part of taken and are added
        // separately in the balance below.
        QVERIFY(f.fire(2));
        f.wait(300);
        f.wait(10);
        QVERIFY(take(5));
        QVERIFY(f.finals()->engine()->isBreak());
        // Two in a row, to show that a repeated shot with the same reason gets a warning of its
        // own.
        QVERIFY(f.fireIgnored(inBreak));
        QVERIFY(f.fireIgnored(inBreak));
        f.wait(60);
        QVERIFY(f.fireIgnored(inLoad));
        f.wait(10);
        QVERIFY(take(5));
        QCOMPARE(f.finals()->engine()->phase(), SoloFinalsPhase::secondStage);
        QVERIFY(f.fireIgnored(inBreak));
        f.wait(60);
        // Each series has three refused shots, under both LOADs and in the break between its
        // shots, and a fourth in the break that follows, except after Series 9.
        for (int series = 3; series <= 9; ++series) {
            QVERIFY(f.fireIgnored(inLoad));
            f.wait(10);
            QVERIFY(take(1));
            QVERIFY(f.fireIgnored(inBreak));
            f.wait(30);
            QVERIFY(f.fireIgnored(inLoad));
            f.wait(10);
            QVERIFY(take(1));
            if (series < 9) {
                QVERIFY(f.fireIgnored(inBreak));
                f.wait(30);
            }
        }
        QCOMPARE(f.state().mode, DisplayMode::results);
        // Once the final is over the reason changes from break or LOAD to the completed match.
        QVERIFY(f.fireIgnored(QStringLiteral("Shot ignored - match is already complete")));

        QCOMPARE(taken, 24);
        QCOMPARE(f.state().matchShots.size(), 24);
        double laneTotal = 0.0;
        for (const tarvex::training::Shot& shot : f.state().matchShots) {
            laneTotal += shot.decimalScore;
        }
        // An exact comparison of doubles holds here because both sums add the same values in the
        // same order.
        QCOMPARE(laneTotal, total);
        // Every shot the target sent is either the final's or one warning.
        const int ignoredShots
            = f.ignored.count(QStringLiteral("[DisplayStateService] [WARNING] Shot ignored - "));
        QCOMPARE(f.fired(), 2 + 24 + ignoredShots);
        // Two in the break after Series 1, one under the next LOAD, one in the break after Series
        // 2, three in each of seven series, six in the breaks between those and one after the end:
        // 32. With 2 sighting and 24 match shots the target has sent 58.
        QCOMPARE(ignoredShots, 2 + 1 + 1 + 7 * 3 + 6 + 1);
        // The stored count must be 24 as well, so none of the 32 refused shots reached the
        // player's history. The recorder may need a moment, hence the wait.
        QVERIFY(waitUntil(
            [&] {
                return f.sql(QStringLiteral(
                           "SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id "
                           "JOIN sessions ON series.sessionId = sessions.id "
                           "WHERE sessions.playerId = 'p1' AND series.isSighting = 0;"))
                    == QStringLiteral("24");
            },
            3000));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloFinalsLane)
#include "tst_solo_finals_lane.moc"
