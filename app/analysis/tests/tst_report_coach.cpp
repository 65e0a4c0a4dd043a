/*
 * Tests the coaching part of a session report, from stored sessions through the player's records
 * to the analysis card, the trend points and the PDF pages. Most tests write sessions straight
 * into the database, pass a report context or cache its sources in the struct made by parts, run
 * the load and read the results. Since the sources are replaceable, a test can slow one down, make
 * it throw or feed in made-up data. The card's headline is compared with a golden text, which ties
 * the shot generator below to that file. Baselines are loaded once for the class; database, player
 * and readers are new for each test.
 */
#include "analysis/analysis_service.h"
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "analysis/report_coach.h"
#include "analysis/report_statistics.h"
#include "players/player_repository.h"
#include "records_home.h"
#include "reports/coach_report_pages.h"
#include "pdf/pdf_document.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QCoroTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using storage::test::run;
using training::Series;
using training::Shot;

namespace
{

const QDateTime kReportStart(QDate(2026, 5, 9), QTime(9, 30));

// Since 7 and 9 share no factor, (i * 7) % 9 passes through all values from 0 to 8 in a mixed
// order. The scores therefore spread evenly from 0.4 below to 0.4 above the base; with 9.72 the
// first three are 9.32, 10.02 and 9.82.
QList<double> reportSteadyScores(int count, double base)
{
    QList<double> scores;
    for (int i = 0; i < count; ++i) {
        scores.append(base + 0.1 * ((i * 7) % 9) - 0.4);
    }
    return scores;
}

// Series of ten on a small circle, a shot every 40 s: the session of the coach's golden texts.
QList<Series> reportGoldenSeries(const QString& sessionId)
{
    const QList<double> decimals = reportSteadyScores(60, 9.72);
    QList<Series> series;
    for (qsizetype i = 0; i < decimals.size(); ++i) {
        // A new series starts at shots 0, 10, 20 and so on, before the shot is added, so
        // series.last() below is there from the first pass. Its id contains the session id, which
        // keeps the series of copied sessions apart in the database.
        if (i % 10 == 0) {
            Series one;
            one.id = sessionId + QStringLiteral("-series-%1").arg(i / 10);
            one.sessionId = sessionId;
            one.index = static_cast<int>(i / 10);
            series.append(one);
        }
        Shot shot;
        // A lower score lies further out: 9.32 gives a radius of 6.32 and 10.12 gives 3.12. The
        // floor of 0.5 keeps shots of a higher base off the exact centre. Changing any of this
        // changes the input behind the golden headline.
        const double radius = std::max(0.5, (10.9 - decimals[i]) * 4.0);
        // A step of 2.3 radians per shot spreads the shots around the centre instead of lining
        // them up.
        shot.x = radius * std::cos(i * 2.3);
        shot.y = radius * std::sin(i * 2.3);
        shot.decimalScore = decimals[i];
        shot.score = static_cast<int>(std::floor(decimals[i]));
        // The shot index starts again at 0 in each series, whereas the timestamp runs on through
        // the whole session.
        shot.index = static_cast<int>(i % 10);
        shot.timestamp = kReportStart.addSecs(i * 40);
        series.last().shots.append(shot);
        // Both totals are summed from the shots, so the series agree with their own shots. The
        // session totals are passed separately by the callers and are not derived from these.
        series.last().decimalTotalScore += decimals[i];
        series.last().totalScore += shot.score;
    }
    return series;
}

// The word boundaries keep ordinary words that merely contain these letters from matching, and
// ignoring case catches both "nan" and "NaN".
const QRegularExpression kNotANumberWord(
    QStringLiteral("\\bnan\\b"), QRegularExpression::CaseInsensitiveOption);

// The headline is the second line of the file. A file that cannot be opened or is too short gives
// an empty string.
QString reportGoldenHeadline()
{
    QFile file(qEnvironmentVariable("TARVEX_TEST_DATA_DIR") + QStringLiteral("/coach_golden/pistol_571.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return lines.value(1);
}

} // namespace

class tst_ReportCoach : public QObject
{
    Q_OBJECT

private:
    // Owns the database behind m_db and the helper that the repository, the store and the records
    // are built on, so it is released last.
    std::unique_ptr<records_test::RecordsHome> m_home;
    storage::Database* m_db = nullptr;
    std::shared_ptr<players::PlayerRepository> m_players;
    std::unique_ptr<training::SessionStore> m_store;
    std::unique_ptr<training::SessionReader> m_reader;
    // Set up once in initTestCase and not reset in cleanup, so tests must not change it.
    std::unique_ptr<BaselineRepository> m_baselines;
    players::Player m_player;
    // Numbers the ids from storeHistory, so several calls within one test do not produce the same
    // id twice.
    int m_sessions = 0;

    // Inserts the rows directly, so a test can store totals and values that need not match the
    // shots. The mode is written as given, which lets a caller choose its spelling in the column.
    void storeSession(const QString& id, const QList<Series>& series, double total, double decimal,
        const QDateTime& start, const QString& mode = QStringLiteral("match60"))
    {
        const QString when = start.toString(Qt::ISODate);
        m_db->insert(QStringLiteral("sessions"),
            Json { { "id", id }, { "playerId", m_player.id }, { "matchType", mode }, { "status", "complete" },
                { "totalScore", total }, { "totalDecimalScore", decimal }, { "startTime", when },
                { "duration", 3600 }, { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", when },
                { "createdAt", when }, { "updatedAt", when }, { "eventType", "airPistol10m" },
                { "targetType", "TargetType.airPistol" } });
        // Each series row is inserted before its shots, which refer to it by id. Session times are
        // stored as ISO text but shot times as milliseconds since the epoch.
        for (const Series& one : series) {
            m_db->insert(QStringLiteral("series"),
                Json { { "id", one.id }, { "sessionId", id }, { "seriesIndex", one.index },
                    { "totalScore", one.totalScore }, { "decimalTotalScore", one.decimalTotalScore } });
            for (const Shot& shot : one.shots) {
                Json row { { "seriesId", one.id }, { "score", shot.score },
                    { "decimalScore", shot.decimalScore }, { "isInnerTen", shot.isInnerTen ? 1 : 0 },
                    { "timestamp", shot.timestamp.toMSecsSinceEpoch() }, { "shotIndex", shot.index } };
                // A position that is not a number is stored as SQL NULL text would be: unreadable.
                if (std::isfinite(shot.x)) {
                    row["x"] = shot.x;
                    row["y"] = shot.y;
                } else {
                    // Both coordinates are replaced together once x is not finite, so the row does
                    // not keep half a position.
                    row["x"] = "NaN";
                    row["y"] = "NaN";
                }
                m_db->insert(QStringLiteral("shots"), row);
            }
        }
    }

    // Earlier completed sessions, oldest first; each a copy of the golden one a day earlier.
    void storeHistory(int count)
    {
        // Counting down puts the oldest session in first. The offset i sets both age and score, so
        // scores fall towards the report: with a count of 12 the oldest has 587.0 and the newest
        // 576.0.
        for (int i = count; i >= 1; --i) {
            const QString id = QStringLiteral("old-%1").arg(++m_sessions);
            storeSession(id, reportGoldenSeries(id), 560 + i, 575.0 + i, kReportStart.addDays(-i));
        }
    }

    // Gathers the sources that a context or cache needs. A test can pass its own baselines or
    // replace single members of the result before using it.
    ReportCoachParts parts(std::shared_ptr<BaselineRepository> baselines = nullptr)
    {
        ReportCoachParts p;
        // The records service is built on a reference to this repository, so both are shared
        // pointers and are handed over together.
        auto repository = std::make_shared<RagRepository>(*m_home->helper);
        auto records = std::make_shared<RagService>(*repository);
        if (!baselines) {
            // The deleter does nothing, because m_baselines belongs to the test class and must
            // survive for the next test.
            baselines = std::shared_ptr<BaselineRepository>(m_baselines.get(), [](BaselineRepository*) {});
        }
        // The coach is built on a reference to the baselines. Capturing the shared pointer in the
        // deleter keeps them alive for as long as the coach exists.
        p.coach = std::shared_ptr<MentorixService>(
            new MentorixService(*baselines), [baselines](MentorixService* coach) { delete coach; });
        p.repository = repository;
        p.sessions = std::make_shared<RagSessionSource>(*m_home->helper);
        p.records = records;
        // A raw pointer is enough here, as contexts are locals of a test and are gone before
        // cleanup resets the reader.
        training::SessionReader* reader = m_reader.get();
        p.recentSessions = [reader](QString playerId, int limit) {
            return reader->getRecentCompletedSessions(std::move(playerId), limit);
        };
        return p;
    }

    // The player is copied at this point, so a test that wants other player figures has to change
    // m_player before the call. The totals equal those the tests store for the report session.
    ReportSession reportSession(const QString& id)
    {
        ReportSession session;
        session.sessionId = id;
        session.player = m_player;
        session.series = reportGoldenSeries(id);
        session.matchMode = training::MatchMode::match60;
        session.totalScore = 571;
        session.totalDecimalScore = 583.2;
        session.startTime = kReportStart;
        return session;
    }

private Q_SLOTS:
    // Loading once serves all tests. The check stops the run early, since without baselines the
    // coach gives no analysis and the card tests would fail for a less obvious reason.
    void initTestCase()
    {
        m_baselines = std::make_unique<BaselineRepository>();
        run(m_baselines->loadBaselines());
        QVERIFY(m_baselines->isLoaded());
    }

    // The player is stored first to obtain an id, and that id goes into the sessions written
    // later. Best and average score are set after the insert, so they exist only in the object
    // that reports receive.
    void init()
    {
        m_home = std::make_unique<records_test::RecordsHome>();
        m_db = m_home->db;
        QVERIFY(m_db);
        m_players = std::make_shared<players::PlayerRepository>(*m_home->helper);
        m_store = std::make_unique<training::SessionStore>(*m_home->helper);
        m_reader = std::make_unique<training::SessionReader>(*m_store);
        m_player = players::Player {};
        m_player.name = QStringLiteral("Ilka Varn");
        m_player.pin = QStringLiteral("1357");
        m_player.eventType = training::EventType::airPistol10m;
        m_player.isMale = true;
        m_player.id = run(m_players->insertPlayerRow(m_player))->value.value_or(QString());
        QVERIFY(!m_player.id.isEmpty());
        m_player.bestScore = 590;
        m_player.averageScore = 565;
        m_sessions = 0;
    }

    // The reader was built on the store, and the store and players on the home's helper, hence
    // this order.
    void cleanup()
    {
        m_reader.reset();
        m_store.reset();
        m_players.reset();
        m_home.reset();
    }

    // The table starts with no rows, so the load has to build the records from the 13 stored
    // sessions: 12 earlier ones and the report's own. At least two rows must result, one for
    // match60 and one for COMMON.
    void theFirstLoadBackfillsTheRecordsAndBuildsTheCard()
    {
        storeHistory(12);
        storeSession(
            QStringLiteral("report"), reportGoldenSeries(QStringLiteral("report")), 571, 583.2, kReportStart);
        QCOMPARE(
            m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>(), 0);

        ReportCoachContext context(parts(), reportSession(QStringLiteral("report")));
        bool changed = false;
        // Connected before the load, because a signal sent while it runs would otherwise be
        // missed.
        connect(&context, &ReportCoachContext::changed, this, [&changed] { changed = true; });
        QVERIFY(run(context.load())->done);
        QVERIFY(changed);
        QVERIFY(!context.isLoading());

        QCOMPARE(context.eventName(), QStringLiteral("airPistol10m"));
        QVERIFY(
            m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>() >= 2);
        QVERIFY(context.modeRecord());
        QCOMPARE(context.modeRecord()->matchMode, QStringLiteral("match60"));
        QCOMPARE(context.modeRecord()->universalStats.sessionCount, 13);
        QVERIFY(context.commonRecord());
        QCOMPARE(context.commonRecord()->matchMode, QStringLiteral("COMMON"));
        QVERIFY(findRag(context.records(), QStringLiteral("match60")));
        // The last ten completed sessions, the report's own the newest.
        QCOMPARE(context.trendPoints().size(), 10);
        QCOMPARE(context.trendPoints().last().score, 583.2);
        // Nine earlier sessions join the report's own. The oldest of them is nine days back and
        // was stored with 575.0 + 9 = 584.0.
        QCOMPARE(context.trendPoints().first().score, 575.0 + 9);

        QVERIFY(context.analysis());
        // Two empty headlines would compare equal, so a missing golden file has to fail here
        // first.
        QVERIFY(!reportGoldenHeadline().isEmpty());
        QCOMPARE(context.analysis()->headline, reportGoldenHeadline());
    }

    // A best is beaten only by what came before: the session itself, later ones, other modes and
    // events, and unfinished ones never count.
    void thePreviousBestIsThatOfTheSessionsBefore_data()
    {
        // Enums travel as int and are cast back in the test. A negative daysBefore means a later
        // session, and an expected value of 0.0 means that no previous best was found.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("daysBefore");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("expected");
        const int match60 = int(training::MatchMode::match60);
        const int pistol = int(training::EventType::airPistol10m);
        const int completed = int(AnalysisSessionStatus::completed);
        QTest::newRow("the session itself") << QStringLiteral("report") << 0 << match60 << pistol << completed << 0.0;
        QTest::newRow("an earlier match") << QStringLiteral("old") << 1 << match60 << pistol << completed << 580.5;
        QTest::newRow("a later match") << QStringLiteral("new") << -1 << match60 << pistol << completed << 0.0;
        QTest::newRow("another mode")
            << QStringLiteral("old") << 1 << int(training::MatchMode::match40) << pistol << completed << 0.0;
        QTest::newRow("another event")
            << QStringLiteral("old") << 1 << match60 << int(training::EventType::airRifle10m) << completed << 0.0;
        QTest::newRow("unfinished")
            << QStringLiteral("old") << 1 << match60 << pistol << int(AnalysisSessionStatus::unfinished) << 0.0;
    }

    void thePreviousBestIsThatOfTheSessionsBefore()
    {
        QFETCH(QString, id);
        QFETCH(int, daysBefore);
        QFETCH(int, mode);
        QFETCH(int, event);
        QFETCH(int, status);
        QFETCH(double, expected);
        ReportSession session = reportSession(QStringLiteral("report"));
        session.totalDecimalScore = 584.4;
        session.eventType = training::EventType::airPistol10m;
        SessionAnalysis stored;
        stored.sessionId = QStringLiteral("report");
        stored.startTime = kReportStart;
        stored.matchType = training::MatchMode::match60;
        stored.eventType = training::EventType::airPistol10m;
        stored.status = AnalysisSessionStatus::completed;
        stored.totalDecimalScore = 584.4;
        SessionAnalysis other;
        other.sessionId = id;
        other.startTime = kReportStart.addDays(-daysBefore);
        other.matchType = static_cast<training::MatchMode>(mode);
        other.eventType = static_cast<training::EventType>(event);
        other.status = static_cast<AnalysisSessionStatus>(status);
        // The later match gets 590.1, above the report's 584.4, so it would win if time were
        // ignored. The other cases use 580.5, which would be returned if mode, event or status
        // were not checked.
        other.totalDecimalScore = id == QLatin1String("report") ? 584.4 : (daysBefore < 0 ? 590.1 : 580.5);
        // The report's own analysis is in the list too, as it is once the session has been stored,
        // so its 584.4 has to be skipped in all rows.
        QCOMPARE(previousBestScore({ stored, other }, session), expected);
    }

    // The card of the best session so far names no best that it would beat itself.
    void theBestSessionIsNotComparedWithItself()
    {
        // These sessions are stored with the prefixed mode name, unlike the default of
        // storeSession.
        const QString match60 = QStringLiteral("MatchMode.match60");
        for (int i = 3; i >= 1; --i) {
            const QString id = QStringLiteral("old-%1").arg(i);
            storeSession(id, reportGoldenSeries(id), 560 + i, 575.0 + i, kReportStart.addDays(-i), match60);
        }
        storeSession(QStringLiteral("report"), reportGoldenSeries(QStringLiteral("report")), 571, 583.2, kReportStart,
            match60);
        ReportCoachParts withHistory = parts();
        std::shared_ptr<AnalysisService> analyses = std::make_shared<AnalysisService>(
            [reader = m_reader.get()](QString playerId) { return reader->getSessionsForPlayer(std::move(playerId)); });
        // The lambda holds the shared pointer, so the analysis service lives as long as the parts
        // that use it.
        withHistory.analyses = [analyses](QString playerId) {
            return analyses->loadSessionAnalyses(std::move(playerId), AnalysisPeriod::allTime);
        };
        // The player's best already includes this session, as it does after a new best has been
        // saved. The card must therefore take the previous best from the earlier sessions. It has
        // to be set before reportSession copies the player.
        m_player.bestScore = 583.2;
        ReportCoachContext context(withHistory, reportSession(QStringLiteral("report")));
        QVERIFY(run(context.load())->done);
        QVERIFY(context.analysis());
        const QString text = context.analysis()->headline + QLatin1Char(' ') + context.analysis()->summary;
        // The history tops out at 578.0: the report's 583.2 is a new best over that, not over itself.
        QVERIFY2(!text.contains(QStringLiteral("previous 583.2")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("previous 578.0")), qPrintable(text));
    }

    // The loader returns no bytes, so the baselines cannot be read. The load still has to finish:
    // the failure is logged and the card is missing, but the rest of the report is filled.
    void withoutTheBaselinesPackThereIsNoCard()
    {
        storeHistory(2);
        storeSession(
            QStringLiteral("report"), reportGoldenSeries(QStringLiteral("report")), 571, 583.2, kReportStart);
        auto missing = std::make_shared<BaselineRepository>([] { return QByteArray(); });
        test::LogCapture log;
        ReportCoachContext context(parts(missing), reportSession(QStringLiteral("report")));
        QVERIFY(run(context.load())->done);
        QVERIFY(!context.analysis());
        QVERIFY(!context.isLoading());
        QVERIFY(log.contains(QStringLiteral("Mentorix: Failed to load baselines  -  ")));
        // The records are still those of the session.
        QVERIFY(context.modeRecord());
    }

    void aReportClosedBeforeTheLoadEndsChangesNothing()
    {
        storeHistory(3);
        storeSession(
            QStringLiteral("report"), reportGoldenSeries(QStringLiteral("report")), 571, 583.2, kReportStart);
        ReportCoachParts p = parts();
        // The original source is kept and called after a delay of 100 ms, which leaves time to
        // close the report while the load is waiting.
        auto slow = p.recentSessions;
        // A coroutine lambda reads its captures from the closure, not from a copy in its frame, so
        // the closure must live until the load has ended. Both p and the context stay in scope
        // past the wait.
        p.recentSessions = [slow](QString playerId, int limit) -> QCoro::Task<QList<training::Session>> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(100));
            co_return co_await slow(std::move(playerId), limit);
        };
        ReportCoachContext context(p, reportSession(QStringLiteral("report")));
        bool changed = false;
        connect(&context, &ReportCoachContext::changed, this, [&changed] { changed = true; });
        auto load = storage::test::start(context.load());
        // Makes sure that close() really falls in the middle of the load; otherwise the test would
        // prove nothing.
        QVERIFY(!load->done);
        context.close();
        QVERIFY(tarvex::test::waitUntil([&] { return load->done; }, 3000));
        // After close() the load may run to its end, but its results are dropped and no signal is
        // sent, so a view that is gone is not told to redraw.
        QVERIFY(!changed);
        QVERIFY(context.trendPoints().isEmpty());
        QVERIFY(!context.analysis());
        QVERIFY(!context.modeRecord());
    }

    // The sources fail independently: the error text reaches the log and the points stay empty,
    // while the card is still built.
    void aFailedRecentSessionsReadLeavesOnlyThePointsOut()
    {
        storeSession(
            QStringLiteral("report"), reportGoldenSeries(QStringLiteral("report")), 571, 583.2, kReportStart);
        ReportCoachParts p = parts();
        p.recentSessions = [](QString, int) -> QCoro::Task<QList<training::Session>> {
            // The co_return below is never reached, but it makes the lambda a coroutine. The
            // exception is thereby stored in the task and comes out where the task is awaited, as
            // with a failed read.
            throw std::runtime_error("disk gone");
            co_return {};
        };
        test::LogCapture log;
        ReportCoachContext context(p, reportSession(QStringLiteral("report")));
        QVERIFY(run(context.load())->done);
        QVERIFY(log.contains(QStringLiteral("Mentorix: Failed to load recent sessions  -  disk gone")));
        QVERIFY(context.analysis());
        QVERIFY(context.trendPoints().isEmpty());
    }

    // An empty result must not be remembered as an answer, or a report opened too early would stay
    // without a card.
    void noneIsNotCachedAndIsTriedAgain()
    {
        ReportSession empty = reportSession(QString());
        // There is one series but no shot in it, so there is nothing to analyse even after a
        // successful load.
        empty.series = { Series {} };
        ReportCoachCache noShots(parts(), empty);
        QVERIFY(run(noShots.load())->done);
        QVERIFY(!noShots.analyzeSessionWithMentorix());
        QVERIFY(!noShots.cachedAnalysis());

        // A coach whose baselines are not loaded yet gives none, and the next read asks again.
        auto later = std::make_shared<BaselineRepository>();
        ReportCoachCache cache(parts(later), reportSession(QString()));
        QVERIFY(!cache.coachAnalysis());
        QVERIFY(!cache.cachedAnalysis());
        // The cache and this test share the same baselines object, so loading it here is enough
        // for the next request to succeed; the cache is not rebuilt.
        QVERIFY(run(later->loadBaselines())->done);
        QVERIFY(cache.coachAnalysis());
        QVERIFY(cache.cachedAnalysis());
        QCOMPARE(cache.cachedAnalysis()->headline, reportGoldenHeadline());
    }

    // When the parts supply analyses, the cache takes its points from them, and sessions with too
    // few shots are left out.
    void secondGenerationPointsComeFromTheAnalysesOfFortyShotsOrMore()
    {
        ReportCoachParts p = parts();
        p.analyses = [](QString) -> QCoro::Task<QList<SessionAnalysis>> {
            QList<SessionAnalysis> analyses;
            for (int i = 0; i < 14; ++i) {
                SessionAnalysis a;
                // The last of the 14 has 39 shots and is dropped. Of the remaining scores, 570 to
                // 582, the latest ten are 573 to 582, so the final point is 582 and not 583.
                a.shotCount = i == 13 ? 39 : 60;
                a.startTime = kReportStart.addDays(-20 + i);
                a.totalDecimalScore = 570 + i;
                analyses.append(a);
            }
            co_return analyses;
        };
        ReportCoachCache cache(p, reportSession(QString()));
        QVERIFY(run(cache.load())->done);
        QCOMPARE(cache.trendPoints().size(), 10);
        QCOMPARE(cache.trendPoints().last().score, 582.0);
        QVERIFY(cache.cachedAnalysis());
    }

    void focusValuesArriveOnlyWhileTheReportIsShown_data()
    {
        QTest::addColumn<bool>("haveRecording");
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a recording") << true << false << true;
        QTest::newRow("no recording") << false << false << false;
        QTest::newRow("report closed meanwhile") << true << true << false;
    }
    // The values are taken over and announced together or not at all: a missing recording and a
    // closed report both leave them empty and send no signal.
    void focusValuesArriveOnlyWhileTheReportIsShown()
    {
        QFETCH(bool, haveRecording);
        QFETCH(bool, closeFirst);
        QFETCH(bool, stored);
        ReportCoachParts p = parts();
        qint64 askedFrom = 0;
        qint64 askedTo = 0;
        // Capturing by reference lets the test see the window that was asked for. The captured
        // locals stay valid, as the test waits for the load before it returns.
        p.focus = [&](QString, qint64 from, qint64 to) -> QCoro::Task<std::optional<QMap<int, double>>> {
            askedFrom = from;
            askedTo = to;
            // The pause makes the task wait, so closeFirst can close the report before the values
            // arrive.
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            if (!haveRecording) {
                co_return std::nullopt;
            }
            co_return QMap<int, double> { { 1, 72.0 }, { 2, 65.5 } };
        };
        ReportCoachContext context(p, reportSession(QStringLiteral("report")));
        bool changed = false;
        connect(&context, &ReportCoachContext::changed, this, [&changed] { changed = true; });
        auto load = storage::test::start(context.loadReportFocus());
        if (closeFirst) {
            context.close();
        }
        QVERIFY(tarvex::test::waitUntil([&] { return load->done; }, 3000));
        // The window is checked in all rows, so the question is expected to go out even when the
        // report is closed before the answer.
        QCOMPARE(askedFrom, kReportStart.toMSecsSinceEpoch());
        // Up to an hour after the last of the 60 shots, 40 s apart.
        QCOMPARE(askedTo, kReportStart.addSecs(59 * 40).toMSecsSinceEpoch() + 3'600'000);
        QCOMPARE(context.focusValues().has_value(), stored);
        QCOMPARE(changed, stored);
    }

    // Unreadable stored values never reach a text as "nan" and never crash a count or a card.
    void notANumberPositionsAndABrokenRecordStayOutOfTheTexts()
    {
        storeHistory(2);
        QList<Series> series = reportGoldenSeries(QStringLiteral("report"));
        // Shot 14 of the session loses its position but keeps its score and time.
        series[1].shots[3].x = std::numeric_limits<double>::quiet_NaN();
        series[1].shots[3].y = std::numeric_limits<double>::quiet_NaN();
        storeSession(QStringLiteral("report"), series, 571, 583.2, kReportStart);
        ReportSession session = reportSession(QStringLiteral("report"));
        session.series = series;
        // Backfill first, then break the stored record's statistics.
        ReportCoachContext first(parts(), session);
        QVERIFY(run(first.load())->done);
        // There is no WHERE clause, so the records of all modes are broken, COMMON included. A
        // second context is used below so that its records are read from the table again.
        m_db->execute(QStringLiteral("UPDATE player_performance_rag SET universal_stats = 'not json {'"));

        ReportCoachContext context(parts(), session);
        QVERIFY(run(context.load())->done);
        const ReportShotCounts counts = countReportShots(session.series);
        // The generated scores run from 9.32 to 10.12, so nines and tens make up all 60 shots. The
        // score of the spoilt shot still counts.
        QCOMPARE(counts.scoreCounts.value(9) + counts.scoreCounts.value(10), 60);
        int hours = 0;
        for (int count : counts.clockCounts) {
            hours += count;
        }
        // Without a position a shot has no direction on the clock face, so 59 of the 60 are
        // counted there.
        QCOMPARE(hours, 59);
        QVERIFY(context.analysis());
        const InstantAnalysis& a = *context.analysis();
        QStringList texts { a.headline, a.summary };
        texts.append(a.actionItems);
        for (const TrendPoint& point : context.trendPoints()) {
            texts.append(QString::number(point.mpiX) + QString::number(point.groupSizeMm)
                + QString::number(point.meanRadiusMm));
        }
        for (const QString& t : texts) {
            QVERIFY2(!t.contains(kNotANumberWord), qPrintable(t));
        }
        QVERIFY(context.modeRecord());
        // The broken statistics read as defaults. The record is still present, and the load does
        // not count the stored sessions into it again.
        QCOMPARE(context.modeRecord()->universalStats.sessionCount, 0);

        // The coaching pages of the same analysis and records.
        QVERIFY(a.sections);
        // The texts also have to be clean once drawn, so the document is saved, read back and
        // searched page by page. The page count of the file must agree with the 2 that the builder
        // returned.
        pdf::PdfDocument document;
        QCOMPARE(reports::buildCoachReportSections(document, context.records(), context.commonRecord(),
                     a.input, context.modeRecord(), *a.sections),
            2);
        const test::PdfProbe probe = test::PdfProbe::read(document.save());
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 2);
        for (int page = 0; page < probe.pageCount(); ++page) {
            for (const QString& t : probe.texts(page)) {
                QVERIFY2(!t.contains(kNotANumberWord), qPrintable(t));
            }
        }
    }
};

TARVEX_TEST_MAIN(tst_ReportCoach)
#include "tst_report_coach.moc"
