/*
 * Checks how training sessions are folded into a player's performance record, with no database in
 * play. Small builders turn made-up shots or bare totals into session summaries; the tests apply
 * these one after another to an empty record and look at the counts, trends, targets and bests
 * that result. A scripted run of 21 sessions is compared, column by column, with golden text files
 * in the test data directory. The other tests pin single rules such as step limits, ties, pressure
 * gaps, unreadable columns and shot data that arrives late. Each test builds its own records, so
 * none depends on another having run.
 */
#include "analysis/records/player_performance_rag.h"
#include "analysis/records/rag_updates.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using tarvex::training::Shot;

namespace
{

// Session times are counted from this fixed moment, so the golden text does not change with the
// day of the run.
const QDateTime kStart(QDate(2026, 3, 2), QTime(18, 30, 0));

// The whole score is the decimal one rounded down, so 9.8 gives 9, and an inner ten starts at
// 10.2.
Shot timedShot(double x, double y, double decimal, qint64 secondsAfterStart)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(std::floor(decimal));
    shot.isInnerTen = decimal >= 10.2;
    shot.timestamp = kStart.addSecs(secondsAfterStart);
    return shot;
}

// Session i of the script: a steady climb, every third one shot without a shot list (as a rebuild
// from stored rows gives), some with a flyer or a long break.
RagSessionSummary scripted(int i)
{
    // Sessions lie three days apart and the total climbs by 3, from 540 for i = 0 to 600 for i =
    // 20. The six series values lie around a sixth of the total and add up to it again.
    const QDateTime now = kStart.addDays(i * 3);
    const double total = 540.0 + 3.0 * i;
    QList<double> series { total / 6 - 1, total / 6, total / 6 + 1, total / 6, total / 6 - 0.5, total / 6 + 0.5 };
    if (i % 3 == 2) {
        return buildRagSessionSummary(20 + i, {}, series, QStringLiteral("s%1").arg(i), 60, total + 40.0, 75.0,
            total, std::nullopt, now);
    }
    QList<Shot> shots;
    for (int k = 0; k < 10; ++k) {
        // Two wide shots span the group and the rest sit well inside, so the smallest circle is the
        // one on those two whatever order the construction visits them in: the text stays the same.
        const double spread = 5.0 + i % 4;
        // The lift is added to all shots of a session alike, so it moves the centre of the group
        // without changing its size.
        const double lift = i % 2 ? 2.0 : -1.5;
        // For i = 0 the first two shots lie at -5 and 5 and the other eight within 1.25 of the
        // point between them, which makes the group 10 wide.
        const double x = k == 0 ? -spread : k == 1 ? spread : std::cos(k * 0.7 + i) * 0.25 * spread;
        const double y = (k < 2 ? 0.0 : std::sin(k * 0.7 + i) * 0.25 * spread) + lift;
        // Scores cycle through 9.6 to 10.2. The 6.1 falls on the eighth shot of sessions 0, 4, 12
        // and 16; sessions 8 and 20 take the branch without shots.
        const double decimal = k == 7 && i % 4 == 0 ? 6.1 : 9.6 + 0.1 * ((k + i) % 7);
        // The extra 200 s applies from the seventh shot on, so a single gap grows, from 45 s to
        // 245 s, and the later shots stay 45 s apart.
        shots.append(timedShot(x, y, decimal, k * 45 + (k > 5 && i % 5 == 1 ? 200 : 0)));
    }
    // From session 10 on a target is handed over: 570 for i = 10, equal to that session's total,
    // and 579 against 597 for i = 19.
    std::optional<int> expected = i >= 10 ? std::optional<int>(560 + i) : std::nullopt;
    return buildRagSessionSummary(18 + i, shots, series, QStringLiteral("s%1").arg(i), 60, total + 40.0, 72.5,
        total, expected, now);
}

// With neither shots nor series the summary carries a score but no group size. Callers that leave
// out the id all use the same one.
RagSessionSummary plain(double total, const QString& id = QStringLiteral("x"))
{
    return buildRagSessionSummary(0, {}, {}, id, 60, total, 60.0, total, std::nullopt, kStart);
}

// There is one file per column, so a mismatch points at the column that changed.
QString goldenPath(const QString& column)
{
    return qEnvironmentVariable("TARVEX_TEST_DATA_DIR") + QStringLiteral("/rag_golden/") + column + QStringLiteral(".json");
}

} // namespace

class tst_RagRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After each session the record goes through its row form and back, so a field that the row
    // loses shows up at the session where it first matters.
    void twentyOneSessionsGiveTheGoldenRow()
    {
        PlayerPerformanceRag record
            = emptyRag(QStringLiteral("p1"), QStringLiteral("airPistol10m"), QStringLiteral("match60"), kStart);
        QCOMPARE(ragFromMap(ragToMap(record)), record);
        for (int i = 0; i < 21; ++i) {
            record = applySessionToRag(record, scripted(i), kStart.addDays(i * 3).addSecs(3600));
            QCOMPARE(ragFromMap(ragToMap(record)), record);
        }
        // The statistics cover a window of the latest 20 sessions while the lifetime count keeps
        // all 21. Session s0 has left the window, so s1 is the oldest and stands first.
        QCOMPARE(record.universalStats.sessionCount, 20);
        QCOMPARE(record.lifetimeStats.totalSessions, 21);
        QCOMPARE(record.recentSessions.first().sessionId, QStringLiteral("s1"));
        QCOMPARE(record.expectedTarget.history.first().result, QStringLiteral("hit"));

        const Json row = ragToMap(record);
        QStringList keys;
        for (auto it = row.begin(); it != row.end(); ++it) {
            keys.append(QString::fromStdString(it.key()));
        }
        // This order is not alphabetical, so it holds only while the Json type and ragToMap keep
        // the order in which keys are put in.
        QCOMPARE(keys,
            QStringList({ "player_id", "event_type", "match_mode", "universal_stats", "mode_stats", "recent_sessions",
                "lifetime_stats", "expected_target", "milestones", "version", "updated_at" }));
        // Being set is enough, whatever the value. The loop then replaces the golden files with
        // the current output and compares no text, so such a run checks only the steps above.
        const bool write = qEnvironmentVariableIsSet("TARVEX_WRITE_GOLDEN");
        for (const char* column : { "universal_stats", "mode_stats", "recent_sessions", "lifetime_stats",
                 "expected_target", "milestones" }) {
            // The column value is a string of JSON text, so key order and number formatting are
            // compared along with the values.
            const QString text = QString::fromStdString(row[column].get<std::string>());
            QFile file(goldenPath(QString::fromLatin1(column)));
            if (write) {
                QDir().mkpath(QFileInfo(file).path());
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(text.toUtf8() + '\n');
                continue;
            }
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            // The write branch ends the file with a newline, which trimmed() takes off again.
            QCOMPARE(text, QString::fromUtf8(file.readAll()).trimmed());
        }
    }

    // One session of 571.4 meets a record with no past. The gap of 571 is the score in whole
    // numbers, and the check counts as a hit, yet confidence stays low. A single point gives a
    // stable trend, and the next target is the rounded average of 571 plus 1.
    void firstSessionOnAnEmptyRecord()
    {
        const PlayerPerformanceRag empty = emptyRag(QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("m"));
        const PlayerPerformanceRag r = applySessionToRag(empty, plain(571.4, QStringLiteral("a")));
        QCOMPARE(r.expectedTarget.history.size(), 1);
        QCOMPARE(r.expectedTarget.history.first().result, QStringLiteral("hit"));
        QCOMPARE(r.expectedTarget.history.first().gap, std::optional<int>(571));
        QCOMPARE(r.expectedTarget.hitRate, 1.0);
        QCOMPARE(r.expectedTarget.confidence, QStringLiteral("low"));
        QCOMPARE(r.universalStats.score.trend, PerformanceTrend::stable);
        QCOMPARE(r.expectedTarget.nextScore, 572);
        QCOMPARE(r.milestones.personalBests.size(), 1);
        QCOMPARE(r.milestones.personalBests.first().type, QStringLiteral("score"));
        QCOMPARE(r.lifetimeStats.scoreAllTimeWorst, 571.4);
        QCOMPARE(r.universalStats.mpiTendencyY, QStringLiteral("centered"));
    }

    // With positions -1, 0 and 1 the slope is half the distance from first to last score: (562.6 -
    // 560.0) / 2 = 1.3.
    void stepOfAnImprovingTrend_data()
    {
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<int>("step");
        // Slopes 1.3, 0.4 and 4 over centred positions.
        QTest::newRow("slope 1.3 gives 3") << QList<double> { 560.0, 561.3, 562.6 } << 3;
        QTest::newRow("slope 0.4 is raised to 1") << QList<double> { 560.0, 560.4, 560.8 } << 1;
        QTest::newRow("slope 4 is capped at 5") << QList<double> { 560.0, 564.0, 568.0 } << 5;
    }
    // The sessions share one id and still count separately, so applySessionToRag makes no
    // duplicate check of its own; that is left to RagService.
    void stepOfAnImprovingTrend()
    {
        QFETCH(QList<double>, scores);
        QFETCH(int, step);
        PlayerPerformanceRag r = emptyRag(QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("m"));
        for (double s : scores) {
            r = applySessionToRag(r, plain(s));
        }
        QCOMPARE(r.universalStats.score.trend, PerformanceTrend::improving);
        const int avg = static_cast<int>(std::round(r.universalStats.score.average));
        // The target is the rounded average plus the step, but at most 2 above the last rounded
        // score. With plain means the rows compare 564 with 565, 561 with 563, and 569 with 570.
        QCOMPARE(r.expectedTarget.nextScore, std::min(avg + step, static_cast<int>(std::round(scores.last())) + 2));
    }

    // In the second row the circle on (0,0) and (0,10) has diameter 10 and holds (3,4), and
    // neither gap counts as an interval. In the third the miss is left out of the group, and the
    // one shot remaining gives 0.0, not an absent value, while the 30 s gap still counts. In the
    // last the mean is 9.17, so 5.0 lies under the bound, about 5.4 or 5.1 depending on the
    // divisor; the flyer still widens the group to (2,2).
    void summaryFromShots_data()
    {
        QTest::addColumn<QList<Shot>>("shots");
        QTest::addColumn<bool>("hasGroup");
        QTest::addColumn<double>("group");
        QTest::addColumn<bool>("hasInterval");
        QTest::addColumn<int>("flyers");
        QTest::newRow("no shots") << QList<Shot> {} << false << 0.0 << false << 0;
        QTest::newRow("2 s then 200 s: no interval")
            << QList<Shot> { timedShot(0, 0, 10.1, 0), timedShot(3, 4, 9.5, 2), timedShot(0, 10, 9.8, 202) } << true
            << 10.0 << false << 0;
        QTest::newRow("two shots, one a miss: group 0")
            << QList<Shot> { timedShot(0, 0, 10.1, 0), timedShot(40, 0, 0.0, 30) } << true << 0.0 << true << 0;
        QTest::newRow("a flyer below mean - 2 sd")
            << QList<Shot> { timedShot(0, 0, 10.0, 0), timedShot(0, 1, 10.0, 30), timedShot(1, 0, 10.0, 60),
                   timedShot(1, 1, 10.0, 90), timedShot(0, 0, 10.0, 120), timedShot(2, 2, 5.0, 150) }
            << true << std::sqrt(8.0) << true << 1;
    }
    void summaryFromShots()
    {
        QFETCH(QList<Shot>, shots);
        QFETCH(bool, hasGroup);
        QFETCH(double, group);
        QFETCH(bool, hasInterval);
        QFETCH(int, flyers);
        const RagSessionSummary s = buildRagSessionSummary(0, shots, {}, QStringLiteral("a"),
            static_cast<int>(shots.size()), 0, 0, 0, std::nullopt, kStart);
        QCOMPARE(s.groupSizeMm.has_value(), hasGroup);
        // A failed QCOMPARE leaves the method, so the value is read only when present. The
        // tolerance absorbs rounding in the circle calculation.
        if (hasGroup) {
            QVERIFY(std::abs(*s.groupSizeMm - group) < 1e-9);
        }
        QCOMPARE(s.avgIntervalSec.has_value(), hasInterval);
        QCOMPARE(s.flyerCount, flyers);
        QCOMPARE(s.date, QStringLiteral("2026-03-02"));
    }

    // A session that merely equals a best must not take it over. A group of 0.0 is a real
    // measurement, so it has to be recorded as a best and not be taken for a missing value.
    void groupBestAndScoreBestNeedStrictlyBetter()
    {
        PlayerPerformanceRag r = emptyRag(QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("m"));
        RagSessionSummary first = plain(570.0, QStringLiteral("a"));
        first.groupSizeMm = 0.0;
        r = applySessionToRag(r, first);
        RagSessionSummary equal = plain(570.0, QStringLiteral("b"));
        equal.groupSizeMm = 0.0;
        r = applySessionToRag(r, equal);
        QCOMPARE(r.milestones.personalBests.size(), 2);
        for (const PersonalBest& best : r.milestones.personalBests) {
            QCOMPARE(best.sessionId, QStringLiteral("a"));
        }
    }

    // The gap is practice minus competition: 575 - 562 = 13 prescribes, while 575 - 565 = 10 does
    // not, because the limit itself is excluded.
    void pressureGapAboveTenPrescribes_data()
    {
        QTest::addColumn<double>("competition");
        QTest::addColumn<bool>("prescribed");
        QTest::newRow("gap 13") << 562.0 << true;
        QTest::newRow("gap exactly 10") << 565.0 << false;
    }
    void pressureGapAboveTenPrescribes()
    {
        QFETCH(double, competition);
        QFETCH(bool, prescribed);
        RagRecordList records;
        putRag(records, QStringLiteral("practice"),
            applySessionToRag(emptyRag("p", "e", "practice"), plain(575.0)));
        putRag(records, QStringLiteral("shadowMatch"),
            applySessionToRag(emptyRag("p", "e", "shadowMatch"), plain(competition)));
        // The COMMON record has to stay out of the balance and the gap. Its score of 1.0 is so far
        // off that mixing it in would show at once.
        putRag(records, QStringLiteral("COMMON"), applySessionToRag(emptyRag("p", "e", "COMMON"), plain(1.0)));
        const Json insights = computeRagInsights(records);
        QCOMPARE(insights.contains("modePrescription"), prescribed);
        QCOMPARE(insights["pressureSensitivity"]["pressureGap"].get<double>(), 575.0 - competition);
        QCOMPARE(insights["trainingBalance"].dump(), std::string(R"({"practice":1,"shadowMatch":1})"));
        QCOMPARE(insights["competitionSessionCount"].get<int>(), 1);
    }

    // A null column gives defaults without being reported, while broken text gives defaults and is
    // named in the bad list. JSON text and a ready object are both read. A numeric player id
    // becomes text, and an absent version reads as 1.
    void nullAndBadColumnsReadAsDefaults()
    {
        Json row = Json::object();
        row["player_id"] = 42;
        row["match_mode"] = "match60";
        row["universal_stats"] = nullptr;
        row["recent_sessions"] = "not json [";
        row["expected_target"] = R"({"nextScore":571,"history":[{"expected":570,"result":"pending"}]})";
        row["milestones"] = Json { { "currentTargetHitStreak", 2 } };
        row["lifetime_stats"] = R"({"totalSessions":3})";
        QStringList bad;
        const PlayerPerformanceRag r = ragFromMap(row, &bad);
        QCOMPARE(bad, QStringList { "recent_sessions" });
        QCOMPARE(r.playerId, QStringLiteral("42"));
        QCOMPARE(r.universalStats, UniversalStats {});
        QVERIFY(r.recentSessions.isEmpty());
        QCOMPARE(r.expectedTarget.nextScore, 571);
        QCOMPARE(r.milestones.currentTargetHitStreak, 2);
        QCOMPARE(r.lifetimeStats.totalSessions, 3);
        QCOMPARE(r.version, 1);
        // A pending check counts neither way.
        const PlayerPerformanceRag next = applySessionToRag(r, plain(580.0));
        // One hit out of one decided check gives 1.0; counting the pending entry as a miss would
        // give 0.5.
        QCOMPARE(next.expectedTarget.hitRate, 1.0);
    }

    // Null is treated like an unknown name, so an odd stored value still yields a usable trend.
    void unknownTrendNameReadsStable()
    {
        QCOMPARE(trendFromName(Json("soaring")), PerformanceTrend::stable);
        QCOMPARE(trendFromName(Json("declining")), PerformanceTrend::declining);
        QCOMPARE(trendFromName(Json()), PerformanceTrend::stable);
    }

    // The session comes back under the same id, now with shots. Its own total differs from the 570
    // on record, which must stay, as must the lifetime figures and target history. Just the group
    // size, its average and a first group best are filled in.
    void countedSessionOnlyFillsItsMissingFigures()
    {
        PlayerPerformanceRag r = emptyRag(QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("m"));
        r = applySessionToRag(r, plain(570.0, QStringLiteral("a")));
        RagSessionSummary withShots = scripted(0);
        withShots.sessionId = QStringLiteral("a");
        const PlayerPerformanceRag filled = fillShotLevelFields(r, withShots);
        QCOMPARE(filled.recentSessions.size(), 1);
        QCOMPARE(filled.lifetimeStats, r.lifetimeStats);
        QCOMPARE(filled.expectedTarget.history, r.expectedTarget.history);
        QCOMPARE(filled.recentSessions.first().groupSizeMm, withShots.groupSizeMm);
        QCOMPARE(filled.recentSessions.first().totalScore, 570.0);
        QCOMPARE(filled.universalStats.groupSizeAvgMm, *withShots.groupSizeMm);
        QCOMPARE(filled.milestones.personalBests.last().type, QStringLiteral("groupSizeMm"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// the class, as on the next line.
TARVEX_TEST_APPLESS_MAIN(tst_RagRecords)
#include "tst_rag_records.moc"
