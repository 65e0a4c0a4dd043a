/*
 * Exercises the chart and still pictures prepared for the session PDF: how long timelines are cut
 * into windows, which charts appear for which data, and what happens when painting throws. The
 * chart and still cases fill a VelorinAnalysisState or FilmData by hand, call the builder and look
 * at titles, captions, counts and decoded PNG sizes, without comparing pixels. A series is tied to
 * its focus samples through its id, so the state a helper filled must be the one passed along with
 * that series.
 */
#include "reports/velorin/velorin_charts.h"

#include "shell/ui/bundled_fonts.h"
#include "tests/support/log_capture.h"

#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::reports;
using tarvex::biometrics::FocusSample;
using tarvex::biometrics::VelorinAnalysisState;

namespace
{

const qint64 kStart = 1767000000000;

// A series with a focus sample at every given second after the start.
tarvex::training::Series seriesWithSamples(
    VelorinAnalysisState& state, const QString& id, const QList<int>& seconds)
{
    tarvex::training::Series series;
    series.id = id;
    QList<FocusSample> samples;
    for (int s : seconds) {
        // Focus runs from 60 to 79 and then starts again: second 19 gives 79, second 20 gives 60.
        samples.append({ kStart + s * 1000LL, 60.0 + s % 20, s % 7 == 0, 20 });
    }
    state.focusBySeries.insert(id, samples);
    tarvex::training::Shot shot;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(kStart + 30000);
    shot.score = 10;
    series.shots.append(shot);
    return series;
}

// Both ends count, so 0 to 500 gives 501 samples.
QList<int> everySecond(int from, int to)
{
    QList<int> seconds;
    for (int s = from; s <= to; ++s) {
        seconds.append(s);
    }
    return seconds;
}

QStringList titles(const QList<ChartImage>& charts)
{
    QStringList found;
    for (const ChartImage& chart : charts) {
        found << chart.title;
    }
    return found;
}

QSize pictureSize(const ChartImage& chart)
{
    // Data that cannot be decoded gives a null image of size 0 by 0, so the size comparison also
    // proves that the PNG is readable.
    return QImage::fromData(chart.png, "PNG").size();
}

} // namespace

class tst_VelorinCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(tarvex::shell::registerBundledFonts()); }

    void theWindowLengthKeepsSixteenTimelines_data()
    {
        QTest::addColumn<QList<qint64>>("spans");
        QTest::addColumn<int>("seconds");
        // The expected lengths lie on the steps 240, 360, 540, 810 and so on, each half as long
        // again with fractions dropped. At 240 s, 500 s makes three windows, well under sixteen,
        // so the first step stands.
        QTest::newRow("500 s") << QList<qint64> { 500000 } << 240;
        // At 540 s this series would still need 20 windows; at 810 s it needs 14.
        QTest::newRow("one series of 10,800 s") << QList<qint64> { 10800000 } << 810;
        QTest::newRow("an instant") << QList<qint64> { 0 } << 240;
        // Each series needs at least one window, so twenty series cannot come down to sixteen at
        // any length. The row pins the length at which the search gives up.
        QTest::newRow("twenty series of 200 s") << QList<qint64>(20, 200000) << 20749;
    }

    void theWindowLengthKeepsSixteenTimelines()
    {
        QFETCH(QList<qint64>, spans);
        QFETCH(int, seconds);
        QCOMPARE(chooseTimelineWindow(spans), seconds);
    }

    void windowsEndAtTheLastSample()
    {
        // Neighbouring windows share their boundary, and the last one is cut at the end time
        // instead of running on to 720000.
        QCOMPARE(splitTimeWindows(0, 500000, 240),
            (QList<TimeWindow> { { 0, 240000 }, { 240000, 480000 }, { 480000, 500000 } }));
        QCOMPARE(splitTimeWindows(7, 7, 240), (QList<TimeWindow> { { 7, 7 } }));
        // An end that falls on a boundary adds no empty third window.
        QCOMPARE(splitTimeWindows(0, 480000, 240), (QList<TimeWindow> { { 0, 240000 }, { 240000, 480000 } }));
    }

    // A 500 s series gives three timelines; a window with one sample is left out, keeping the others'
    // numbers.
    void theTimelinesAreNumberedPerWindow()
    {
        VelorinAnalysisState state;
        QList<tarvex::training::Series> series { seriesWithSamples(
            state, QStringLiteral("a"), everySecond(0, 500)) };
        QList<ChartImage> charts = buildVelorinCharts(state, series);
        // The 501 focus values add up to 34810, a mean of 69.48, shown as 69.
        const int average = 69;
        QCOMPARE(titles(charts),
            (QStringList { QStringLiteral("Series 1 - focus timeline 1/3 (series avg %1%)").arg(average),
                QStringLiteral("Series 1 - focus timeline 2/3 (series avg %1%)").arg(average),
                QStringLiteral("Series 1 - focus timeline 3/3 (series avg %1%)").arg(average) }));
        QVERIFY(charts.last().caption.endsWith(QStringLiteral("This line spans 20 s.")));
        QCOMPARE(pictureSize(charts.first()), QSize(1520, 420));

        QList<int> gap = everySecond(0, 200);
        // The second window, 240 s to 480 s, holds only the sample at 300, while the third holds
        // three.
        gap << 300 << 481 << 490 << 500;
        VelorinAnalysisState sparse;
        series = { seriesWithSamples(sparse, QStringLiteral("b"), gap) };
        charts = buildVelorinCharts(sparse, series);
        QCOMPARE(charts.size(), 2);
        QVERIFY(charts.at(0).title.contains(QStringLiteral(" 1/3 ")));
        QVERIFY(charts.at(1).title.contains(QStringLiteral(" 3/3 ")));
        // One series in one window: the short title.
        VelorinAnalysisState one;
        series = { seriesWithSamples(one, QStringLiteral("c"), everySecond(0, 100)) };
        QVERIFY(buildVelorinCharts(one, series)
                    .first()
                    .title.startsWith(QStringLiteral("Series 1 - focus timeline (avg ")));
    }

    void eachFurtherChartNeedsItsData_data()
    {
        QTest::addColumn<int>("heartPoints");
        QTest::addColumn<int>("triggerWindows");
        QTest::addColumn<int>("focusPoints");
        QTest::addColumn<QStringList>("shown");
        // The heart and trigger rows keep one focus point, one below the two that Focus vs score
        // needs, so each row shows at most the chart it is about.
        QTest::newRow("4 heart points, no trigger") << 4 << 0 << 1 << QStringList {};
        QTest::newRow("5 heart points") << 5 << 0 << 1 << QStringList { "Heart rate through the match" };
        QTest::newRow("one trigger window") << 0 << 1 << 1 << QStringList { "Trigger, every press overlaid" };
        QTest::newRow("two focus points") << 0 << 0 << 2 << QStringList { "Focus vs score" };
    }

    void eachFurtherChartNeedsItsData()
    {
        QFETCH(int, heartPoints);
        QFETCH(int, triggerWindows);
        QFETCH(int, focusPoints);
        QFETCH(QStringList, shown);
        VelorinAnalysisState state;
        for (int i = 0; i < heartPoints; ++i) {
            state.heartRateSamples.append({ kStart + i * 1000, 70.0 + i });
        }
        for (int i = 0; i < triggerWindows; ++i) {
            tarvex::biometrics::EmgShotWindow window;
            // With 750 values, 500 lie before the break and 250 from it on, which matches the
            // caption's 10 s and 5 s at 50 values a second.
            window.breakIndex = 500;
            window.envelope = QList<double>(750, 0.2);
            state.triggerWindows.append(window);
        }
        tarvex::biometrics::SessionFocusSummary focus;
        for (int i = 0; i < focusPoints; ++i) {
            focus.focusScorePoints.append({ 60.0 + i, 10.1 + i * 0.2, false });
        }
        state.sessionFocus = focus;
        // Without series there are no focus timelines, so the list holds only the chart under
        // test.
        const QList<ChartImage> charts = buildVelorinCharts(state, {});
        QCOMPARE(titles(charts), shown);
        if (focusPoints >= 2) {
            QCOMPARE(pictureSize(charts.first()), QSize(1400, 690));
        }
        if (triggerWindows == 1) {
            QVERIFY(charts.first().caption.startsWith(
                QStringLiteral("1 windows, 10 s before each shot to 5 s after.")));
        }
    }

    void aChartThatFailsIsLoggedAndLeftOut()
    {
        tarvex::test::LogCapture log;
        // What the painter throws is caught inside the call, which then returns nothing; the log
        // line carries the title, not the first argument.
        const std::optional<ChartImage> chart = renderChartImage(
            QStringLiteral("c"), [](QPainter&, QSizeF) { throw std::runtime_error("broken painter"); },
            QSizeF(760, 210), QStringLiteral("Broken"));
        QVERIFY(!chart);
        QVERIFY(log.contains(
            QStringLiteral("Velorin PDF: chart \"Broken\" could not be rendered: broken painter")));
    }

    void stillsAreCappedAtSixtyForTheTenMetreEvents_data()
    {
        QTest::addColumn<tarvex::training::EventType>("event");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("stills");
        // Sixty is the cap, so twenty of the 80 shots get no still; the 25 m event gets none at
        // all, even for three shots.
        QTest::newRow("80 air rifle shots") << tarvex::training::EventType::airRifle10m << 80 << 60;
        QTest::newRow("3 air pistol shots") << tarvex::training::EventType::airPistol10m << 3 << 3;
        QTest::newRow("25 m pistol") << tarvex::training::EventType::sportsPistol25m << 3 << 0;
    }

    void stillsAreCappedAtSixtyForTheTenMetreEvents()
    {
        QFETCH(tarvex::training::EventType, event);
        QFETCH(int, shots);
        QFETCH(int, stills);
        tarvex::biometrics::FilmData film;
        film.event = event;
        tarvex::training::Series series;
        for (int i = 0; i < shots; ++i) {
            tarvex::training::Shot shot;
            shot.score = 10;
            series.shots.append(shot);
        }
        film.series.append(series);
        const QList<QByteArray> made = renderShotStills(film);
        QCOMPARE(made.size(), stills);
        if (!made.isEmpty()) {
            QCOMPARE(QImage::fromData(made.first(), "PNG").size(), QSize(960, 540));
        }
        QVERIFY(renderShotStills(std::nullopt).isEmpty());
    }

    // A still that cannot be painted leaves the document without stills, and says why.
    void stillsThatFailAreLoggedAndLeaveNone()
    {
        tarvex::biometrics::FilmData film;
        film.event = tarvex::training::EventType::airRifle10m;
        tarvex::training::Series series;
        for (int i = 0; i < 5; ++i) {
            tarvex::training::Shot shot;
            shot.score = 10;
            series.shots.append(shot);
        }
        film.series.append(series);
        int painted = 0;
        tarvex::test::LogCapture log;
        const QList<QByteArray> made = renderShotStills(film,
            [&painted](QPainter&, const std::shared_ptr<const tarvex::biometrics::FilmData>&,
                const tarvex::biometrics::FrameSpec& frame, QSizeF) {
                // Counted before the throw, so the failing still is included.
                ++painted;
                if (frame.shot == 3) {
                    throw std::runtime_error("broken still");
                }
            });
        // Shots are numbered from 1 here: 1 and 2 are painted, 3 throws, and 4 and 5 are not
        // tried. The two stills already painted are dropped as well.
        QVERIFY(made.isEmpty());
        QCOMPARE(painted, 3);
        QVERIFY(log.contains(QStringLiteral("Velorin PDF: shot stills unavailable: broken still")));
    }
};

TARVEX_TEST_MAIN(tst_VelorinCharts)
#include "tst_velorin_charts.moc"
