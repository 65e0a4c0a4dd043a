/*
 * Tests the way from stored sessions to analysis figures: loading by period, mode and event,
 * joining focus rows to shots, and summing up. AnalysisService receives its session source, its
 * focus source and its clock as functions, so a test can fix the time or supply a source that
 * throws. Tests on the database create their own AnalysisHome and save before they load. The
 * statistics tests skip the service and pass sessions or analyses straight to the functions, and
 * the headband reads query the focus and blink tables directly.
 */
#include "analysis/analysis_service.h"
#include "analysis/headband_reads.h"
#include "analysis/session_statistics.h"
#include "analysis_fixture.h"
#include "storage/placeholder_shot.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using namespace tarvex::analysis_test;
using storage::test::run;
using training::EventType;
using training::MatchMode;
using training::Session;
using training::TargetType;

namespace
{

// Serves as the service's clock, so the edge of a period can be tested to the millisecond whatever
// the real time is.
const QDateTime kNow = QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0, 0));

// Takes the id by value because a coroutine keeps its parameters in its own frame, while a
// referenced string could be gone before the task ends.
QCoro::Task<QList<Json>> storedFocusRows(storage::Database* db, QString sessionId)
{
    co_return db->rawQuery(
        QStringLiteral(
            "SELECT timestamp, focus FROM focus_samples WHERE session_id = ? ORDER BY timestamp ASC"),
        { Json(sessionId) });
}

// Distraction is a literal 0 in the statement, so the fourth bound value goes to blink_detected,
// not to the fourth column.
void insertFocus(storage::Database& db, const QString& session, qint64 ms, double focus, int blink = 0)
{
    db.rawQuery(QStringLiteral(
                    "INSERT INTO focus_samples (session_id, timestamp, focus, distraction, blink_detected) "
                    "VALUES (?, ?, ?, 0, ?)"),
        { Json(session), Json(ms), Json(focus), Json(blink) });
}

// Ties an AnalysisService to one home and the fixed clock. The lambdas hold the home by reference,
// so it has to outlive this object.
struct Service {
    explicit Service(AnalysisHome& home)
        : service([&home](QString player) { return home.reader->getSessionsForPlayer(std::move(player)); },
            [&home](QString id) { return storedFocusRows(home.db, std::move(id)); }, [] { return kNow; })
    {
    }

    // Runs the load to its end and turns a missing value into an empty list. The filter comes
    // before start and end here, but after them in the service's own call.
    QList<SessionAnalysis> load(AnalysisPeriod period, AnalysisModeFilter filter = AnalysisModeFilter::all,
        std::optional<QDateTime> start = std::nullopt, std::optional<QDate> end = std::nullopt)
    {
        return run(service.loadSessionAnalyses(kAnalysisPlayer, period, start, end, filter))
            ->value.value_or(QList<SessionAnalysis> {});
    }

    AnalysisService service;
};

// Keeps the given order, so one comparison checks both which sessions were kept and how they are
// sorted.
QStringList idsOf(const QList<SessionAnalysis>& analyses)
{
    QStringList ids;
    for (const SessionAnalysis& analysis : analyses) {
        ids << analysis.sessionId;
    }
    return ids;
}

// Decimal scores differ from the whole ones by 0.5 in the total and 0.1 in a series, so a result
// shows which kind was read. The id is the age in minutes, so sessions in one list need different
// ages to have different ids.
SessionAnalysis completedWith(double total, int minutesAgo, const QList<int>& seriesTotals = {})
{
    SessionAnalysis analysis;
    analysis.sessionId = QString::number(minutesAgo);
    analysis.status = AnalysisSessionStatus::completed;
    analysis.totalScore = total;
    analysis.totalDecimalScore = total + 0.5;
    analysis.startTime = kNow.addSecs(-60 * minutesAgo);
    int index = 0;
    for (int value : seriesTotals) {
        analysis.series << SeriesAnalysis { index++, value + 0.1, value, 10, false };
    }
    return analysis;
}

} // namespace

class tst_AnalysisService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodBoundsAreInclusive_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("kept");
        const qint64 week = 7LL * 24 * 3600 * 1000;
        // The LL suffix makes the product 64 bits wide. Thirty days are 2,592,000,000 ms, more
        // than a 32-bit int can hold.
        const qint64 month = 30LL * 24 * 3600 * 1000;
        QTest::newRow("exactly 7 days") << int(AnalysisPeriod::days7) << week << true;
        QTest::newRow("7 days and 1 ms") << int(AnalysisPeriod::days7) << week + 1 << false;
        QTest::newRow("exactly 30 days") << int(AnalysisPeriod::days30) << month << true;
        QTest::newRow("30 days and 1 ms") << int(AnalysisPeriod::days30) << month + 1 << false;
        QTest::newRow("all time") << int(AnalysisPeriod::allTime) << 400 * week << true;
    }

    void periodBoundsAreInclusive()
    {
        QFETCH(int, period);
        QFETCH(qint64, ageMs);
        QFETCH(bool, kept);
        AnalysisHome home;
        const Session session = analysisSession(MatchMode::match60, kNow.addMSecs(-ageMs), { 10 });
        home.save(session);
        Service service(home);
        QCOMPARE(idsOf(service.load(static_cast<AnalysisPeriod>(period))),
            kept ? QStringList { session.id } : QStringList {});
    }

    void customRangeKeepsTheWholeEndDayAndFiltersModes()
    {
        AnalysisHome home;
        const QDate day(2026, 6, 10);
        const Session lastMs
            = analysisSession(MatchMode::match60, QDateTime(day, QTime(23, 59, 59, 999)), { 10 });
        // Midnight is one millisecond after lastMs, so the two test the end of the range from both
        // sides.
        const Session nextDay
            = analysisSession(MatchMode::match60, QDateTime(day.addDays(1), QTime(0, 0)), { 10 });
        // Starts exactly at the lower bound used below and is kept, so that bound is inclusive.
        const Session early
            = analysisSession(MatchMode::shadowMatch, QDateTime(day.addDays(-2), QTime(8, 0)), { 10 });
        const Session before
            = analysisSession(MatchMode::match60, QDateTime(day.addDays(-3), QTime(7, 59)), { 10 });
        // Two series without shots. The session lies inside the range, so only the missing shots
        // can keep it out.
        const Session empty = analysisSession(MatchMode::match60, QDateTime(day, QTime(9, 0)), { 0, 0 });
        // Saved out of time order, so the expected oldest-first lists cannot come from the order
        // of saving.
        for (const Session& s : { lastMs, nextDay, early, before, empty }) {
            home.save(s);
        }
        Service service(home);
        const QDateTime start(day.addDays(-2), QTime(8, 0));
        // Oldest first; the session without shots never appears.
        QCOMPARE(idsOf(service.load(AnalysisPeriod::custom, AnalysisModeFilter::all, start, day)),
            QStringList({ early.id, lastMs.id }));
        QCOMPARE(idsOf(service.load(AnalysisPeriod::custom, AnalysisModeFilter::txAcademy, start, day)),
            QStringList { early.id });
        QCOMPARE(idsOf(service.load(AnalysisPeriod::allTime, AnalysisModeFilter::match60)),
            QStringList({ before.id, lastMs.id, nextDay.id }));
    }

    // A player of two events sees each event's figures apart: a session stored with another event
    // is left out, an old row that names none stays.
    void anEventKeepsOnlyItsOwnSessions_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("air pistol") << int(EventType::airPistol10m)
                                    << QStringList { QStringLiteral("ap"), QStringLiteral("unnamed") };
        QTest::newRow("air rifle") << int(EventType::airRifle10m)
                                   << QStringList { QStringLiteral("ar"), QStringLiteral("unnamed") };
        QTest::newRow("50 m prone") << int(EventType::rifleProne50m)
                                    << QStringList { QStringLiteral("unnamed") };
    }

    void anEventKeepsOnlyItsOwnSessions()
    {
        QFETCH(int, event);
        QFETCH(QStringList, kept);
        const auto stored
            = [](const char* id, int minutes, std::optional<EventType> ownEvent, TargetType target) {
                  Session session = analysisSession(MatchMode::match60, kNow.addSecs(-60 * minutes), { 10 });
                  session.id = QString::fromLatin1(id);
                  session.eventType = ownEvent;
                  session.targetType = target;
                  return session;
              };
        // The unnamed session has an air rifle target yet is expected for the air pistol too: a
        // session without an event is kept whatever its target.
        QList<Session> sessions {
            stored("ap", 50, EventType::airPistol10m, TargetType::airPistol),
            stored("ar", 40, EventType::airRifle10m, TargetType::airRifle),
            stored("unnamed", 30, std::nullopt, TargetType::airRifle),
        };
        // The focus source is left empty, and the sessions still have to load. The other function
        // is a coroutine lambda that reads its capture from the closure, not from its own frame,
        // so the closure has to live until the task is done.
        AnalysisService byEvent([sessions](QString) -> QCoro::Task<QList<Session>> { co_return sessions; },
            {}, [] { return kNow; });
        const QList<SessionAnalysis> analyses
            = run(byEvent.loadSessionAnalyses(kAnalysisPlayer, AnalysisPeriod::allTime, std::nullopt,
                      std::nullopt, AnalysisModeFilter::all, static_cast<EventType>(event)))
                  ->value.value_or(QList<SessionAnalysis> {});
        QCOMPARE(idsOf(analyses), kept);
        // Without an event every session counts, as the coach's history reads them.
        QCOMPARE(
            run(byEvent.loadSessionAnalyses(kAnalysisPlayer, AnalysisPeriod::allTime))->value->size(), 3);
    }

    void intervalsAndStatus_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("avgInterval");
        QTest::addColumn<int>("status");
        // Two shots make one gap, which counts only above zero and below 300 s; when it is left
        // out the average is 0.0. These first three rows are completed after two shots because the
        // stored mark says so.
        QTest::newRow("299.9 s counts") << 2 << qint64(299900) << QString(training::kSessionComplete) << 299.9
                                        << int(AnalysisSessionStatus::completed);
        QTest::newRow("300 s does not") << 2 << qint64(300000) << QString(training::kSessionComplete) << 0.0
                                        << int(AnalysisSessionStatus::completed);
        QTest::newRow("same time does not") << 2 << qint64(0) << QString(training::kSessionComplete) << 0.0
                                            << int(AnalysisSessionStatus::completed);
        // With the stored mark still in progress the number of shots decides: 59 leave the match
        // unfinished, 60 complete it.
        QTest::newRow("59 of 60 unfinished") << 59 << qint64(2000) << QString(training::kSessionInProgress)
                                             << 2.0 << int(AnalysisSessionStatus::unfinished);
        QTest::newRow("60 of 60 completed") << 60 << qint64(2000) << QString(training::kSessionInProgress)
                                            << 2.0 << int(AnalysisSessionStatus::completed);
    }

    void intervalsAndStatus()
    {
        QFETCH(int, shots);
        QFETCH(qint64, gapMs);
        QFETCH(QString, stored);
        QFETCH(double, avgInterval);
        QFETCH(int, status);
        AnalysisHome home;
        home.save(analysisSession(MatchMode::match60, kNow.addDays(-1), { shots }, stored, gapMs));
        Service service(home);
        const QList<SessionAnalysis> analyses = service.load(AnalysisPeriod::allTime);
        // Ends the test here if nothing was loaded, since first() must not be called on an empty
        // list.
        QCOMPARE(analyses.size(), 1);
        QCOMPARE(analyses.first().avgInterval, avgInterval);
        // The counted gaps within a row are equal, or there are none, so the deviation is 0 for
        // each row.
        QCOMPARE(analyses.first().intervalStdDev, 0.0);
        QCOMPARE(int(analyses.first().status), status);
        QCOMPARE(analyses.first().shotsFired, shots);
    }

    void focusRowsJoinWithin1500Ms_data()
    {
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QList<double>>("focus");
        QTest::addColumn<double>("joined");
        // The window includes 1500 ms itself. The smaller distance wins on either side of the
        // shot, so 300 ms after beats 900 ms before; only an equal distance falls back to the
        // earlier row.
        QTest::newRow("1500 ms joins") << QList<qint64> { 1500 } << QList<double> { 55 } << 55.0;
        QTest::newRow("1501 ms does not") << QList<qint64> { 1501 } << QList<double> { 55 } << -1.0;
        QTest::newRow("tie: earlier row wins")
            << QList<qint64> { -400, 400 } << QList<double> { 40, 80 } << 40.0;
        QTest::newRow("nearest wins") << QList<qint64> { -900, 300 } << QList<double> { 40, 80 } << 80.0;
    }

    void focusRowsJoinWithin1500Ms()
    {
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<double>, focus);
        QFETCH(double, joined);
        AnalysisHome home;
        const Session session = analysisSession(MatchMode::match60, kNow.addDays(-1), { 1 });
        home.save(session);
        const qint64 shotMs = session.series.first().shots.first().timestamp.toMSecsSinceEpoch();
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            // Both lists are read by the same index, so a data row needs as many focus values as
            // offsets.
            insertFocus(*home.db, session.id, shotMs + offsets[i], focus[i]);
        }
        Service service(home);
        const QList<SessionAnalysis> analyses = service.load(AnalysisPeriod::allTime);
        QCOMPARE(analyses.size(), 1);
        const std::optional<double> value = analyses.first().shots.first().focus;
        // A shot without focus shows as -1, which no data row uses as a focus value.
        QCOMPARE(value.value_or(-1.0), joined);
    }

    void focusRowsThatCannotBeReadLeaveShotsWithoutFocus()
    {
        AnalysisHome home;
        const Session session = analysisSession(MatchMode::match60, kNow.addDays(-1), { 2 });
        home.save(session);
        const qint64 shotMs = session.series.first().shots.first().timestamp.toMSecsSinceEpoch();
        // Has to exist before the loads, because the message of the failing one is looked up at
        // the end.
        test::LogCapture log;
        AnalysisService partial([&home](QString p) { return home.reader->getSessionsForPlayer(p); },
            [shotMs](QString) -> QCoro::Task<QList<Json>> {
                // Only the fourth row has both a timestamp and a focus value. The others lack one
                // of them or are no object at all, and must be skipped without losing the good
                // row, whose timestamp is not even a whole number.
                co_return QList<Json> { Json::object({ { "focus", 50.0 } }),
                    Json::object({ { "timestamp", shotMs + 1000 } }), Json("odd"),
                    Json::object({ { "timestamp", double(shotMs) + 0.7 }, { "focus", 61.0 } }) };
            });
        const auto analyses
            = run(partial.loadSessionAnalyses(kAnalysisPlayer, AnalysisPeriod::allTime))->value;
        QVERIFY(analyses && analyses->size() == 1);
        // One row can serve several shots: it lies 0.7 ms from the first and about 999 ms from the
        // second, both within the window.
        QCOMPARE(analyses->first().shots.first().focus.value_or(-1), 61.0);
        // The row without a focus value sits on the second shot, yet only the complete row joins it.
        QCOMPARE(analyses->first().shots.last().focus.value_or(-1), 61.0);

        AnalysisService failing([&home](QString p) { return home.reader->getSessionsForPlayer(p); },
            [](QString) -> QCoro::Task<QList<Json>> {
                throw std::runtime_error("no recording");
                // Never reached, but this keyword is what makes the lambda a coroutine. The
                // exception is therefore kept in the task and appears when the task is awaited,
                // not at the call.
                co_return QList<Json> {};
            });
        const auto without
            = run(failing.loadSessionAnalyses(kAnalysisPlayer, AnalysisPeriod::allTime))->value;
        // The load itself succeeds; the failure costs only the focus values and leaves a log line
        // with the session id and the message.
        QVERIFY(without && without->size() == 1);
        QVERIFY(!without->first().shots.first().focus);
        QVERIFY(log.contains(
            QStringLiteral("AnalysisService: focus rows unavailable for %1 - no recording").arg(session.id)));
    }

    void shotPlacementFigures()
    {
        Session session = analysisSession(MatchMode::match60, kNow, { 4 });
        QList<training::Shot>& shots = session.series.first().shots;
        shots[0].x = 4.0;
        shots[0].y = 0.0;
        shots[1].x = 0.0;
        // The y axis points down, so -4 lies above the centre and reads as 12 o'clock below.
        shots[1].y = -4.0;
        shots[1].isInnerTen = true;
        shots[2].x = -4.0;
        shots[2].y = 0.0;
        // Without a position this shot still counts as fired, giving 4, but it is not among the
        // three placed shots or in their averages.
        shots[3].x = std::numeric_limits<double>::quiet_NaN();
        // A recovery placeholder and a sighting shot never reach the figures.
        training::Shot placeholder = shots[0];
        placeholder.undoReason = QString::fromLatin1(storage::kPlaceholderShotReason);
        shots << placeholder;
        session.series.first().sightingShots << shots[0];
        training::Series empty;
        empty.index = 1;
        // Appending can move the series in memory, so the shots reference is not used after this
        // line; the loop further down fetches the shots afresh.
        session.series << empty;
        const SessionAnalysis analysis = analyzeSession(session, {});
        QCOMPARE(analysis.shotsFired, 4);
        QCOMPARE(analysis.innerTens, 1);
        QCOMPARE(analysis.shots.size(), 3);
        QCOMPARE(analysis.shots[0].clockHour, 3);
        QCOMPARE(analysis.shots[1].clockHour, 12);
        QCOMPARE(analysis.shots[2].clockHour, 9);
        // The x values 4, 0 and -4 cancel out, and a fixed tolerance is used because a relative
        // one means nothing around zero.
        QVERIFY(std::abs(analysis.mpiX) < 1e-12);
        QCOMPARE(analysis.mpiY, -4.0 / 3.0);
        QVERIFY(std::isfinite(analysis.meanRadius));
        // The smallest circle around the three placed hits: the one on (4, 0) and (-4, 0).
        QCOMPARE(analysis.groupSize, 8.0);
        QCOMPARE(analysis.series.size(), 2);
        QCOMPARE(analysis.series[1].shotCount, 0);
        QVERIFY(!analysis.series[1].sightingOnly);

        // A score of 0 turns the hits into misses while their coordinates stay. Misses drop out of
        // the centre, radius, group and clock figures but still count in ring 0, three of them, as
        // the shot without a position and the placeholder stay out.
        for (training::Shot& shot : session.series.first().shots) {
            shot.score = 0;
        }
        const SessionAnalysis zeros = analyzeSession(session, {});
        QCOMPARE(zeros.meanRadius, 0.0);
        QCOMPARE(zeros.groupSize, 0.0);
        QCOMPARE(zeros.mpiX, 0.0);
        QCOMPARE(clockDistribution({ zeros }).total, 0);
        QCOMPARE(ringDistribution({ zeros }).counts.value(0), 3);
    }

    void sightingShotsCountOnlyTowardsCompletion()
    {
        // With the two sighting shots this makes exactly the 60 of the match, so the
        // includedSightingTime flag alone decides whether it is complete.
        Session session = analysisSession(MatchMode::match60, kNow, { 58 }, training::kSessionInProgress);
        session.series.first().sightingShots << training::Shot {} << training::Shot {};
        QCOMPARE(analysisStatusOf(session), AnalysisSessionStatus::unfinished);
        session.includedSightingTime = true;
        QCOMPARE(sessionShotCount(session), 60);
        const SessionAnalysis analysis = analyzeSession(session, {});
        QCOMPARE(analysis.status, AnalysisSessionStatus::completed);
        // Completion was judged on 60 shots, but the figures keep to the 58 match shots.
        QCOMPARE(analysis.shotsFired, 58);
        QCOMPARE(analysis.shots.size(), 58);
        // The mode outranks the stored mark: this session is stored as complete and still reports
        // practice.
        Session practice = analysisSession(MatchMode::practice, kNow, { 1 }, training::kSessionComplete);
        QCOMPARE(analysisStatusOf(practice), AnalysisSessionStatus::practice);
    }

    void summaryEdges()
    {
        SessionAnalysis practice;
        practice.status = AnalysisSessionStatus::practice;
        practice.innerTens = 3;
        practice.shotsFired = 12;
        practice.shotCount = 12;
        // Without a completed session the score figures are 0 and the best date is empty. The shot
        // figures do include practice: 3 inner tens in 12 shots are 25 percent.
        const AnalysisSummary onlyPractice = summarizeAnalyses({ practice }, true);
        QCOMPARE(onlyPractice.averageScore, 0.0);
        QCOMPARE(onlyPractice.bestScore, 0.0);
        QVERIFY(!onlyPractice.bestDate);
        QCOMPARE(onlyPractice.completionRate, 0.0);
        QCOMPARE(onlyPractice.trend, ScoreTrend::stable);
        QCOMPARE(onlyPractice.innerTenRate, 25.0);
        QCOMPARE(onlyPractice.totalShots, 12);

        // Three completed sessions compare their mean with itself; equal bests go to the later one.
        const AnalysisSummary three = summarizeAnalyses(
            { completedWith(590, 30), completedWith(500, 20), completedWith(590, 10) }, false);
        QCOMPARE(three.trend, ScoreTrend::stable);
        QCOMPARE(three.bestScore, 590.0);
        QCOMPARE(three.bestDate.value(), kNow.addSecs(-600));
        // The mean is 560, and the squares 900, 3600 and 900 are divided by the number of
        // sessions, not by one less: the root of 1800, about 42.4.
        QCOMPARE(three.scoreStdDev, std::sqrt((30.0 * 30 + 60.0 * 60 + 30.0 * 30) / 3));
        QCOMPARE(summarizeAnalyses({ completedWith(500, 10) }, true).averageScore, 500.5);

        QList<SessionAnalysis> rising;
        for (int i = 0; i < 8; ++i) {
            rising << completedWith(500 + 10 * i, 100 - i);
        }
        QCOMPARE(summarizeAnalyses(rising, false).trend, ScoreTrend::improving);
        // Reversing alone would carry the start times along and still describe a rising history.
        // The loop sets new times, so that 570 becomes the oldest total and 500 the newest.
        std::reverse(rising.begin(), rising.end());
        for (int i = 0; i < 8; ++i) {
            rising[i].startTime = kNow.addSecs(-60 * (100 - i));
        }
        QCOMPARE(summarizeAnalyses(rising, false).trend, ScoreTrend::declining);
    }

    void seriesPositionsAndExtremes()
    {
        const QList<SessionAnalysis> analyses { completedWith(0, 3, { 90, 91, 92, 93, 94, 95 }),
            completedWith(0, 2, { 92, 93, 94, 95, 96, 97 }), completedWith(0, 1, { 94, 95, 96, 97 }) };
        const SeriesPositionStats stats = seriesPositionStats(analyses, false);
        QCOMPARE(stats.averages.keys(), QList<int>({ 0, 1, 2, 3, 4, 5 }));
        // The third session has only four series, so this position averages two sessions: (94 +
        // 96) / 2 = 95.
        QCOMPARE(stats.averages.value(4), 95.0);
        QCOMPARE(stats.averages.value(0), 92.0);
        // The halves are positions 0 to 2 and 3 to 5, each a mean of position averages, so a
        // position reached by fewer sessions weighs as much as the others.
        QCOMPARE(stats.firstHalfAvg, (92.0 + 93.0 + 94.0) / 3);
        QCOMPARE(stats.secondHalfAvg, (95.0 + 95.0 + 96.0) / 3);
        QCOMPARE(stats.bestPosition, 5);
        QCOMPARE(stats.worstPosition, 0);

        // A single position cannot be split, so it stands for both halves and the change is 0.
        const SeriesPositionStats single = seriesPositionStats({ completedWith(0, 1, { 90 }) }, false);
        QCOMPARE(single.firstHalfAvg, 90.0);
        QCOMPARE(single.secondHalfAvg, 90.0);
        QCOMPARE(single.changePercent, 0.0);
        const SeriesPositionStats none = seriesPositionStats({}, false);
        QVERIFY(none.averages.isEmpty());

        const SeriesExtremes extremes = findSeriesExtremes(analyses, true);
        QCOMPARE(extremes.best->value, 97.1);
        // The value 97.1 occurs twice, at index 5 of the second session and index 3 of the third,
        // and the first in list order is kept. The best session in summaryEdges goes to the later
        // one instead.
        QCOMPARE(extremes.best->seriesIndex, 5);
        QCOMPARE(extremes.worst->value, 90.1);
        QCOMPARE(extremes.worst->startTime, kNow.addSecs(-180));
        QVERIFY(!findSeriesExtremes({}, true).best);
    }

    void practiceVersusCompetitionUsesDecimals()
    {
        SessionAnalysis practice;
        practice.status = AnalysisSessionStatus::practice;
        practice.meanRadius = 4.0;
        practice.avgInterval = 0.0;
        practice.totalDecimalScore = 102.0;
        practice.shotsFired = 10;
        SessionAnalysis other = practice;
        other.meanRadius = 2.0;
        other.avgInterval = 30.0;
        const auto figures = practiceVsCompetition({ practice, other });
        // The size is checked because value() also returns 0.0 for a key that is not there.
        QCOMPARE(figures.size(), 6);
        QCOMPARE(figures.value(QStringLiteral("practiceAvgRadius")), 3.0);
        // A session with an interval of 0 is not skipped: (0 + 30) / 2 = 15.
        QCOMPARE(figures.value(QStringLiteral("practiceAvgInterval")), 15.0);
        QCOMPARE(figures.value(QStringLiteral("practiceAvgPerShot")), 10.2);
        QCOMPARE(figures.value(QStringLiteral("competitionAvgPerShot")), 0.0);
    }

    void headbandReadsOverTheStoredTables()
    {
        AnalysisHome home;
        insertFocus(*home.db, QStringLiteral("rec-1"), 1000, 60, 1);
        insertFocus(*home.db, QStringLiteral("rec-1"), 2000, 80, 0);
        insertFocus(*home.db, QStringLiteral("rec-1"), 3000, 70, 1);
        home.db->rawQuery(
            QStringLiteral("INSERT INTO blink_events (session_id, timestamp) VALUES ('rec-1', 5)"));
        const auto summary = run(querySessionFocusSummary(home.helper.get(), QStringLiteral("rec-1")))->value;
        // The outer value tells that the task delivered a result, the inner one that the session
        // has samples; rec-2 below has the first without the second.
        QVERIFY(summary && *summary);
        const Json& row = **summary;
        QCOMPARE(row.at("avg_focus").get<double>(), 70.0);
        QCOMPARE(row.at("min_focus").get<double>(), 60.0);
        QCOMPARE(row.at("max_focus").get<double>(), 80.0);
        // Adds up the blink flags of the samples, 1 + 0 + 1; the row in blink_events is not
        // counted in.
        QCOMPARE(row.at("total_blinks").get<int>(), 2);
        // Here 70 and 80 count as high and 60 does not, so the limit lies above 60 and no higher
        // than 70.
        QCOMPARE(row.at("high_focus_samples").get<int>(), 2);
        QCOMPARE(row.at("total_samples").get<int>(), 3);
        QVERIFY(
            !run(querySessionFocusSummary(home.helper.get(), QStringLiteral("rec-2")))->value->has_value());
        QVERIFY(*run(hasBlinkEvents(home.helper.get(), QStringLiteral("rec-1")))->value);
        QVERIFY(!*run(hasBlinkEvents(home.helper.get(), QStringLiteral("rec-2")))->value);

        test::LogCapture log;
        // Comes last because the reads above need both tables. A failed query then has to look
        // like a session without data, with the summary's error going to the log.
        home.db->rawQuery(QStringLiteral("DROP TABLE focus_samples"));
        home.db->rawQuery(QStringLiteral("DROP TABLE blink_events"));
        QVERIFY(
            !run(querySessionFocusSummary(home.helper.get(), QStringLiteral("rec-1")))->value->has_value());
        QVERIFY(log.contains(QStringLiteral("❌ Velorin: Error getting session focus summary: ")));
        QVERIFY(!*run(hasBlinkEvents(home.helper.get(), QStringLiteral("rec-1")))->value);
    }
};

TARVEX_TEST_MAIN(tst_AnalysisService)
#include "tst_analysis_service.moc"
