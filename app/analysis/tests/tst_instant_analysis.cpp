/*
 * Builds artificial sessions, runs them through buildInstantAnalysis and the smaller helpers
 * around it, and checks the input values, the findings and the finished coaching texts. Single
 * facts are compared in place, while whole texts of chosen cases go through compareGolden against
 * stored files. The baseline tables are loaded once in initTestCase and used by the later tests;
 * if that step fails, Qt Test runs none of them. Some tests skip the shots and fill a
 * CoachingInput by hand, to vary one value at a time.
 */
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/coaching_texts.h"
#include "analysis/coaching/instant_analysis.h"
#include "analysis/coaching/mentorix_service.h"
#include "storage/tests/task_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::EventType;
using training::Series;
using training::Shot;

namespace
{

// A fixed start keeps the timestamps, and whatever is derived from them, the same on every run.
const QDateTime kInstantStart(QDate(2026, 5, 9), QTime(9, 30));

// A session of series of ten: decimal scores as given, positions on a small circle shifted by the
// offset, and the seconds of each shot after the start.
struct Built {
    QList<Series> series;
    QList<Shot> shots;
    double decimalTotal = 0.0;
    double integerTotal = 0.0;
};

// An empty list of seconds gives a steady pace of 40 s per shot. The offset moves the whole group
// without changing a score, since the scores come from the list and not from the positions.
Built sessionOf(const QList<double>& decimals, const QList<qint64>& seconds, double dx = 0.0, double dy = 0.0)
{
    Built b;
    for (qsizetype i = 0; i < decimals.size(); ++i) {
        if (i % 10 == 0) {
            Series series;
            series.id = QStringLiteral("series-%1").arg(i / 10);
            series.index = static_cast<int>(i / 10);
            b.series.append(series);
        }
        Shot shot;
        // A lower score lands farther out: 9.5 gives (10.9 - 9.5) x 4 = 5.6. Scores near or above
        // 10.9 would give a radius of zero or less, so 0.5 is the smallest. The angle step of 2.3
        // radians spreads the shots around the circle.
        const double radius = std::max(0.5, (10.9 - decimals[i]) * 4.0);
        shot.x = radius * std::cos(i * 2.3) + dx;
        shot.y = radius * std::sin(i * 2.3) + dy;
        shot.decimalScore = decimals[i];
        // The integer score is the decimal one cut off, never rounded: 9.9 counts as 9.
        shot.score = static_cast<int>(std::floor(decimals[i]));
        shot.index = static_cast<int>(i % 10);
        shot.timestamp = kInstantStart.addSecs(seconds.value(i, i * 40));
        // The shot is copied into both lists. A test that changes a shot afterwards has to change
        // it in both, or rebuild one list from the other.
        b.series.last().shots.append(shot);
        b.shots.append(shot);
        b.decimalTotal += decimals[i];
        b.integerTotal += shot.score;
    }
    return b;
}

players::Player playerFor(EventType event)
{
    players::Player player;
    player.name = QStringLiteral("Ilka Varn");
    player.eventType = event;
    player.isMale = true;
    return player;
}

QString sectionsText(const InstantAnalysis& a)
{
    // The analysis must hold its sections here; the optional is read without a check.
    const CoachingSections& s = *a.sections;
    QStringList lines;
    const auto add = [&lines](const char* name, const std::optional<QString>& text) {
        lines.append(QStringLiteral("[") + QLatin1String(name) + QStringLiteral("]"));
        // A missing section is written out as a marker, so a golden file tells it apart from a
        // section with empty text.
        lines.append(text.value_or(QStringLiteral("<none>")));
    };
    add("headline", s.headline);
    add("performance", s.performance);
    add("directional", s.directional);
    add("technique", s.technique);
    add("endurance", s.endurance);
    add("rhythm", s.rhythm);
    add("breakRecovery", s.breakRecovery);
    add("vsBaseline", s.vsBaseline);
    add("sessionTrends", s.sessionTrends);
    lines.append(QStringLiteral("[actionItems]"));
    lines.append(s.actionItems);
    add("summary", s.summary);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Scores that vary by up to 0.4 around the base in a fixed pattern. Since 7i mod 9 passes through
// all the values 0 to 8, nine shots in a row average to the base. Sixty shots do so too, because
// the six left over have the remainders 0, 7, 5, 3, 1 and 8, whose mean is 4: 60 x 9.72 = 583.2.
QList<double> steady(int count, double base)
{
    QList<double> scores;
    for (int i = 0; i < count; ++i) {
        scores.append(base + 0.1 * ((i * 7) % 9) - 0.4);
    }
    return scores;
}

} // namespace

class tst_InstantAnalysis : public QObject
{
    Q_OBJECT

    std::unique_ptr<BaselineRepository> m_baselines;

    // Compares the whole text with the stored file of that name. The check macros return from this
    // helper alone: a failure is recorded, but the calling test goes on with its next line.
    void compareGolden(const QString& name, const InstantAnalysis& analysis)
    {
        const QString text = sectionsText(analysis);
        QFile file(qEnvironmentVariable("TARVEX_TEST_DATA_DIR") + QStringLiteral("/coach_golden/") + name
            + QStringLiteral(".txt"));
        // With this variable set, the file is written anew and nothing is compared, so such a run
        // says nothing about the texts.
        if (qEnvironmentVariableIsSet("TARVEX_WRITE_GOLDEN")) {
            QDir().mkpath(QFileInfo(file).path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(text, QString::fromUtf8(file.readAll()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_baselines = std::make_unique<BaselineRepository>();
        storage::test::run(m_baselines->loadBaselines());
        QVERIFY(m_baselines->isLoaded());
    }

    // 571 of an air pistol match is its score; a rifle session of the same totals goes by 583.2.
    void pistolGoesByTheIntegerTotal()
    {
        const Built b = sessionOf(steady(60, 9.72), {});
        // The last two arguments are the decimal and the integer total. They are passed in and not
        // summed from the shots, whose integer scores would add up to 554. The rifle call below
        // differs in the event alone, so a different score can come only from there.
        const InstantAnalysis pistol = buildInstantAnalysis(
            *m_baselines, playerFor(EventType::airPistol10m), b.shots, b.series, std::nullopt, 590, 565, 583.2, 571);
        QCOMPARE(pistol.input.score, 571.0);
        QCOMPARE(pistol.input.eventLabel, QStringLiteral("10m Air Pistol"));
        QCOMPARE(pistol.source, QStringLiteral("template"));
        QVERIFY(pistol.headline.startsWith(QStringLiteral("571  -  ")));
        QCOMPARE(pistol.input.tierKey, std::optional<QString>(QStringLiteral("international")));
        compareGolden(QStringLiteral("pistol_571"), pistol);
        const InstantAnalysis rifle = buildInstantAnalysis(
            *m_baselines, playerFor(EventType::airRifle10m), b.shots, b.series, std::nullopt, 590, 565, 583.2, 571);
        QCOMPARE(rifle.input.score, 583.2);
        QVERIFY(rifle.headline.startsWith(QStringLiteral("583.2")));
    }

    void flyersBelowMeanLessTwo()
    {
        // The mean is (8 x 9.75 + 9.6 + 7.4) / 10 = 9.5, which puts the limit at 7.5, and 7.4 lies
        // below it. As the tenth of ten shots it also ends both its series and the match.
        QList<double> scores(8, 9.75);
        scores.append(9.6);
        scores.append(7.4);
        QList<Flyer> flyers = flyersOf(sessionOf(scores, {}).shots);
        QCOMPARE(flyers.size(), 1);
        QVERIFY(flyers.first().lastOfSeries);
        QVERIFY(flyers.first().lastOfMatch);
        // The mean stays at 9.5, but the last shot now sits exactly on the limit of 7.5 and is no
        // flyer. These values are exact in binary, so rounding cannot tip the comparison.
        scores[8] = 9.5;
        scores[9] = 7.5;
        QVERIFY(flyersOf(sessionOf(scores, {}).shots).isEmpty());
    }

    void outliersUpToAQuarter_data()
    {
        QTest::addColumn<int>("outliers");
        QTest::addColumn<bool>("found");
        // Nine of forty is 22.5 percent and eleven is 27.5, one on each side of a quarter. Above
        // it, the low shots are too common to be called outliers.
        QTest::newRow("nine of forty") << 9 << true;
        QTest::newRow("eleven of forty") << 11 << false;
    }
    void outliersUpToAQuarter()
    {
        QFETCH(int, outliers);
        QFETCH(bool, found);
        QList<double> scores(40, 10.5);
        for (int i = 0; i < outliers; ++i) {
            // Every third shot from the second on is low, so the outliers are spread over the
            // series. Eleven of them reach index 31, still inside the forty.
            scores[i * 3 + 1] = 5.0;
        }
        // Checks the test data itself: each outlier must have landed on a shot of its own.
        QCOMPARE(std::count(scores.begin(), scores.end(), 5.0), qsizetype(outliers));
        const Built b = sessionOf(scores, {});
        const InstantAnalysis a = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m), b.shots,
            b.series, std::nullopt, 0, 0, b.decimalTotal, b.integerTotal);
        const auto outlier = std::find_if(a.findings.begin(), a.findings.end(),
            [](const CoachFinding& f) { return f.id == QLatin1String("outlier_shots"); });
        QCOMPARE(outlier != a.findings.end(), found);
        // The iterator may be read only when a finding exists; otherwise it is the end of the
        // list.
        if (found) {
            QCOMPARE(outlier->data["threshold"].get<std::string>(), std::string("6.0"));
            QCOMPARE(outlier->severity, FindingSeverity::severe);
            // For the pistol the headline opens with the integer total, here 31 x 10 + 9 x 5 =
            // 355.
            QVERIFY(a.headline.startsWith(QStringLiteral("%1 — 9 shots below 6.0 cost ").arg(b.integerTotal)));
            compareGolden(QStringLiteral("outliers_9_of_40"), a);
        }
    }

    void seriesCollapseAndABreak()
    {
        // Series totals 95, 96, 94, 97, 90, 96 in integer points; a 125 s break after the fourth shot of
        // series 3, after which the shots come back stronger.
        const QList<QList<int>> series { { 10, 10, 9, 10, 9, 10, 9, 9, 10, 9 }, { 10, 9, 10, 10, 9, 10, 10, 9, 10, 9 },
            { 9, 8, 8, 8, 10, 10, 10, 10, 10, 11 }, { 10, 10, 10, 9, 10, 10, 9, 10, 9, 10 },
            { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }, { 10, 10, 9, 10, 9, 10, 10, 9, 10, 9 } };
        QList<double> decimals;
        QList<qint64> seconds;
        qint64 t = 0;
        for (const QList<int>& s : series) {
            for (qsizetype i = 0; i < s.size(); ++i) {
                // The added 0.3 is cut off again in sessionOf, so the integer scores are the ones
                // listed above while the decimal scores differ from them.
                decimals.append(s[i] + 0.3);
                // The size is read after the append, so 25 means the fifth shot of series 3. Its
                // wait is 125 s, the 2m 5s of the text below, and all other waits are 20 s.
                t += decimals.size() == 25 ? 125 : 20;
                seconds.append(t);
            }
        }
        const Built b = sessionOf(decimals, seconds, 1.5, -0.5);
        // False asks for the integer totals; with the decimal scores each series would be 3 points
        // higher.
        QCOMPARE(seriesTotals(b.series, false), QList<double>({ 95, 96, 94, 97, 90, 96 }));
        const std::optional<SeriesCollapse> collapse = seriesCollapseOf({ 95, 96, 94, 97, 90, 96 }, std::nullopt);
        QCOMPARE(collapse->worstSeriesNumber, 5);
        // The worst series is left out of the average it is compared with: (95 + 96 + 94 + 97 +
        // 96) / 5 = 95.6, and 95.6 - 90 = 5.6. The series number counts from one.
        QVERIFY(std::abs(collapse->gap - 5.6) < 1e-9);
        QVERIFY(collapse->collapsed);
        QVERIFY(!collapse->progressiveDecline);
        // Here each series is lower than the one before. The first list goes up and down, so its
        // single bad series is a collapse but no progressive decline.
        QVERIFY(seriesCollapseOf({ 98, 97, 96, 95 }, std::nullopt)->progressiveDecline);

        QList<TrendPoint> trends;
        for (int i = 0; i < 5; ++i) {
            TrendPoint p;
            // The scores rise by 3 a session. The group sizes shrink and the later series fall off
            // as well, yet the score trend is the one that opens the section.
            p.score = 560 + 3 * i;
            p.groupSizeMm = 40 - i;
            p.meanRadiusMm = 14;
            p.seriesScores = { 95, 95, 95, 94, 93, 94 };
            trends.append(p);
        }
        const InstantAnalysis a = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m), b.shots,
            b.series, trends, 590, 566, b.decimalTotal, b.integerTotal);
        QCOMPARE(a.input.breakRecoveries.size(), 1);
        // Three shots on each side of the break are compared: 8, 8, 8 before it and 10, 10, 10
        // after it.
        QCOMPARE(a.input.breakRecoveries.first().beforeCount, 3);
        QCOMPARE(a.input.breakRecoveries.first().afterCount, 3);
        QVERIFY2(a.sections->breakRecovery->startsWith(QStringLiteral("After the 2m 5s break in series 3, your next 3 shots")),
            qPrintable(*a.sections->breakRecovery));
        QVERIFY2(a.sections->endurance->contains(QStringLiteral("S5 collapsed to 90  -  5.6 points below the average of other series. ")),
            qPrintable(*a.sections->endurance));
        QVERIFY(a.sections->sessionTrends->startsWith(QStringLiteral("Positive trend: Your scores have been improving")));
        compareGolden(QStringLiteral("collapse_and_break"), a);
    }

    void sharedTexts()
    {
        QCOMPARE(formatSessionScore(571), QStringLiteral("571"));
        QCOMPARE(formatSessionScore(583.2), QStringLiteral("583.2"));
        QCOMPARE(tierDisplayName(QStringLiteral("world_class")), QStringLiteral("World Class"));
        // A low percentile is turned round and worded from the other side, 100 - 30 = 70, while 55
        // is used as it is. The score texts below do the reverse: 30 stays 30 and 80 becomes top
        // 20%.
        QCOMPARE(spreadPercentileText(30), QStringLiteral("wider than 70% of shooters"));
        QCOMPARE(spreadPercentileText(55), QStringLiteral("tighter than 55% of shooters"));
        QCOMPARE(scorePercentileText(30), QStringLiteral("This session scores above 30% of the international field."));
        QCOMPARE(scorePercentileText(80), QStringLiteral("top 20%"));
        CoachFinding plain;
        plain.title = QStringLiteral("Fatigue Pattern");
        // No severity was set, so this line also fixes mild as the default. Once the data holds a
        // ratio, its value is placed after the title.
        QCOMPARE(findingSummaryLine(plain), QStringLiteral("Fatigue Pattern  -  mild."));
        plain.data["ratio"] = "1.62";
        plain.severity = FindingSeverity::moderate;
        QCOMPARE(findingSummaryLine(plain), QStringLiteral("Fatigue Pattern: 1.62  -  moderate."));
    }

    void blockIntervalsSkipEmptyBlocks()
    {
        // The gaps are 4 s, 200 s and then ten of 30 s, which makes thirteen shots in all.
        QList<qint64> seconds { 0, 4, 204 };
        for (int i = 0; i < 10; ++i) {
            seconds.append(204 + 30 * (i + 1));
        }
        QList<double> scores(13, 9.5);
        Built b = sessionOf(scores, seconds);
        // Block one holds 4 s, 200 s and its last shots at 30 s steps; a block of only 4 s and 200 s gives nothing.
        const QList<double> two = blockMeanIntervals(sessionOf({ 9.5, 9.5, 9.5 }, { 0, 4, 204 }).shots);
        QVERIFY(two.isEmpty());
        QCOMPARE(blockMeanIntervals(b.shots).size(), 2);
    }

    void notANumberNeverReachesTheTexts()
    {
        Built b = sessionOf(steady(60, 9.6), {});
        // One bad position and one bad score, in different series, so that both the position and
        // the score calculations meet a value that is not finite.
        b.series[1].shots[3].x = std::numeric_limits<double>::quiet_NaN();
        b.series[2].shots[4].decimalScore = std::numeric_limits<double>::infinity();
        // The flat list still holds the unchanged copies, so it is rebuilt from the series to
        // carry the same two bad shots.
        b.shots.clear();
        for (const Series& s : b.series) {
            b.shots.append(s.shots);
        }
        const InstantAnalysis a = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m), b.shots,
            b.series, std::nullopt, 570, 560, 575.0, 565.0);
        // The word boundaries matter: without them, ordinary words that contain these letters,
        // such as information, would match.
        static const QRegularExpression notANumber(
            QStringLiteral("\\b(nan|inf|infinity)\\b"), QRegularExpression::CaseInsensitiveOption);
        const QString all = sectionsText(a);
        QVERIFY2(!all.contains(notANumber), qPrintable(all));
        for (const CoachFinding& f : a.findings) {
            QVERIFY(std::isfinite(f.confidence));
            QVERIFY(!QString::fromStdString(f.data.dump()).contains(notANumber));
        }
        // One bad position must not cost the session its group size; the value is still there and
        // finite.
        QVERIFY(std::isfinite(*a.input.groupSizeMm));
    }

    void postPeakCollapseAfterAStrongRun_data()
    {
        QTest::addColumn<qint64>("eighthShotWait");
        QTest::addColumn<QString>("intervals");
        QTest::addColumn<bool>("rhythmNormal");
        // Six shots of 10.5 then four of 8.0: mean 9.5, mad 0, so the run of six is the peak and the four
        // after it are the collapse: (10.5 - 8.0) x 4 = 10.0 points.
        QTest::newRow("even pace") << qint64(30) << QStringLiteral("30s, 30s, 30s, 30s") << true;
        QTest::newRow("one slow shot") << qint64(70) << QStringLiteral("30s, 70s, 30s, 30s") << false;
    }
    void postPeakCollapseAfterAStrongRun()
    {
        QFETCH(qint64, eighthShotWait);
        QFETCH(QString, intervals);
        QFETCH(bool, rhythmNormal);
        QList<double> scores(6, 10.5);
        scores.append(QList<double>(4, 8.0));
        QList<qint64> seconds;
        qint64 t = 0;
        for (int i = 0; i < 10; ++i) {
            // The first shot has no wait. Index 7 is the eighth shot, the second of the four weak
            // ones, so its wait is the second entry in the expected intervals.
            t += i == 0 ? 0 : (i == 7 ? eighthShotWait : 30);
            seconds.append(t);
        }
        const Built b = sessionOf(scores, seconds);
        const InstantAnalysis a = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m),
            b.shots, b.series, std::nullopt, 0, 0, b.decimalTotal, b.integerTotal);
        const auto f = std::find_if(a.findings.begin(), a.findings.end(),
            [](const CoachFinding& c) { return c.id == QLatin1String("post_peak_collapse"); });
        QVERIFY(f != a.findings.end());
        QCOMPARE(f->title, QStringLiteral("Post-Peak Collapse"));
        QCOMPARE(f->severity, FindingSeverity::severe);
        QCOMPARE(f->confidence, 1.0);
        QCOMPARE(f->pointsLost, std::optional<double>(10.0));
        QCOMPARE(f->data["series"].get<int>(), 1);
        // Shot ranges count from one and are joined by an en dash. Sums and averages are stored as
        // finished text with fixed decimals, so 63.0 and 10.50 must match to the last digit.
        QCOMPARE(f->data["peak_shots"].get<std::string>(), std::string("1\u20136"));
        QCOMPARE(f->data["peak_sum"].get<std::string>(), std::string("63.0"));
        QCOMPARE(f->data["peak_avg"].get<std::string>(), std::string("10.50"));
        QCOMPARE(f->data["collapse_shots"].get<std::string>(), std::string("7\u201310"));
        QCOMPARE(f->data["collapse_sum"].get<std::string>(), std::string("32.0"));
        QCOMPARE(f->data["collapse_avg"].get<std::string>(), std::string("8.00"));
        QCOMPARE(QString::fromStdString(f->data["intervals"].get<std::string>()), intervals);
        // A single wait of 70 s among waits of 30 s is enough to make the rhythm count as not
        // normal.
        QCOMPARE(f->data["rhythm_normal"].get<bool>(), rhythmNormal);
    }

    void clockHoursAndZones_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("hour");
        // A positive y lies below the centre, so (0, 10) is 6 o'clock and not 12.
        QTest::newRow("below") << 0.0 << 10.0 << 6;
        QTest::newRow("above") << 0.0 << -10.0 << 12;
        QTest::newRow("right") << 10.0 << 0.0 << 3;
        QTest::newRow("left") << -10.0 << 0.0 << 9;
        // About 27 degrees below the right-hand side: past half way from 3 towards 4 o'clock.
        QTest::newRow("low right") << 10.0 << 5.0 << 4;
        QTest::newRow("high left") << -10.0 << -5.0 << 10;
    }
    void clockHoursAndZones()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, hour);
        QCOMPARE(clockHourOf(x, y), hour);
        // Three neighbouring hours become a range, even across 12, while two are listed one by
        // one.
        QCOMPARE(clockZoneText({ 11, 12, 1 }), QStringLiteral("11-1 o'clock"));
        QCOMPARE(clockZoneText({ 3, 4 }), QStringLiteral("3 o'clock, 4 o'clock"));
        QCOMPARE(handednessZone(false), QList<int>({ 5, 6, 7 }));
    }

    void fewerThanTenShotsGiveNoBaselineRanks()
    {
        const Built nine = sessionOf(steady(9, 9.72), {});
        const InstantAnalysis a = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m),
            nine.shots, nine.series, std::nullopt, 0, 0, nine.decimalTotal, nine.integerTotal);
        QVERIFY(!a.input.scorePercentile && !a.input.tierKey && !a.input.nextTierKey && !a.input.gapPerShot);
        QVERIFY(
            !a.input.expectedGroupSizeMm && !a.input.groupSizePercentile && !a.input.meanRadiusPercentile);
        // Forty shots and 380 integer points project to 570, the 570-575 band of the pistol table.
        const Built forty = sessionOf(QList<double>(40, 9.5), {});
        // The integer total of 380 is given by hand, since the shots themselves add up to 40 x 9 =
        // 360. Projected to a full match, 380 / 40 x 60 = 570.
        const InstantAnalysis b = buildInstantAnalysis(*m_baselines, playerFor(EventType::airPistol10m),
            forty.shots, forty.series, std::nullopt, 0, 0, forty.decimalTotal, 380);
        // The expected tier and group size are read from the same tables with the projected 570,
        // so the test checks the projection and not the contents of the tables.
        QCOMPARE(b.input.tierKey,
            std::optional<QString>(m_baselines->baselineTier(EventType::airPistol10m, 570).key));
        QCOMPARE(b.input.expectedGroupSizeMm,
            std::optional<double>(
                m_baselines->baselineGroupSizeForScore(EventType::airPistol10m, true, 570)->avgGroupSize));
        // 570 is the lower edge of its band and belongs to it.
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airPistol10m, 570), QStringLiteral("570_575"));
    }

    void headlineEndingsByPercentile_data()
    {
        QTest::addColumn<std::optional<int>>("percentile");
        QTest::addColumn<QString>("headline");
        QTest::newRow("no percentile") << std::optional<int>() << QStringLiteral("571  -  Session complete.");
        QTest::newRow("93") << std::optional<int>(93) << QStringLiteral("571  -  Elite performance.");
        QTest::newRow("80") << std::optional<int>(80) << QStringLiteral("571  -  Strong session.");
        QTest::newRow("55") << std::optional<int>(55) << QStringLiteral("571  -  Solid work.");
        QTest::newRow("50") << std::optional<int>(50) << QStringLiteral("571  -  Solid work.");
        QTest::newRow("30") << std::optional<int>(30) << QStringLiteral("571  -  Building foundations.");
        QTest::newRow("12") << std::optional<int>(12)
                            << QStringLiteral("571  -  Let's find the improvements.");
    }
    void headlineEndingsByPercentile()
    {
        QFETCH(std::optional<int>, percentile);
        QFETCH(QString, headline);
        CoachingInput v;
        v.score = 571;
        v.decimalTotal = 571;
        // The previous best lies above the score, so this session is not a new best and the
        // percentile alone decides the ending.
        v.previousBest = 580;
        v.scorePercentile = percentile;
        QCOMPARE(buildCoachingSections(v).headline, headline);
    }

    void actionItemsRankPointsLostFirst_data()
    {
        QTest::addColumn<double>("gapPerShot");
        QTest::addColumn<bool>("withFindings");
        QTest::addColumn<QStringList>("items");
        const QString target
            = QStringLiteral("Target: World Class tier (+0.3 per shot needed). Focus on converting "
                             "9s to 10s  -  each converted 9 is 1 point gained.");
        // A gap of 0.25 per shot still earns the target line, where it is shown rounded as +0.3.
        // At 0.26 the next tier counts as too far away and the line is dropped.
        QTest::newRow("findings, tier near")
            << 0.25 << true
            << QStringList { QStringLiteral("outliers first"), QStringLiteral("technique second"), target };
        QTest::newRow("findings, tier too far")
            << 0.26 << true
            << QStringList { QStringLiteral("outliers first"), QStringLiteral("technique second") };
        // The general advice appears only when there is neither a finding nor a tier within reach.
        QTest::newRow("nothing to say")
            << 0.26 << false
            << QStringList { QStringLiteral("Maintain your current shot process. Your "
                                            "technique metrics are within healthy ranges.") };
    }
    void actionItemsRankPointsLostFirst()
    {
        QFETCH(double, gapPerShot);
        QFETCH(bool, withFindings);
        QFETCH(QStringList, items);
        CoachingInput v;
        v.score = 620.4;
        v.nextTierKey = QStringLiteral("world_class");
        v.gapPerShot = gapPerShot;
        if (withFindings) {
            CoachFinding technique;
            technique.id = QStringLiteral("a_technique");
            technique.confidence = 0.99;
            technique.recommendation = QStringLiteral("technique second");
            CoachFinding outliers;
            outliers.id = QStringLiteral("outlier_shots");
            outliers.confidence = 0.95;
            outliers.pointsLost = 4.5;
            outliers.recommendation = QStringLiteral("outliers first");
            // The technique finding comes first in the list and has the higher confidence, 0.99
            // against 0.95. Only the 4.5 points lost can bring the outliers to the front.
            v.findings = { technique, outliers };
        }
        QCOMPARE(buildCoachingSections(v).actionItems, items);
    }

    void theCoachServiceBuildsIt()
    {
        MentorixService coach(*m_baselines);
        const Built b = sessionOf(steady(60, 9.72), {});
        const InstantAnalysis a = coach.buildInstantAnalysis(
            playerFor(EventType::airPistol10m), b.shots, b.series, std::nullopt, 575, 565, 583.2, 571);
        // The headline is available both on the analysis and in its sections, and the two must
        // agree.
        QCOMPARE(a.headline, a.sections->headline);
        QVERIFY(!a.actionItems.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_InstantAnalysis)
#include "tst_instant_analysis.moc"
