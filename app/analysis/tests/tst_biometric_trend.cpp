/*
 * Checks how sessions and headband recordings are joined into trend rows, verdicts and blink
 * counts, and how a chart turns those rows into points. Most loader tests fill a Recordings
 * object, register a scripted source over it in the shared registry, and only then look the source
 * up and pass it to the loader, so that order matters. The loaders are coroutines, and the tests
 * block on them until they finish. Afterwards the same Recordings object shows which verdicts were
 * asked for, and a list of ids shows which stored sessions were read. The chart tests need no
 * source and work on hand-made rows.
 */
#include "analysis/biometric_sources.h"
#include "analysis/biometric_trend.h"
#include "analysis/biometric_trend_chart.h"
#include "analysis/tests/scripted_biometrics.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "tests/support/log_capture.h"

#include <QCoroTask>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <stdexcept>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using namespace tarvex::analysis_test;

namespace
{

// The sources the registry holds, as the analysis screens' factory hands them over.
std::shared_ptr<BiometricSources> registeredSources()
{
    // The lookup happens at the call, so a test must register its source beforehand. A test that
    // registers none uses this same path to run the loader without recordings.
    shell::ServiceLocator& locator = tarvex::test::registry();
    return shell::registeredOrNull<BiometricSources>(locator);
}

// Only the id, the start and the completed status are set; the other fields keep their defaults.
// The start matters most, because it dates the rows and decides which session is the newest.
SessionAnalysis analysed(const QString& id, const QDateTime& start)
{
    SessionAnalysis analysis;
    analysis.sessionId = id;
    analysis.startTime = start;
    analysis.status = AnalysisSessionStatus::completed;
    return analysis;
}

// Puts all shots in one series, with scores rising by a tenth: three shots give 10.1, 10.2 and
// 10.3. With zero shots the session still exists and has one empty series, which is how a test
// makes a recorded session without shots.
training::Session storedWithShots(const QString& id, int shots)
{
    training::Session session;
    session.id = id;
    training::Series series;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.decimalScore = 10.1 + i / 10.0;
        // Fixed times one second apart keep the shots in order and the test independent of the
        // clock.
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + 1000 * i);
        series.shots << shot;
    }
    session.series << series;
    return session;
}

// The values go in by position: start in seconds, focus, heart rate, variability, trigger
// consistency. An empty value means not measured, which is different from a measured zero.
BiometricTrendPoint row(qint64 start, std::optional<double> focus, std::optional<double> bpm,
    std::optional<double> hrv, std::optional<double> emg)
{
    return { start, focus, bpm, hrv, emg };
}

} // namespace

// The registry is shared by all tests in the class, unlike the Recordings objects, which each test
// makes for itself.
class tst_BiometricTrend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test and after each data row. Without the reset, a scripted
    // source from one row would still be registered in the next, and the test that expects no
    // source would find one.
    void cleanup() { tarvex::test::registry().reset(); }

    void contentTests_data()
    {
        QTest::addColumn<QList<BiometricTrendPoint>>("rows");
        QTest::addColumn<std::optional<BiometricVerdictBundle>>("bundle");
        QTest::addColumn<bool>("content");
        const std::optional<BiometricVerdictBundle> none;
        QTest::newRow("no rows") << QList<BiometricTrendPoint> {} << none << false;
        // Variability alone does not count as content; focus, heart rate or trigger consistency
        // has to be there too.
        QTest::newRow("variability only") << QList<BiometricTrendPoint> { row(1, {}, {}, 42, {}) } << none << false;
        // One row with a value is enough, even when the row before it is empty.
        QTest::newRow("a focus") << QList<BiometricTrendPoint> { row(1, {}, {}, {}, {}), row(2, 61, {}, {}, {}) } << none
                                 << true;
        QTest::newRow("a heart rate") << QList<BiometricTrendPoint> { row(1, {}, 72, {}, {}) } << none << true;
        QTest::newRow("a trigger") << QList<BiometricTrendPoint> { row(1, {}, {}, {}, 0.8) } << none << true;
        // The focus summary alone makes this content: the heart and trigger summaries are present
        // but hold zero beats and zero readings.
        QTest::newRow("bundle: focus summary, no beats, no readings")
            << QList<BiometricTrendPoint> {}
            << std::optional<BiometricVerdictBundle>(BiometricVerdictBundle {
                   Json::object({ { "avg_focus", 60 } }), HeartSummary { 0, 0, 0, false }, TriggerSummary { 0, 0, false }, {} })
            << true;
        // A summary being present is not enough. With zero beats it counts as nothing recorded, so
        // the answer is the same as for no bundle.
        QTest::newRow("bundle: nothing recorded")
            << QList<BiometricTrendPoint> {}
            << std::optional<BiometricVerdictBundle>(
                   BiometricVerdictBundle { std::nullopt, HeartSummary { 0, 0, 0, false }, std::nullopt, {} })
            << false;
        // The first number of the heart summary is its count of beats, and a single beat is
        // enough.
        QTest::newRow("bundle: a beat") << QList<BiometricTrendPoint> {}
                                        << std::optional<BiometricVerdictBundle>(BiometricVerdictBundle {
                                               std::nullopt, HeartSummary { 1, 60, 0, false }, std::nullopt, {} })
                                        << true;
        // The trigger summary is judged by its number of readings, here 3, and not by the false
        // flag at its end.
        QTest::newRow("bundle: a trigger reading")
            << QList<BiometricTrendPoint> {}
            << std::optional<BiometricVerdictBundle>(
                   BiometricVerdictBundle { std::nullopt, std::nullopt, TriggerSummary { 3, 0.5, false }, {} })
            << true;
    }

    void contentTests()
    {
        QFETCH(QList<BiometricTrendPoint>, rows);
        QFETCH(std::optional<BiometricVerdictBundle>, bundle);
        QFETCH(bool, content);
        QCOMPARE(hasBiometricContent(rows, bundle), content);
    }

    void withoutHeadbandRecordingsEverySessionStandsAloneAndEmpty()
    {
        const QDateTime start(QDate(2026, 3, 4), QTime(9, 0));
        // The two sessions are a day apart and have no recording to join them, so each keeps a row
        // of its own. The session reader gives nothing, which must not stop the rows from being
        // made.
        const BiometricTrend trend = QCoro::waitFor(loadBiometricTrend(
            { analysed(QStringLiteral("a"), start), analysed(QStringLiteral("b"), start.addDays(1)) },
            QStringLiteral("p1"), training::EventType::airRifle10m,
            [](QString) -> QCoro::Task<std::optional<training::Session>> { co_return std::nullopt; },
            registeredSources()));
        QCOMPARE(trend.rows.size(), 2);
        // A row holds its start in whole seconds since the epoch, not in milliseconds.
        QCOMPARE(trend.rows.first().sessionStart, start.toSecsSinceEpoch());
        QVERIFY(!hasBiometricContent(trend.rows));
        // Without a recording there is nothing to judge, so the date label that goes with the
        // verdicts is missing too.
        QVERIFY(!trend.bundle);
        QVERIFY(!trend.dateLabel);
    }

    void recordingsGiveRowsAndTheNewestSessionsVerdicts_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("rifle");
        // The event reaches the verdicts only as a rifle flag, and the 50 m prone event has to set
        // it just like air rifle. The rows do not depend on the event.
        QTest::newRow("air rifle") << training::EventType::airRifle10m << true;
        QTest::newRow("prone") << training::EventType::rifleProne50m << true;
        QTest::newRow("air pistol") << training::EventType::airPistol10m << false;
    }

    void recordingsGiveRowsAndTheNewestSessionsVerdicts()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, rifle);
        auto recordings = std::make_shared<Recordings>();
        // a and b were one recording; c its own; d has none and stands for itself.
        recordings->keyOfSession = { { QStringLiteral("a"), QStringLiteral("rec1") },
            { QStringLiteral("b"), QStringLiteral("rec1") }, { QStringLiteral("c"), QStringLiteral("rec2") } };
        recordings->focus.insert(QStringLiteral("rec1"), Json::object({ { "avg_focus", 64.5 } }));
        // This focus summary exists but has no avg_focus, so the row of rec2 must show a gap and
        // not 0 or the minimum 20.
        recordings->focus.insert(QStringLiteral("rec2"), Json::object({ { "min_focus", 20 } }));
        // The two heart summaries fail in opposite ways. rec1 has no beats, so its rate of 80 is
        // dropped while its variability of 30 is kept; rec2 has 40 beats and a rate of 71, but no
        // variability to show.
        recordings->heart.insert(QStringLiteral("rec1"), HeartSummary { 0, 80, 30, true });
        recordings->heart.insert(QStringLiteral("rec2"), HeartSummary { 40, 71, 0, false });
        // Both recordings have five readings. The one flagged false gives no consistency in its
        // row; the one flagged true gives 0.9, shown as 90.
        recordings->trigger.insert(QStringLiteral("rec1"), TriggerSummary { 5, 0.4, false });
        recordings->trigger.insert(QStringLiteral("rec2"), TriggerSummary { 5, 0.9, true });
        recordings->bundle = BiometricVerdictBundle { std::nullopt, std::nullopt, std::nullopt,
            { ShotReleaseVerdict { ShotReleaseFactor::cardiacPhase, true, 10.4, 10.1, QStringLiteral("mid-beat"),
                QStringLiteral("Shots between beats scored higher") } } };
        // The lambda holds a share of the recordings, so the source made from it and the test work
        // on the same object, and the requests can be inspected after the load.
        tarvex::test::registry().registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<ScriptedSources>(recordings); });
        const QDateTime start(QDate(2026, 3, 4), QTime(9, 0));
        QStringList read;
        // The sessions are passed out of time order on purpose: b comes before the earlier a, and
        // c before the earlier d. A loader that took the first session as the start of a
        // recording, or the last as the newest, would fail here.
        const BiometricTrend trend = QCoro::waitFor(loadBiometricTrend(
            { analysed(QStringLiteral("b"), start.addSecs(600)), analysed(QStringLiteral("a"), start),
                analysed(QStringLiteral("c"), start.addDays(2)),
                analysed(QStringLiteral("d"), start.addDays(1)) },
            QStringLiteral("p1"), event,
            [&read](QString id) -> QCoro::Task<std::optional<training::Session>> {
                // The id is taken by value so that it lives in the coroutine frame, while the list
                // is captured by reference, which holds because waitFor returns only when the
                // loader is done.
                read << id;
                co_return storedWithShots(id, 3);
            },
            registeredSources()));
        // Four sessions give three rows: a and b share rec1, c has rec2, and d gets a row without
        // a recording.
        QCOMPARE(trend.rows.size(), 3);
        // In the order the keys were first met, each dated by its earliest session.
        QCOMPARE(trend.rows[0].sessionStart, start.toSecsSinceEpoch());
        QCOMPARE(trend.rows[0].avgFocus, std::optional<double>(64.5));
        QVERIFY(!trend.rows[0].heartRateBpm);
        QCOMPARE(trend.rows[0].hrvMs, std::optional<double>(30));
        QVERIFY(!trend.rows[0].triggerConsistency);
        QVERIFY(!trend.rows[1].avgFocus);
        QCOMPARE(trend.rows[1].heartRateBpm, std::optional<double>(71));
        QVERIFY(!trend.rows[1].hrvMs);
        // In percent, as the session's own figure reads.
        QCOMPARE(trend.rows[1].triggerConsistency, std::optional<double>(90.0));
        QCOMPARE(trend.rows[2].sessionStart, start.addDays(1).toSecsSinceEpoch());
        // The row for d keeps its place on the time axis although it holds no figures.
        QVERIFY(!hasBiometricContent({ trend.rows[2] }));
        // The newest session is c: its shots and its recording go to the verdicts.
        QCOMPARE(read, QStringList { QStringLiteral("c") });
        // Verdicts are asked for once, for the newest session only, and not once per recording.
        QCOMPARE(recordings->verdictRequests.size(), 1);
        QCOMPARE(recordings->verdictRequests.first().rifle, rifle);
        QCOMPARE(recordings->verdictRequests.first().key, QStringLiteral("rec2"));
        QCOMPARE(recordings->verdictRequests.first().shots.size(), 3);
        // Index 1 is the second shot, 10.1 + 0.1, so the decimal score is what reaches the
        // verdicts.
        QCOMPARE(recordings->verdictRequests.first().shots[1].score, 10.2);
        QVERIFY(trend.bundle);
        QCOMPARE(trend.bundle->verdicts.size(), 1);
        // The label carries the date of the session that was judged: c starts two days after March
        // 4.
        QCOMPARE(trend.dateLabel, std::optional<QString>(QStringLiteral("Mar 6")));
    }

    void aFailingReadIsLoggedAndLeavesNothing()
    {
        auto recordings = std::make_shared<Recordings>();
        // The scripted source now fails when it is read, with the message that the log check below
        // looks for.
        recordings->fail = true;
        tarvex::test::registry().registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<ScriptedSources>(recordings); });
        test::LogCapture log;
        // The session reader is empty and could not be called, so the failure must come before a
        // stored session is needed. The loader catches the error itself: waitFor returns an empty
        // result and does not throw.
        const BiometricTrend trend = QCoro::waitFor(
            loadBiometricTrend({ analysed(QStringLiteral("a"), QDateTime::currentDateTime()) },
                QStringLiteral("p1"), training::EventType::airRifle10m, {}, registeredSources()));
        QVERIFY(trend.rows.isEmpty());
        QVERIFY(!trend.bundle);
        QVERIFY(log.contains(QStringLiteral("Biometrics load error: headband table locked")));
    }

    void thePlayerReportReadsOnlyRecordedSessions_data()
    {
        QTest::addColumn<QList<int>>("events");
        QTest::addColumn<QList<int>>("summaryBlinks");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("exact");
        // Per recording rec1, rec2: stored blink events (-1: none stored) and the summary's count (-1: none).
        QTest::newRow("both with events") << QList<int> { 4, 3 } << QList<int> { 40, 30 } << 7 << true;
        // The stored events win where they exist: rec1 gives 4 and not 40. rec2 has none, so its
        // summary count 12 is added, which makes 16 and the total inexact.
        QTest::newRow("one counted from its summary")
            << QList<int> { 4, -1 } << QList<int> { 40, 12 } << 16 << false;
        // rec1 has neither events nor a summary count and adds nothing, so the total is the 3
        // events of rec2. It is marked inexact because a recording is missing from it.
        QTest::newRow("one with no summary count")
            << QList<int> { -1, 3 } << QList<int> { -1, 30 } << 3 << false;
    }

    void thePlayerReportReadsOnlyRecordedSessions()
    {
        QFETCH(QList<int>, events);
        QFETCH(QList<int>, summaryBlinks);
        QFETCH(int, total);
        QFETCH(bool, exact);
        auto recordings = std::make_shared<Recordings>();
        // a and b were one recording, c its own; d was not recorded and gives no row.
        recordings->keyOfSession = { { QStringLiteral("a"), QStringLiteral("rec1") },
            { QStringLiteral("b"), QStringLiteral("rec1") },
            { QStringLiteral("c"), QStringLiteral("rec2") } };
        const QStringList keys { QStringLiteral("rec1"), QStringLiteral("rec2") };
        for (int i = 0; i < 2; ++i) {
            // The averages are 60 for rec1 and 61 for rec2, so a mix-up of the two rows would
            // show.
            Json summary = Json::object({ { "avg_focus", 60.0 + i } });
            // A negative number leaves the key out of the summary. Writing 0 instead would say
            // that no blinks were counted, which is a different case from no count; the events
            // below follow the same rule.
            if (summaryBlinks[i] >= 0) {
                summary["total_blinks"] = summaryBlinks[i];
            }
            recordings->focus.insert(keys[i], summary);
            if (events[i] >= 0) {
                recordings->blinkEvents.insert(keys[i], events[i]);
            }
        }
        recordings->bundle = BiometricVerdictBundle { std::nullopt, std::nullopt, std::nullopt,
            { ShotReleaseVerdict { ShotReleaseFactor::blinkTiming, true, 10.3, 9.9,
                QStringLiteral("mid-blink"), QStringLiteral("Shots after a blink scored higher") } } };
        tarvex::test::registry().registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<ScriptedSources>(recordings); });
        const QDateTime start(QDate(2026, 3, 4), QTime(9, 0));
        QStringList read;
        // The newest session, d, has no recording, so being newest is not enough to be chosen for
        // the verdicts.
        const PlayerBiometrics loaded = QCoro::waitFor(loadPlayerBiometrics(
            { analysed(QStringLiteral("b"), start.addSecs(600)), analysed(QStringLiteral("a"), start),
                analysed(QStringLiteral("c"), start.addDays(2)),
                analysed(QStringLiteral("d"), start.addDays(3)) },
            QStringLiteral("p1"), training::EventType::airPistol10m,
            [&read](QString id) -> QCoro::Task<std::optional<training::Session>> {
                read << id;
                // The newest recorded session c kept no shot: the verdicts fall to the one before it.
                co_return storedWithShots(id, id == QStringLiteral("c") ? 0 : 2);
            },
            registeredSources()));
        // Unlike loadBiometricTrend, this loader gives no row to a session without a recording, so
        // four sessions make two rows.
        QCOMPARE(loaded.rows.size(), 2);
        QCOMPARE(loaded.rows[0].sessionStart, start.toSecsSinceEpoch());
        QCOMPARE(loaded.rows[1].avgFocus, std::optional<double>(61.0));
        QCOMPARE(loaded.blinks.total, total);
        QCOMPARE(loaded.blinks.exact, exact);
        // d has no recording and is never read; c has no shot, so b (of rec1) gives the verdicts.
        QCOMPARE(read, (QStringList { QStringLiteral("c"), QStringLiteral("b") }));
        // c was read but had no shots, so no request was made for it; the one request is for rec1.
        QCOMPARE(recordings->verdictRequests.size(), 1);
        QCOMPARE(recordings->verdictRequests.first().key, QStringLiteral("rec1"));
        QVERIFY(!recordings->verdictRequests.first().rifle);
        QCOMPARE(
            verdictTexts(loaded.bundle), QStringList { QStringLiteral("Shots after a blink scored higher") });
    }

    void thePlayerReportWithoutRecordingsOrWithAFailingReadHasNoHeadband_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("no session recorded") << false;
        QTest::newRow("a failing read") << true;
    }

    void thePlayerReportWithoutRecordingsOrWithAFailingReadHasNoHeadband()
    {
        QFETCH(bool, fail);
        auto recordings = std::make_shared<Recordings>();
        recordings->fail = fail;
        // In the failing case session a has a recording and five blink events, so a total of 0
        // below shows that nothing from a half-done load is kept. In the other case no session has
        // a recording, and that is a normal result, not an error.
        if (fail) {
            recordings->keyOfSession.insert(QStringLiteral("a"), QStringLiteral("rec1"));
            recordings->blinkEvents.insert(QStringLiteral("rec1"), 5);
        }
        tarvex::test::registry().registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<ScriptedSources>(recordings); });
        test::LogCapture log;
        const PlayerBiometrics loaded = QCoro::waitFor(
            loadPlayerBiometrics({ analysed(QStringLiteral("a"), QDateTime::currentDateTime()) },
                QStringLiteral("p1"), training::EventType::airRifle10m, {}, registeredSources()));
        QVERIFY(loaded.rows.isEmpty());
        QVERIFY(!loaded.bundle);
        QCOMPARE(loaded.blinks.total, 0);
        // An empty count is exact: nothing had to be estimated, even after a failed read.
        QVERIFY(loaded.blinks.exact);
        // The message must appear when the read fails and must be absent when there was just
        // nothing recorded.
        QCOMPARE(log.contains(
                     QStringLiteral("Analysis dashboard: biometrics load failed - headband table locked")),
            fail);
        QVERIFY(recordings->verdictRequests.isEmpty());
    }

    void trendChartJoinsAcrossGaps()
    {
        // The second row has no focus and so gives no point, but it still takes up its place on
        // the axis.
        const QList<BiometricTrendPoint> rows { row(1, 50, {}, {}, {}), row(2, {}, {}, {}, {}), row(3, 70, {}, {}, {}),
            row(4, 60, {}, {}, {}) };
        const BiometricTrendChart chart(rows, BiometricTrendSeries::focus);
        // With four rows and a width of 300 the places are 0, 100, 200 and 300, and the gap leaves
        // out 100. The range is 50 to 70 over a height of 100, so 50 lies at y = 100, 70 at 0 and
        // 60 at 50.
        const QList<QPointF> points = chart.points(QSizeF(300, 100));
        // x by the row's place among all rows; y from the lowest (bottom) to the highest (top).
        QCOMPARE(points, (QList<QPointF> { { 0, 100 }, { 200, 0 }, { 300, 50 } }));
        QImage image(300, 100, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so the check for zero alpha below needs this fill.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            // Only one of the two rows has a focus, and a single point makes no line, so paint
            // must leave the image untouched.
            BiometricTrendChart({ row(1, 50, {}, {}, {}), row(2, {}, {}, {}, {}) }, BiometricTrendSeries::focus)
                .paint(painter, QSizeF(300, 100));
        }
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 300; ++x) {
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
            }
        }
        // One distinct value: the range falls back to 1 and both points sit on the bottom edge.
        QCOMPARE(BiometricTrendChart({ row(1, 60, {}, {}, {}), row(2, 60, {}, {}, {}) }, BiometricTrendSeries::focus)
                     .points(QSizeF(100, 50)),
            (QList<QPointF> { { 0, 50 }, { 100, 50 } }));
    }

    // A rebuilt chart draws again only when what it shows changed: its measure, its number of rows
    // or the measure's value at some row; another measure's value, or a row's date, does not count.
    void aTrendChartRepaintsOnlyForWhatItShows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("the same figures") << "none" << false;
        QTest::newRow("another measure's value") << "bpm" << false;
        QTest::newRow("another date") << "date" << false;
        QTest::newRow("another measure") << "series" << true;
        QTest::newRow("a row more") << "row" << true;
        QTest::newRow("the last value") << "value" << true;
        QTest::newRow("a gap filled") << "gap" << true;
    }
    void aTrendChartRepaintsOnlyForWhatItShows()
    {
        QFETCH(QString, change);
        QFETCH(bool, repaint);
        // The middle row has a heart rate but no focus. That lets one base serve both the case
        // where an unseen measure changes and the case where a gap in the shown measure is filled.
        const QList<BiometricTrendPoint> base { row(1, 50, 70, {}, {}), row(2, {}, 72, {}, {}),
            row(3, 60, 71, {}, {}) };
        const BiometricTrendChart previous(base, BiometricTrendSeries::focus);
        // The copy shares its data with base until it is first written to, and then detaches, so
        // the changes below do not reach the rows of the previous chart.
        QList<BiometricTrendPoint> rows = base;
        BiometricTrendSeries series = BiometricTrendSeries::focus;
        if (change == QLatin1String("bpm")) {
            rows[1].heartRateBpm = 90;
        } else if (change == QLatin1String("date")) {
            rows[0].sessionStart = 99;
        } else if (change == QLatin1String("series")) {
            series = BiometricTrendSeries::bpm;
        } else if (change == QLatin1String("row")) {
            // One more row moves the points that were already there: with three rows the middle
            // one lies at half the width, with four at a third.
            rows << row(4, 55, {}, {}, {});
        } else if (change == QLatin1String("value")) {
            rows[2].avgFocus = 61;
        } else if (change == QLatin1String("gap")) {
            rows[1].avgFocus = 55;
        }
        // The new chart is asked and the old one is the argument, so the answer tells whether the
        // drawing made from the old one is out of date.
        QCOMPARE(BiometricTrendChart(rows, series).shouldRepaint(previous), repaint);
    }
};

TARVEX_TEST_MAIN(tst_BiometricTrend)
#include "tst_biometric_trend.moc"
