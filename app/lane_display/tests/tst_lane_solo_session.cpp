/*
 * Runs stand-alone sessions on a fake target that keeps a journal and checks what the display
 * state, the target, the mode adapter, the preferences and the recorder each get to see. A
 * SoloSessionStart goes into startSoloSession, which sets the first phase, starts the adapter if
 * there is one and, outside practice, announces the competition to the target. Starting another
 * session replaces the running one: its adapter is stopped, its journal archived and its recording
 * closed. The target and the database answer later than the call returns, so their effects are
 * awaited. Two short tests at the end cover the conversion of simulation metadata and paper
 * settings.
 */
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "platform/preference_store.h"
#include "storage/tests/fixture_rows.h"
#include "target/target_black_box.h"
#include "training/match_mode_titles.h"
#include "training/session_repository.h"
#include "training/solo_mode_rules.h"
#include "training/solo_session_recorder.h"
#include "training/tests/session_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::target::TargetBlackBoxLink;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// The echo gives the address in lower case while kSoloMacA below is in upper case. Both have to
// lead to the same preference key, or the flag stored for this target wouldn't be found.
const QByteArray kSoloEchoMacA
    = "{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\",\"MAC\":\"aa:bb:cc:00:00:0a\"}\n";
// Same name and version as the other echo, differing in the last byte of the MAC alone, so nothing
// but the address can tell the two targets apart.
const QByteArray kSoloEchoMacB
    = "{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\",\"MAC\":\"aa:bb:cc:00:00:0b\"}\n";
const QString kSoloMacA = QStringLiteral("AA:BB:CC:00:00:0A");

// Records what the lane tells it.
class RecordingLaneMode : public LaneModeAdapter
{
public:
    // The list is borrowed from the test and must outlive the last call to the adapter. Keeping it
    // outside lets a test read the order of calls even after the adapter has been disposed and is
    // gone.
    explicit RecordingLaneMode(QString key, QStringList* calls)
        : m_key(std::move(key))
        , m_calls(calls)
    {
    }
    QString soloModeKey() const override { return m_key; }
    void attach(SoloModeHost* host) override
    {
        Q_UNUSED(host);
        m_calls->append(QStringLiteral("attach"));
    }
    void start(const SoloModeStartContext& context) override
    {
        started = context;
        m_calls->append(QStringLiteral("start"));
    }
    void stop(SoloModeStopReason reason) override
    {
        m_calls->append(QStringLiteral("stop ") + tarvex::training::valueName(reason));
    }
    void dispose() override { m_calls->append(QStringLiteral("dispose")); }

    // Empty until start is called; a test must have seen "start" in the call list before it reads
    // through this.
    std::optional<SoloModeStartContext> started;

private:
    QString m_key;
    QStringList* m_calls;
};

// A stand-alone tablet on a fake target that keeps a journal, with its own preference store.
struct SoloLane {
    // The journal mode and the preferences are set once the lane is built and before a test starts
    // a session, since the start is where the journal is armed and the stored flag is looked up.
    explicit SoloLane(const QByteArray& echo = kSoloEchoMacA)
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
        , lane(echo, timing())
    {
        lane.link.target.setBlackBoxMode();
        lane.link.service->setPreferences(&preferences);
    }
    // Takes over the stand-alone timing and replaces the journal's part alone, so the remaining
    // times stay in step with the shared fixture.
    static DisplayServiceTiming timing()
    {
        DisplayServiceTiming t = StandaloneLink::timing();
        t.blackBox = tarvex::target::BlackBoxTiming { 500, 500 };
        return t;
    }
    DisplayStateService& service() { return *lane.link.service; }
    tarvex::test::FakeTarget& target() { return lane.link.target; }
    // Gives the position of the first received line containing the text, or -1 if there is none.
    // When two positions are compared, both lines must be known to exist, because -1 also counts
    // as earlier.
    int lineIndex(const QString& part) const
    {
        const QStringList lines = lane.link.target.receivedLines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(part)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The order is needed: the preferences keep their file inside home, and the lane holds a
    // pointer to the preferences, so it has to be destroyed before them.
    QTemporaryDir home;
    PreferenceStore preferences;
    StandaloneLink lane;
};

// Sets a shooter but no playerId, so a session started from it counts as a guest's and is not
// recorded until a test adds one.
SoloSessionStart soloStart(MatchMode mode, bool withSighting = true)
{
    SoloSessionStart start;
    start.event = EventType::airRifle10m;
    start.withSighting = withSighting;
    start.mode = mode;
    start.shooterId = QStringLiteral("s-1");
    start.shooterName = QStringLiteral("Ada");
    return start;
}

// Lets a plain int column carry an optional time: -1 means that no time was given, whereas 0 is a
// real value that leaves the phase out.
std::optional<int> givenSeconds(int value)
{
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

} // namespace

class tst_LaneSoloSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInItsFirstPhaseWithTheTargetJournal_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("preparation");
        QTest::addColumn<int>("sighting");
        QTest::addColumn<MatchPhase>("phase");
        QTest::addColumn<int>("phaseSeconds");
        QTest::addColumn<int>("sightingDuration");
        QTest::addColumn<int>("matchDuration");
        QTest::addColumn<int>("seriesSize");
        QTest::addColumn<QString>("targetPhase");
        QTest::addColumn<bool>("startsInSighting");
        // A preparation of 60 s comes first. The sighting time isn't given, so the mode's 900 s
        // apply, and the target is already told SIGHTER during the preparation.
        QTest::newRow("match40 with a preparation")
            << MatchMode::match40 << 60 << -1 << MatchPhase::preparation << 60 << 900 << 3000 << 10
            << "SIGHTER" << false;
        // No preparation is given and the sighting is set to 0 s, so the session opens directly in
        // its 4500 s match.
        QTest::newRow("match60 with no sighting time") << MatchMode::match60 << -1 << 0 << MatchPhase::match
                                                       << 4500 << 0 << 4500 << 10 << "MATCH" << false;
        // The 120 s and 600 s asked for are ignored: the session opens in a 300 s sighting, and
        // its series have 5 shots where the other rows have 10.
        QTest::newRow("finals keeps its own times") << MatchMode::finals << 120 << 600 << MatchPhase::sighting
                                                    << 300 << 300 << 3000 << 5 << "SIGHTER" << true;
    }
    void startsInItsFirstPhaseWithTheTargetJournal()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, preparation);
        QFETCH(int, sighting);
        QFETCH(MatchPhase, phase);
        QFETCH(int, phaseSeconds);
        QFETCH(int, sightingDuration);
        QFETCH(int, matchDuration);
        QFETCH(int, seriesSize);
        QFETCH(QString, targetPhase);
        QFETCH(bool, startsInSighting);
        SoloLane s;
        QVERIFY(s.lane.connected);
        QStringList calls;
        auto mode_ = std::make_unique<RecordingLaneMode>(QStringLiteral("solo_recording"), &calls);
        // Ownership moves into the start and on to the service, so this pointer is good for as
        // long as the service keeps the mode.
        RecordingLaneMode* adapter = mode_.get();
        SoloSessionStart start = soloStart(mode);
        start.preparationSeconds = givenSeconds(preparation);
        start.sightingSeconds = givenSeconds(sighting);
        start.adapter = std::move(mode_);
        startSoloSession(s.service(), std::move(start));

        const DisplayState& state = s.service().state();
        QCOMPARE(state.phase, phase);
        QCOMPARE(state.phaseDuration, qint64(phaseSeconds) * 1000);
        // The fake clock stands still during the test, so the start of the phase can be compared
        // exactly; the competition id further down relies on the same.
        QCOMPARE(state.phaseStartedAt, std::optional<qint64>(s.lane.link.clockMs));
        QVERIFY(state.session);
        QCOMPARE(state.session->type, tarvex::training::valueName(mode));
        QCOMPARE(state.session->name, tarvex::training::matchModeLongLabel(mode));
        QCOMPARE(state.session->sightingDuration, sightingDuration);
        QCOMPARE(state.session->matchDuration, matchDuration);
        QCOMPARE(state.session->shotsPerSeries, seriesSize);
        QCOMPARE(state.event, std::optional<EventConfig>(laneEventConfig(EventType::airRifle10m)));
        QCOMPARE(state.shooter->name, QStringLiteral("Ada"));
        // Finals speak whatever the lane's voice was.
        QCOMPARE(state.options.voiceOn, tarvex::training::isFinalsTypeMode(mode));
        QCOMPARE(calls, QStringList({ "attach", "start" }));
        // Not the same as the target being on SIGHTER: in the match40 row the target is, yet the
        // session begins with its preparation and this is false.
        QCOMPARE(adapter->started->startsInSighting, startsInSighting);
        QCOMPARE(adapter->started->mode, mode);

        // The commands reach the target after the start has returned. Waiting for the COMP_PHASE
        // line as well ensures that the order check below has a real position to compare with.
        QVERIFY(waitUntil(
            [&] { return s.target().compPhase() == targetPhase && s.lineIndex("COMP_PHASE") >= 0; }, 2000));
        const QList<Json> setComp = s.target().receivedCommands(QStringLiteral("SET_COMP"));
        QCOMPARE(setComp.size(), 1);
        QCOMPARE(tarvex::jsonString(setComp.first(), "LEVEL"), QStringLiteral("SOLO"));
        QCOMPARE(tarvex::jsonString(setComp.first(), "COMP_ID"),
            QStringLiteral("solo-") + QString::number(s.lane.link.clockMs));
        QCOMPARE(tarvex::jsonString(setComp.first(), "NAME"), QStringLiteral("Ada"));
        // The competition must be set before its phase is sent. The single SET_COMP counted above
        // rules out a -1 on the left.
        QVERIFY(s.lineIndex("SET_COMP") < s.lineIndex("COMP_PHASE"));
        QVERIFY(s.service().blackBoxLink()->armed());
        // The call list is declared after the lane and destroyed before it, so the service is
        // disposed while the list still exists.
        s.service().dispose();
    }

    void finalsWithoutAModeTakesTheLanesFinalsMode()
    {
        SoloLane s;
        QVERIFY(s.lane.connected);
        // With no factory set, finals still start, just without an adapter.
        startSoloSession(s.service(), soloStart(MatchMode::finals));
        QVERIFY(!s.service().modeAdapter());

        QStringList calls;
        // The factory is asked when a finals session starts without an adapter of its own, so it
        // takes effect with the next start and not for the session already running.
        s.service().soloFinalsAdapterFactory
            = [&calls] { return std::make_unique<RecordingLaneMode>(QStringLiteral("solo_finals"), &calls); };
        startSoloSession(s.service(), soloStart(MatchMode::finals));
        QVERIFY(s.service().modeAdapter());
        QCOMPARE(s.service().modeAdapter()->soloModeKey(), QStringLiteral("solo_finals"));
        // A later session without a mode sends the finals mode away.
        startSoloSession(s.service(), soloStart(MatchMode::match60));
        QVERIFY(!s.service().modeAdapter());
        // The old mode is told why it ends before it is disposed. One "attach" and one "start"
        // show that the match60 session didn't ask the factory again.
        QCOMPARE(calls, QStringList({ "attach", "start", "stop replaced", "dispose" }));
        s.service().dispose();
    }

    // This link isn't stand-alone and a target has answered on it, so the start has to be refused
    // as a whole: no session, no journal and no command to the target.
    void doesNothingWhileAControllerMayAnswer()
    {
        DisplayLink link;
        QVERIFY(link.connect());
        link.send({ kEchoLane3 });
        startSoloSession(*link.service, soloStart(MatchMode::match60));
        QVERIFY(!link.state().session);
        QVERIFY(!link.service->blackBoxLink());
        QVERIFY(link.target.receivedCommands(QStringLiteral("SET_COMP")).isEmpty());
    }

    void practiceArmsNothingAndEndsTheOldJournal()
    {
        SoloLane s;
        QVERIFY(s.lane.connected);
        // Without sighting the session opens in the match, so the shot sent below lands in
        // matchShots.
        startSoloSession(s.service(), soloStart(MatchMode::match60, false));
        QVERIFY(waitUntil(
            [&] { return s.service().blackBoxLink() && s.service().blackBoxLink()->armed(); }, 2000));
        // Puts a shot into the journal before the change, and the wait makes sure that the display
        // has it too. That is the condition for the flag checked further down.
        s.target().sendShot(1.0, 2.0);
        QVERIFY(waitUntil([&] { return s.service().state().matchShots.size() == 1; }, 2000));

        startSoloSession(s.service(), soloStart(MatchMode::practice, false));
        QVERIFY(!s.service().blackBoxLink());
        QCOMPARE(s.service().state().phase, MatchPhase::match);
        QCOMPARE(s.service().state().phaseDuration, qint64(86400) * 1000);
        QCOMPARE(s.service().state().session->totalShots, 999);
        // The link is dropped at once, but the old journal is still closed on the target
        // afterwards. The preference appears later as well, so its presence is awaited before its
        // value is read.
        QVERIFY(waitUntil([&] { return s.target().archived(); }, 2000));
        QVERIFY(waitUntil(
            [&] { return s.preferences.contains(TargetBlackBoxLink::preferenceKey(kSoloMacA)); }, 2000));
        // Every shot was in hand: the journal may be wiped before the next session.
        QVERIFY(s.preferences.getBool(TargetBlackBoxLink::preferenceKey(kSoloMacA), false));
        // The one SET_COMP belongs to the match60 session; practice has added none.
        QCOMPARE(s.target().receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        s.service().dispose();
    }

    void journalShotsApplyOncePerNumber()
    {
        SoloLane s;
        QVERIFY(s.lane.connected);
        startSoloSession(s.service(), soloStart(MatchMode::match60, false));
        // Numbers 1, 2 and 3 count once each and their repeats are dropped. A 0 doesn't identify a
        // shot, so both zeros are applied: 3 + 2 = 5.
        for (const int number : { 1, 2, 1, 0, 0, 2, 3 }) {
            tarvex::target::BlackBoxShot shot;
            shot.number = number;
            shot.x = number;
            s.service().applyJournalShot(shot);
        }
        QCOMPARE(s.service().state().matchShots.size(), 5);
        s.service().dispose();
    }

    void clearsOnlyTheTargetThatEndedClean_data()
    {
        QTest::addColumn<QByteArray>("echo");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("the same target") << kSoloEchoMacA << true;
        QTest::newRow("another target at the address") << kSoloEchoMacB << false;
        QTest::newRow("a target without a MAC") << kEchoLane3 << false;
    }
    void clearsOnlyTheTargetThatEndedClean()
    {
        QFETCH(QByteArray, echo);
        QFETCH(bool, cleared);
        SoloLane s(echo);
        QVERIFY(s.lane.connected);
        // Flags are set under the MAC, the host and the empty key. The second and third rows thus
        // show that neither a matching address nor a missing MAC is enough for a wipe: the flag
        // has to be stored under the target's own MAC.
        s.preferences.setBool(TargetBlackBoxLink::preferenceKey(kSoloMacA), true);
        s.preferences.setBool(TargetBlackBoxLink::preferenceKey(s.target().host()), true);
        s.preferences.setBool(TargetBlackBoxLink::preferenceKey(QString()), true);
        startSoloSession(s.service(), soloStart(MatchMode::match40));
        // The count is taken as soon as SET_COMP has arrived, so an expected COMP_CLEAR has to
        // come ahead of it; wiping later would take the new session's journal.
        QVERIFY(waitUntil([&] { return s.lineIndex("SET_COMP") >= 0; }, 2000));
        QCOMPARE(s.target().receivedCommands(QStringLiteral("COMP_CLEAR")).size(), cleared ? 1 : 0);
        s.service().dispose();
    }

    void recordsAStoredPlayerAndClosesItForAGuest()
    {
        // The fixture, repository and recorder are declared before the lane so that they outlive
        // the service that is given the recorder.
        tarvex::training::test::SessionFixture f;
        tarvex::storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        tarvex::training::SessionRepository repository(*f.store, f.players);
        tarvex::training::SoloSessionRecorder recorder(repository);
        SoloLane s;
        QVERIFY(s.lane.connected);
        s.service().setRecorder(&recorder);

        SoloSessionStart start = soloStart(MatchMode::match60, false);
        start.playerId = QStringLiteral("p1");
        // The reference alone is enough: isSimulation below comes out true although the metadata
        // has no such flag.
        start.metadata = Json { { "simSourceRef", "final-2019" } };
        startSoloSession(s.service(), std::move(start));
        QVERIFY(waitUntil([&] { return recorder.recording().has_value(); }, 2000));
        QCOMPARE(recorder.recording()->playerId, QStringLiteral("p1"));
        QCOMPARE(recorder.recording()->mode, MatchMode::match60);
        QVERIFY(recorder.recording()->simSourceRef == Json("final-2019"));
        QVERIFY(recorder.recording()->isSimulation);
        // Copied before the next start, because the recording is gone from the recorder once its
        // session has been closed.
        const QString sessionId = recorder.recording()->sessionId;

        startSoloSession(s.service(), soloStart(MatchMode::match60, false));
        // Inactive at once, although the earlier session's row is still being closed; that is why
        // its status is awaited below.
        QVERIFY(!recorder.isActive());
        // The earlier player's session is closed, not left open.
        QVERIFY(waitUntil(
            [&] {
                return f.db->queryValue(
                           QStringLiteral("SELECT status FROM sessions WHERE id = ?"), { sessionId })
                    == Json("complete");
            },
            2000));
        QVERIFY(!recorder.recording().has_value());
        s.service().dispose();
    }

    // A simulation follows from a non-empty text reference or from the flag. An empty reference
    // counts as none, and a number such as 7 is passed over without failing.
    void readsTheSimulationIdentity_data()
    {
        QTest::addColumn<Json>("metadata");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("simulation");
        QTest::newRow("empty") << Json::object() << QString() << false;
        QTest::newRow("a reference marks a simulation")
            << Json { { "simSourceRef", "r-1" } } << "r-1" << true;
        QTest::newRow("an empty reference is none") << Json { { "simSourceRef", "" } } << QString() << false;
        QTest::newRow("the flag alone") << Json { { "isSimulation", true } } << QString() << true;
        QTest::newRow("a reference that is no text")
            << Json { { "simSourceRef", 7 }, { "isSimulation", false } } << QString() << false;
    }
    void readsTheSimulationIdentity()
    {
        QFETCH(Json, metadata);
        QFETCH(QString, reference);
        QFETCH(bool, simulation);
        const SimulationIdentity identity = simulationIdentityOf(metadata);
        QCOMPARE(identity.simSourceRef.value_or(QString()), reference);
        // The line above can't tell a missing reference from an empty one, as both compare equal
        // to QString(); this one requires it to be missing.
        QCOMPARE(identity.simSourceRef.has_value(), !reference.isEmpty());
        QCOMPARE(identity.isSimulation, simulation);
    }

    void takesThePaperSettings()
    {
        // Without stored hardware preferences there is no snapshot at all. Default preferences, in
        // the last check, do give one, but with paperModeV1 off.
        QVERIFY(!paperSettingsOf(std::nullopt));
        tarvex::shell::HardwarePreferences timed;
        timed.useBirchPaper = false;
        timed.paperTime = 320;
        const std::optional<PaperSettingsSnapshot> paper = paperSettingsOf(timed);
        QVERIFY(paper);
        QVERIFY(paper->paperModeV1);
        // The time is carried over unchanged, 320 in and 320 out, while the step time of 15 is
        // there without this test having set it.
        QCOMPARE(paper->paperTimeMs, 320);
        QCOMPARE(paper->stepTime, 15);
        QVERIFY(!paperSettingsOf(tarvex::shell::HardwarePreferences {})->paperModeV1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneSoloSession)
#include "tst_lane_solo_session.moc"
