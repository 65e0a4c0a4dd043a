/*
 * Follows shots from the bytes a fake target sends, through parsing and the lane's state to the
 * database commit and the shotCommitted signal that hands them on. The tests compare these stages:
 * what was generated, what the lane holds, and what a second database connection can see. The
 * rules they guard are that a shot is committed before it is handed on, that it is stored once and
 * in order, and that bad input around it does not cost it. The helpers build reports from lane and
 * index, so expected values can be computed again.
 */
#include "competition/competition_repository.h"
#include "controller_fixture.h"
#include "target/range_shot_parser.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>


#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <poll.h>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

constexpr qint64 kBaseMs = 1765000000000;

// The values follow from lane and index alone. x runs from -1.9 to 1.82 and y from -1.4 to 1.3.
// Timestamps step by 1000 ms within a lane and by 1,000,000 between lanes, so they stay distinct
// for indexes below 1000: lane 3, shot 2 gives kBaseMs + 3,002,000.
Json laneShot(int lane, int i)
{
    Json shot { { "x", ((i * 7) % 13) * 0.31 - 1.9 }, { "y", ((i * 5) % 11) * 0.27 - 1.4 },
        { "ts", kBaseMs + lane * 1000000 + i * 1000 } };
    if (i == 17) {
        // A closing brace and an escaped quote inside a string must not end the object.
        shot["note"] = "a}b\"c{";
    }
    return shot;
}

// The range is half open: 0 to 40 gives shots 0-39, so adjoining calls neither overlap nor leave a
// gap.
QByteArray lines(int lane, int from, int to)
{
    QByteArray bytes;
    for (int i = from; i < to; ++i) {
        bytes += QByteArray::fromStdString(laneShot(lane, i).dump()) + '\n';
    }
    return bytes;
}

tarvex::players::Player shooterFor(int lane)
{
    tarvex::players::Player player;
    player.id = QStringLiteral("player%1").arg(lane);
    player.name = QStringLiteral("Shooter %1").arg(lane);
    return player;
}

// A registered target on the lane, an unlimited session on it and the shooter's open practice record.
struct PracticeLane {
    FakeTarget* target = nullptr;
    QString session;
};

// Registers the target first, then configures and starts the lane and opens its database session.
// If registration fails an empty result comes back, so callers check the target for null before
// using it. The pointer refers to an object the fixture keeps and is valid no longer than the
// fixture.
PracticeLane practiceLane(ControllerFixture& f, int lane, int host)
{
    FakeTarget& target = f.addTarget(lane, host);
    if (!f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')))) {
        return {};
    }
    f.lanes.configureLane(
        lane, shooterFor(lane), EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
    f.lanes.startLaneSession(lane, MatchPhase::match);
    return { &target, f.openTrainingSession(lane, EventType::airRifle10m, MatchMode::practice) };
}

qint64 committedShotRows(
    const QString& path, const QString& sessionId, const QString& table = QStringLiteral("shots"))
{
    // A second connection sees only what is committed.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    // Shots know their series and the series its session, hence the join. A table name cannot be a
    // bound parameter, so it is joined into the text, while the session id is bound. COUNT yields
    // one row even with no match, so a single step is enough.
    SQLite::Statement query(db,
        ("SELECT COUNT(*) FROM " + table.toStdString()
            + " s JOIN series se ON s.seriesId = se.id WHERE se.sessionId = ?")
            .c_str());
    query.bind(1, sessionId.toStdString());
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// Watches the application's connection from its install to its end: its commits, and for every row
// written into `shots` how many commits came before it (rows written under one number share a
// transaction). The connection's own hooks stay as they are: the rows are seen by a trigger.
class ShotWriteWatch
{
public:
    // SQLite keeps this object's address for both the commit hook and the SQL function, so the
    // watch must not be copied, and it has to be destroyed before the database it refers to.
    explicit ShotWriteWatch(tarvex::storage::Database& db)
        : m_db(db)
        , m_handle(db.handle().getHandle())
    {
        sqlite3_commit_hook(m_handle, &ShotWriteWatch::onCommit, this);
        sqlite3_create_function_v2(m_handle, "test_shot_written", 0, SQLITE_UTF8, this,
            &ShotWriteWatch::onShotRow, nullptr, nullptr, nullptr);
        // A TEMP trigger belongs to this connection and is not written into the database file.
        // That matters because the function it calls is registered on this connection alone.
        m_db.execute(QStringLiteral("CREATE TEMP TRIGGER test_watch_shots AFTER INSERT ON main.shots "
                                    "BEGIN SELECT test_shot_written(); END"));
    }
    // The trigger has to go: the function stays registered with this object's address, and once no
    // trigger is left nothing here calls it.
    ~ShotWriteWatch()
    {
        m_db.execute(QStringLiteral("DROP TRIGGER temp.test_watch_shots"));
        sqlite3_commit_hook(m_handle, nullptr, nullptr);
    }
    ShotWriteWatch(const ShotWriteWatch&) = delete;
    ShotWriteWatch& operator=(const ShotWriteWatch&) = delete;
    int commits() const { return m_commits; }
    const QList<int>& shotRowsAfterCommits() const { return m_shotRows; }

private:
    // SQLite calls this as a transaction commits. Returning 0 lets the commit go on; another value
    // would turn it into a rollback.
    static int onCommit(void* self)
    {
        ++static_cast<ShotWriteWatch*>(self)->m_commits;
        return 0;
    }
    static void onShotRow(sqlite3_context* context, int, sqlite3_value**)
    {
        auto* watch = static_cast<ShotWriteWatch*>(sqlite3_user_data(context));
        // Rows inserted after the third commit all get 3, and the commit that stores them raises
        // the count to 4. A count above a row's number therefore means that a commit has followed
        // the row.
        watch->m_shotRows.append(watch->m_commits);
        sqlite3_result_null(context);
    }
    tarvex::storage::Database& m_db;
    sqlite3* m_handle;
    int m_commits = 0;
    QList<int> m_shotRows;
};

// Waits, without the loop, for the target's bytes at the controller's end, and reads them into
// its socket there: they are then waiting for the controller's next pass.
bool bytesArriveWithoutTheLoop(TargetSocket& socket)
{
    pollfd waiting { socket.socketDescriptor(), POLLIN, 0 };
    return ::poll(&waiting, 1, 5000) > 0 && socket.readArrived();
}

} // namespace

class tst_ControllerShotRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sixtyShotsOnTwelveLanesEndToEnd()
    {
        ControllerFixture f;
        QStringList sessions;
        for (int lane = 1; lane <= 12; ++lane) {
            FakeTarget& target = f.addTarget(lane, 60 + lane);
            QVERIFY(f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
            f.lanes.configureLane(
                lane, shooterFor(lane), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
            f.lanes.startLaneSession(lane, MatchPhase::match);
            sessions.append(f.openTrainingSession(lane, EventType::airRifle10m, MatchMode::match60));
            QVERIFY(!sessions.last().isEmpty());
        }
        QSignalSpy completed(&f.controller->shotIntake(), &ControllerShotIntake::laneAutoCompleted);
        for (int lane = 1; lane <= 12; ++lane) {
            FakeTarget& target = *f.targets[static_cast<std::size_t>(lane - 1)];
            // Shots 0-39, then 20-59 again: every shot of 20-39 arrives twice.
            QByteArray bytes = lines(lane, 0, 40) + lines(lane, 20, 60);
            // The first report is 38 characters long, so a first piece of 37 bytes ends just
            // before its closing brace. Uneven sizes like these make objects arrive in parts.
            target.sendRaw(bytes, { 37, 120, 333, 64, 500, 91, 777, 250, 1000 }, 5);
        }
        QVERIFY(tarvex::test::waitUntil([&] { return completed.count() == 12; }, 20000));
        tarvex::test::spinFor(100);
        for (int lane = 1; lane <= 12; ++lane) {
            const LaneState state = *f.lanes.getLane(lane);
            QCOMPARE(state.matchShotCount, qint64(60));
            QCOMPARE(state.matchShots.size(), std::size_t(60));
            QCOMPARE(state.phase, MatchPhase::complete);
            QVERIFY(!state.isSessionActive);
            int full = 0;
            for (const SeriesPtr& series : state.series) {
                full += series->shots.size() == 10 ? 1 : 0;
            }
            QCOMPARE(full, 6);
            double total = 0.0;
            qint64 totalInt = 0;
            // The expected totals come from the same generator and parser, added in the same
            // order. Comparing timestamps by position shows that the repeated shots were dropped:
            // had they been kept, position 40 would hold shot 20.
            for (int i = 0; i < 60; ++i) {
                const auto shot
                    = tarvex::target::shotFromJsonWithEventType(laneShot(lane, i), EventType::airRifle10m, 0);
                total += shot.decimalScore;
                totalInt += shot.score;
                QCOMPARE(state.matchShots[static_cast<std::size_t>(i)].timestamp, shot.timestamp);
            }
            QCOMPARE(state.totalScore, total);
            QCOMPARE(state.totalScoreInt, totalInt);
            QCOMPARE(committedShotRows(f.session.path(), sessions[lane - 1]), qint64(60));
        }
        QCOMPARE(f.controller->shotIntake().pendingCommits(), 0);

        // Sent again after the end: nothing changes.
        FakeTarget& first = *f.targets.front();
        first.sendRaw(lines(1, 0, 60), { 400 }, 5);
        tarvex::test::spinFor(300);
        QCOMPARE(f.lanes.getLane(1)->matchShotCount, qint64(60));
        QCOMPARE(committedShotRows(f.session.path(), sessions[0]), qint64(60));
    }

    void aShotIsCommittedBeforeItGoesOn()
    {
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 2, 80);
        QVERIFY(lane.target != nullptr);
        FakeTarget& target = *lane.target;
        const QString& session = lane.session;
        QList<qint64> rowsAtHandOff;
        connect(&f.controller->shotIntake(), &ControllerShotIntake::shotCommitted, this,
            [&](int, const tarvex::training::Shot&, bool) {
                // The slot counts through a second connection at the moment of the signal. A
                // hand-off from inside the open transaction would find fewer than 5 rows.
                rowsAtHandOff.append(committedShotRows(f.session.path(), session));
            });
        target.sendRaw(lines(2, 0, 5), { 1000 }, 5);
        QVERIFY(tarvex::test::waitUntil([&] { return rowsAtHandOff.size() == 5; }));
        // One chunk, one transaction: all five were committed before the first hand-off.
        QCOMPARE(rowsAtHandOff, (QList<qint64> { 5, 5, 5, 5, 5 }));
    }

    // Shots that reach the controller from many targets at once are stored together: one commit for
    // all of them, and none is handed on before it.
    void shotsOfManyTargetsReadTogetherShareOneCommit()
    {
        ControllerFixture f;
        constexpr int kLanes = 6;
        QStringList sessions;
        for (int lane = 1; lane <= kLanes; ++lane) {
            const PracticeLane practice = practiceLane(f, lane, 90 + lane);
            QVERIFY(practice.target != nullptr);
            sessions.append(practice.session);
        }
        const auto storedRows = [&] {
            qint64 rows = 0;
            for (const QString& session : std::as_const(sessions)) {
                rows += committedShotRows(f.session.path(), session);
            }
            return rows;
        };
        ShotWriteWatch watch(*f.session.db);
        // At each hand-off: the commits made so far and the shot rows another connection sees.
        QList<std::pair<int, qint64>> atHandOff;
        connect(&f.controller->shotIntake(), &ControllerShotIntake::shotCommitted, this,
            [&](int, const tarvex::training::Shot&, bool) {
                atHandOff.append({ watch.commits(), storedRows() });
            });
        // Lane n sends n shots; every target's bytes are waiting at the controller before its loop
        // runs again.
        int expected = 0;
        for (int lane = 1; lane <= kLanes; ++lane) {
            f.targets[static_cast<std::size_t>(lane - 1)]->sendRaw(lines(lane, 0, lane));
            // Lanes 1 to 6 send 1 + 2 + 3 + 4 + 5 + 6 = 21 shots. Different counts per lane let
            // the last check notice shots that landed on the wrong one.
            expected += lane;
        }
        for (int lane = 1; lane <= kLanes; ++lane) {
            TargetSocket* socket = f.controller->links().socketFor(
                ControllerFixture::keyOf(*f.targets[static_cast<std::size_t>(lane - 1)]));
            QVERIFY(socket != nullptr);
            // Some bytes may already sit in the socket object. poll sees just the system's side
            // and could then wait in vain, so the object's own buffer is asked first.
            QVERIFY(socket->bytesAvailable() > 0 || bytesArriveWithoutTheLoop(*socket));
        }
        QVERIFY(atHandOff.isEmpty());
        QVERIFY(tarvex::test::waitUntil([&] { return atHandOff.size() == expected; }));
        // Every row written before one and the same commit...
        const QList<int> written = watch.shotRowsAfterCommits();
        QCOMPARE(written.size(), expected);
        // The 21 rows must share one number. Had the lanes been stored one after the other, the
        // commits in between would have raised it and the set would hold more than one value.
        QCOMPARE(QSet<int>(written.cbegin(), written.cend()).size(), 1);
        // ... and that commit made before the first hand-off.
        for (const auto& [commits, rows] : atHandOff) {
            QVERIFY(commits > written.first());
            QCOMPARE(rows, qint64(expected));
        }
        for (int lane = 1; lane <= kLanes; ++lane) {
            QCOMPARE(f.lanes.getLane(lane)->matchShotCount, qint64(lane));
        }
    }

    // A target's last shots still waiting to be read when it hangs up are taken as if it had stayed.
    void shotsSentJustBeforeAHangUpAreStored()
    {
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 6, 97);
        QVERIFY(lane.target != nullptr);
        int handedOn = 0;
        connect(&f.controller->shotIntake(), &ControllerShotIntake::shotCommitted, this,
            [&handedOn](int, const tarvex::training::Shot&, bool) { ++handedOn; });
        lane.target->sendRaw(lines(6, 0, 4));
        // The close follows directly on the send, so the end of the connection can be noticed
        // while the four shots are still unread. Dropping the buffer together with the link would
        // lose them.
        lane.target->closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return handedOn == 4; }));
        QCOMPARE(f.lanes.getLane(6)->matchShotCount, qint64(4));
        QCOMPARE(committedShotRows(f.session.path(), lane.session), qint64(4));
    }

    // A view hears of a lane's shot at once but draws it later, from the event loop (a posted
    // repaint, a frame timer): by then the shot is committed, whatever else the loop has queued.
    void theLoopDoesNothingElseBeforeAShotsCommit()
    {
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 4, 82);
        QVERIFY(lane.target != nullptr);
        FakeTarget& target = *lane.target;
        const QString& session = lane.session;
        QList<std::pair<qint64, qint64>> drawn;
        // Records two numbers at one moment: the shots the lane shows and the rows committed.
        // Equal pairs mean that nothing was drawn before it was stored.
        const auto draw = [&] {
            drawn.append({ f.lanes.getLane(4)->matchShotCount, committedShotRows(f.session.path(), session) });
        };
        tarvex::ObservableValue<LaneState>* observable = f.lanes.laneObservable(4);
        QVERIFY(observable != nullptr);
        // The listener runs while the commit may still be ahead, so it measures nothing itself. It
        // defers the measurement in two ways, as a posted event and as a zero timer, because the
        // loop serves these separately and either could come before the commit.
        const int listener = observable->addListener([&](const LaneState&) {
            QMetaObject::invokeMethod(this, draw, Qt::QueuedConnection);
            QTimer::singleShot(0, this, draw);
        });
        for (int i = 0; i < 4; ++i) {
            target.sendRaw(lines(4, i, i + 1), { 1000 }, 5);
            QVERIFY(tarvex::test::waitUntil([&] { return !drawn.isEmpty() && drawn.last().first == i + 1; }));
        }
        // The listener captures locals by reference, so it has to be gone before they are.
        observable->removeListener(listener);
        for (const auto& [shots, rows] : drawn) {
            QCOMPARE(rows, shots);
        }
    }

    void aFailedCommitIsRetriedInOrder()
    {
        tarvex::test::LogCapture log;
        ShotIntakeTiming intake;
        // A retry every 50 ms keeps the test short. The value has to be set before the fixture is
        // built, since the controller gets its timing there.
        intake.commitRetryMs = 50;
        ControllerTiming timing = fastControllerTiming();
        timing.intake = intake;
        ControllerFixture f(timing);
        const PracticeLane lane = practiceLane(f, 3, 81);
        QVERIFY(lane.target != nullptr);
        FakeTarget& target = *lane.target;
        const QString& session = lane.session;
        f.session.db->execute(QStringLiteral("CREATE TRIGGER refuse_shots BEFORE INSERT ON shots BEGIN "
                                             "SELECT RAISE(ABORT, 'disk trouble'); END"));
        int handedOn = 0;
        connect(&f.controller->shotIntake(), &ControllerShotIntake::shotCommitted, this,
            [&handedOn](int, const tarvex::training::Shot&, bool) { ++handedOn; });
        target.sendRaw(lines(3, 0, 3), { 1000 }, 5);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("Shot commit failed, kept for retry")); }));
        target.sendRaw(lines(3, 3, 6), { 1000 }, 5);
        // 200 ms leaves room for several retries at 50 ms. None may hand a shot on, although the
        // lane already holds six: its count runs ahead of the database.
        tarvex::test::spinFor(200);
        QCOMPARE(handedOn, 0);
        QCOMPARE(f.lanes.getLane(3)->matchShotCount, qint64(6));
        f.session.db->execute(QStringLiteral("DROP TRIGGER refuse_shots"));
        QVERIFY(tarvex::test::waitUntil([&] { return handedOn == 6; }));
        const QList<tarvex::Json> rows = f.session.db->rawQuery(
            QStringLiteral(
                "SELECT s.timestamp FROM shots s JOIN series se ON s.seriesId = se.id WHERE se.sessionId = ? "
                "ORDER BY s.id"),
            { session });
        QCOMPARE(rows.size(), 6);
        // Shots 0-2 failed first and 3-5 came while they waited, so a retry that put the newer
        // ones ahead would show in the id order. The last row must be kBaseMs + 3,005,000.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(rows[i]["timestamp"].get<qint64>(), kBaseMs + 3 * 1000000 + i * 1000);
        }
    }

    void badInputCostsNoValidShot()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 5, 82);
        QVERIFY(lane.target != nullptr);
        FakeTarget& target = *lane.target;
        const QString& session = lane.session;

        int next = 0;
        int expected = 0;
        // Counts while it generates: the shot index runs on across the bad pieces, and expected
        // collects the total. The calls below add up to 3 + 5 × 2 + 2 × 150 + 3 = 316.
        const auto valid = [&](int count) {
            QByteArray bytes = lines(5, next, next + count);
            next += count;
            expected += count;
            return bytes;
        };
        QByteArray noise;
        // A fixed seed gives the same 300 bytes on each run, and unsigned arithmetic wraps on
        // overflow by definition. The four replaced characters could open or close an object or a
        // string, or start a relay line, and so swallow a valid shot.
        quint32 seed = 12345;
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245u + 12345u;
            char c = static_cast<char>((seed >> 16) & 0xff);
            if (c == '{' || c == '}' || c == '"' || c == '>') {
                c = '#';
            }
            noise.append(c);
        }
        QByteArray stream;
        stream += valid(3);
        stream += noise;
        stream += valid(2);
        stream += QByteArray("\xff\xfe\xc3(");
        stream += valid(2);
        // This report and the next are well-formed JSON with a value of the wrong type, so they
        // come through the splitting into objects and fail when the coordinates are read.
        stream += "{\"x\":\"left\",\"y\":1,\"ts\":1}"
                  "\n";
        stream += "{\"x\":1,\"y\":[2],\"ts\":2}"
                  "\n";
        stream += valid(2);
        // The leading > makes this a relay line, not a shot: its x and y are good numbers, yet it
        // is logged as an unknown type and left out of expected.
        stream += ">{\"x\":4.5,\"y\":1.5,\"ts\":3}"
                  "\n";
        stream += valid(2);
        // An object that opens and runs on for 10,001 characters without a closing brace must not
        // take the next shots with it.
        stream += "{" + QByteArray(10001, 'a') + "\n";
        stream += valid(2);
        // A stray brace, and one truncated object: the shots behind them come out at the line end.
        stream += "{\n";
        stream += valid(150);
        // No line end follows this piece, so the next valid shot starts on the same line. It is
        // counted in expected, so the fragment has to be dropped without the shot behind it.
        stream += "{\"x\":1.0,\"y\":";
        stream += valid(150);
        stream += QByteArray(10001, ' ');
        stream += valid(3);
        target.sendRaw(stream, { 13, 700, 4096, 99, 8000, 1, 2, 3, 12000, 333 }, 3);
        QVERIFY(tarvex::test::waitUntil([&] { return !target.isSending(); }, 20000));
        // A lost shot makes this wait run into its time limit. An extra one would pass it, which
        // is why the loop runs another 200 ms before the exact comparison.
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.lanes.getLane(5)->matchShotCount == expected; }, 10000));
        tarvex::test::spinFor(200);
        const LaneState state = *f.lanes.getLane(5);
        QCOMPARE(state.matchShotCount, qint64(expected));
        // Timestamps in unbroken steps show that no shot is missing, doubled or out of place, and
        // that the reports with ts 1, 2 and 3 did not slip in.
        for (int i = 0; i < expected; ++i) {
            QCOMPARE(state.matchShots[static_cast<std::size_t>(i)].timestamp.toMSecsSinceEpoch(),
                kBaseMs + 5 * 1000000 + i * 1000);
        }
        QCOMPARE(committedShotRows(f.session.path(), session), qint64(expected));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] JSON parse error: shot x is not a number")));
        QVERIFY(log.contains(
            QStringLiteral("[ControllerService] Problematic JSON: {\"x\":\"left\",\"y\":1,\"ts\":1}")));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Unknown relay type: ")));
        QVERIFY(log.contains(QStringLiteral("Dropped an unfinished object at a line end: {\"x\":1.0,\"y\":")));
    }

    // A position no target face has is refused on the range, with a log line; the shots around it
    // are stored as they come.
    void anImpossiblePositionIsRefused_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("stored");
        // 1e308 is still a finite double, so a check for infinity or NaN would let it through;
        // refusing it takes a limit on the size.
        QTest::newRow("far beyond any face") << QByteArray("{\"x\":1e308,\"y\":-1e308}") << 0;
        QTest::newRow("one coordinate off the frame") << QByteArray("{\"x\":0.5,\"y\":-2500}") << 0;
        QTest::newRow("the edge of a large face") << QByteArray("{\"x\":-480.0,\"y\":310.5}") << 1;
    }
    void anImpossiblePositionIsRefused()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, stored);
        tarvex::test::LogCapture log;
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 4, 84);
        QVERIFY(lane.target != nullptr);
        lane.target->sendRaw(report + "\n{\"x\":1.0,\"y\":0.5}\n");
        // The good report that follows is stored in each case, so the count to wait for is 1 when
        // the first is refused and 2 when it is kept.
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(4)->matchShotCount == stored + 1; }));
        tarvex::test::spinFor(100);
        QCOMPARE(f.lanes.getLane(4)->matchShotCount, qint64(stored + 1));
        QCOMPARE(log.contains(QStringLiteral("is no position on a target")), stored == 0);
    }

    // A position is kept to the hundredth of a millimetre a target measures, on the lane and in the
    // stored row: digits below it are no part of the shot. Compared digit for digit (a fuzzy compare
    // takes 1e-320 for 0, and "-0" for 0).
    void aPositionIsKeptToWhatTheTargetMeasures_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("sub-normal pair") << QByteArray("{\"x\":1e-320,\"y\":-4.9e-324}") << 0.0 << 0.0;
        // The expected y has the opposite sign of the reported one, while x keeps its sign:
        // -3.4549999 becomes 3.45, and in the next row 0.006 becomes -0.01. There -0.004 rounds to
        // a zero that must carry no minus.
        QTest::newRow("float noise") << QByteArray("{\"x\":1.2300000000000002,\"y\":-3.4549999}") << 1.23
                                     << 3.45;
        QTest::newRow("below a hundredth") << QByteArray("{\"x\":-0.004,\"y\":0.006}") << 0.0 << -0.01;
    }
    void aPositionIsKeptToWhatTheTargetMeasures()
    {
        QFETCH(QByteArray, report);
        QFETCH(double, x);
        QFETCH(double, y);
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 5, 85);
        QVERIFY(lane.target != nullptr);
        lane.target->sendRaw(report + "\n");
        QVERIFY(
            tarvex::test::waitUntil([&] { return committedShotRows(f.session.path(), lane.session) == 1; }));
        const training::Shot& shot = f.lanes.getLane(5)->matchShots.at(0);
        // 17 significant digits tell any two different doubles apart, and the text also shows the
        // sign of a zero.
        QCOMPARE(QByteArray::number(shot.x, 'g', 17), QByteArray::number(x, 'g', 17));
        QCOMPARE(QByteArray::number(shot.y, 'g', 17), QByteArray::number(y, 'g', 17));
        SQLite::Database db(f.session.path().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(
            db, "SELECT s.x, s.y FROM shots s JOIN series se ON s.seriesId = se.id WHERE se.sessionId = ?");
        query.bind(1, lane.session.toStdString());
        QVERIFY(query.executeStep());
        QCOMPARE(QByteArray::number(query.getColumn(0).getDouble(), 'g', 17), QByteArray::number(x, 'g', 17));
        QCOMPARE(QByteArray::number(query.getColumn(1).getDouble(), 'g', 17), QByteArray::number(y, 'g', 17));
    }

    // A target that stops in the middle of an object and then sends twenty whole lines: the twenty
    // shots are stored as they come, not held until the buffer's limit.
    void aLineEndEndsAnUnfinishedObject()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        const PracticeLane lane = practiceLane(f, 3, 83);
        QVERIFY(lane.target != nullptr);
        lane.target->sendRaw(QByteArray("{\"x\":1.5,"));
        tarvex::test::spinFor(100);
        for (int i = 1; i <= 20; ++i) {
            // The line end comes before the object, not after it. The first one ends the fragment,
            // and a shot has to be taken at its closing brace, since no line end follows until the
            // next is sent.
            lane.target->sendRaw(QStringLiteral("\n{\"x\":%1,\"y\":0.5}").arg(i * 0.1).toUtf8());
            QVERIFY2(tarvex::test::waitUntil([&] { return f.lanes.getLane(3)->matchShotCount == i; }, 3000),
                qPrintable(QStringLiteral("shot %1 not stored as it came").arg(i)));
        }
        QCOMPARE(committedShotRows(f.session.path(), lane.session), qint64(20));
        QVERIFY(log.contains(QStringLiteral("Dropped an unfinished object at a line end: {\"x\":1.5,")));
    }

    void gatesOfTheShotIntake()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        ControllerShotIntake& intake = f.controller->shotIntake();
        // The same report goes in four times, with one more condition met each time: lane known,
        // session active, event type set. A refused report must not be remembered, or the last
        // would be taken for a repeat and the count would not reach 1.
        intake.handleTargetShot(9, laneShot(9, 0));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Shot received for unknown lane 9")));
        f.lanes.addOrUpdateLane(9);
        intake.handleTargetShot(9, laneShot(9, 0));
        QVERIFY(log.contains(
            QStringLiteral("[ControllerService] Shot received but session not active on lane 9")));
        f.lanes.startLaneSession(9, MatchPhase::preparation);
        intake.handleTargetShot(9, laneShot(9, 0));
        QVERIFY(
            log.contains(QStringLiteral("[ControllerService] Shot received but no event type on lane 9")));
        f.lanes.updateLane(9, [](const LaneState& s) {
            LaneChanges c;
            c.eventType = EventType::airRifle10m;
            return s.with(c);
        });
        intake.handleTargetShot(9, laneShot(9, 0));
        // The preparation phase records match shots.
        QCOMPARE(f.lanes.getLane(9)->matchShotCount, qint64(1));
    }

    void zeroScoresAreReportedWhenTheReviewIsOff()
    {
        ControllerFixture f;
        f.controller->setZeroReviewEnabled(false);
        f.lanes.addOrUpdateLane(6);
        f.lanes.configureLane(
            6, shooterFor(6), EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
        f.lanes.startLaneSession(6, MatchPhase::match);
        // Both positions lie far enough out to score zero. The timestamps differ by 5 ms, so the
        // second is a shot of its own, and with it the message changes from naming the shot to
        // giving the count.
        f.controller->shotIntake().handleTargetShot(
            6, Json { { "x", 80.0 }, { "y", 0.0 }, { "ts", kBaseMs } });
        f.controller->shotIntake().handleTargetShot(
            6, Json { { "x", 81.0 }, { "y", 0.0 }, { "ts", kBaseMs + 5 } });
        const QList<OpsEvent> events = f.opsLog.allOpsEvents();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].message, QStringLiteral("Zero score on shot #1 (match) — verify with shooter!"));
        QCOMPARE(events[1].message, QStringLiteral("2 zero scores — HARDWARE CHECK REQUIRED!"));
    }

    void competitionShotsAreNumberedAndSavedInTheSameCommit()
    {
        namespace comp = tarvex::competition;
        tarvex::training::test::SessionFixture dbFixture;
        comp::CompetitionRepository competition(*dbFixture.helper);
        // The relay's rows: the shots reference their assignment.
        comp::Competition open = comp::newCompetition(QStringLiteral("Open"), QDateTime::currentDateTime());
        // Rows are inserted before those that refer to them: competition, group, relay, player,
        // assignment. The first four already have their ids, while the assignment takes its id
        // from the insert and needs it for the lookup of its shots.
        dbFixture.db->insert(QStringLiteral("competitions"), comp::competitionToMap(open));
        const comp::RelayGroup group = comp::newRelayGroup(open.id, QStringLiteral("sportsPistol25m"));
        dbFixture.db->insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        comp::Relay relay = comp::newRelay(group.id, 2);
        dbFixture.db->insert(QStringLiteral("relays"), comp::relayToMap(relay));
        const comp::CompPlayer entrant = comp::newCompPlayer(open.id, QStringLiteral("Ana"));
        dbFixture.db->insert(QStringLiteral("comp_players"), comp::compPlayerToMap(entrant));
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = entrant.id;
        assignment.laneNumber = 7;
        assignment.status = comp::AssignmentStatus::shooting;
        assignment.eventType = EventType::sportsPistol25m;
        assignment.id
            = dbFixture.db->insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));

        LaneManager lanes;
        OpsLog ops(nullptr);
        ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &ops;
        parts.database = dbFixture.helper.get();
        parts.competition = &competition;
        ControllerService controller(parts, fastControllerTiming());
        // The context ties lane 7 to the assignment and its event, so it is set before the first
        // shot is taken in.
        CompetitionContext context;
        context.active = true;
        context.competition = open;
        context.relay = relay;
        context.assignments.append(assignment);
        context.laneEvents.insert(7, EventType::sportsPistol25m);
        controller.setCompetitionContext(context);
        QCOMPARE(controller.status().activity, QStringLiteral("Open · Relay 2 LIVE"));
        lanes.addOrUpdateLane(7);
        lanes.configureLane(
            7, shooterFor(7), EventType::sportsPistol25m, SessionType::match60, RuleSet::issf, false);
        lanes.startLaneSession(7, MatchPhase::sighting);
        ControllerShotIntake& intake = controller.shotIntake();
        intake.handleTargetShot(7, laneShot(7, 0));
        intake.handleTargetShot(7, laneShot(7, 1));
        lanes.changeLanePhase(7, MatchPhase::match);
        for (int i = 2; i < 13; ++i) {
            intake.handleTargetShot(7, laneShot(7, i));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return intake.pendingCommits() == 0; }));
        const QList<comp::CompShot> shots = QCoro::waitFor(competition.getShotsForAssignment(*assignment.id));
        // Two sighters and eleven match shots make 13 rows. The first sighter row has a negative
        // number and series 0, and the last match shot is 11, not 13. Its series is 3, as with
        // five shots to a series: 1-5, 6-10, then 11.
        QCOMPARE(shots.size(), 13);
        QCOMPARE(shots[0].shotNumber, -2);
        QCOMPARE(shots[0].seriesNumber, 0);
        QVERIFY(shots[0].isSighter);
        QCOMPARE(shots[12].shotNumber, 11);
        QCOMPARE(shots[12].seriesNumber, 3);
        // The running totals follow every match shot.
        QVERIFY(tarvex::test::waitUntil([&] {
            const QList<Assignment> stored = QCoro::waitFor(competition.getAssignmentsForRelay(relay.id));
            return !stored.isEmpty() && stored[0].shotsFired == 11;
        }));
        // The assignment's inner tens are its match shots of 10.2 or more, as the results count them
        // afresh from the shots, whatever the target's inner-ten flag said.
        for (const double decimal : { 10.2, 10.3 }) {
            // These shots go in behind the JSON parsing, so score and flag can be set at will.
            // With the flag false on both, a total built from it would miss them. The timestamps
            // end in 102 and 103, which keeps the two apart.
            tarvex::training::Shot shot;
            shot.x = decimal - 10.0;
            shot.y = 0.05;
            shot.score = 10;
            shot.decimalScore = decimal;
            shot.isInnerTen = false;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(kBaseMs + 9000000 + qint64(decimal * 10));
            intake.addShotToLane(7, shot, Json::object(), false);
        }
        QVERIFY(tarvex::test::waitUntil([&] { return intake.pendingCommits() == 0; }));
        int expected = 0;
        // The lane is a copy: kept for the loop, as a range over a temporary's member outlives it.
        const auto lane = lanes.getLane(7);
        QVERIFY(lane.has_value());
        for (const tarvex::training::Shot& shot : lane->matchShots) {
            expected += shot.decimalScore >= 10.2 ? 1 : 0;
        }
        QVERIFY(expected >= 2);
        // Waiting for 11 + 2 = 13 shots makes sure that the stored totals include both new ones
        // before the inner tens are compared.
        QVERIFY(tarvex::test::waitUntil([&] {
            const QList<Assignment> stored = QCoro::waitFor(competition.getAssignmentsForRelay(relay.id));
            return !stored.isEmpty() && stored[0].shotsFired == 13;
        }));
        QCOMPARE(QCoro::waitFor(competition.getAssignmentsForRelay(relay.id))[0].innerTens, expected);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerShotRoad)
#include "tst_controller_shot_road.moc"
