/*
 * Loads the complete analysis of one invented rifle session and compares it, as JSON text, with a
 * stored file. GoldenFixture creates the player and session rows, builds the series in memory and
 * sends formula-based signals through BiometricsWriter, which must be flushed before anything is
 * read. loadAnalysis then fills a VelorinAnalysisState, and stateJson with its helpers turns that
 * into rounded text. Input comes from fixed constants and formulas, so repeated runs give the same
 * text; a change to a signal, a shot time or the rounding means the stored file has to be written
 * anew.
 */
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/velorin_analysis_load.h"
#include "biometrics/recording/biometrics_writer.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;

namespace
{

const qint64 kGoldenStart = 1766000000000;
const QString kGoldenRecording = QStringLiteral("ctrl_1766000000000");
// Has to equal the two series of five in GoldenFixture and the length of its list of decimals;
// record() loops over this count and would otherwise write windows for shots the series lack.
constexpr int kGoldenShots = 10;

// Shot 0 falls 20 s after the start and shot 9 at 20 + 9 * 50 = 470 s. The first 20 s leave room
// for the 10 s that each shot window reaches back.
qint64 goldenShotMs(int i)
{
    return kGoldenStart + 20000 + 50000 * qint64(i);
}

// Six decimals: enough to see a changed rule, few enough to keep the text stable.
Json number(double value)
{
    // For example 0.1234567 becomes 123456.7, rounds to 123457 and is returned as 0.123457.
    return std::round(value * 1e6) / 1e6;
}

// An absent value becomes null instead of dropping its key, so the text tells a table that was not
// made from one that is empty. convert runs only on a present value.
template <typename T, typename F> Json optionalOf(const std::optional<T>& value, F&& convert)
{
    return value ? convert(*value) : Json(nullptr);
}

Json optionalNumber(const std::optional<double>& value)
{
    return optionalOf(value, [](double v) { return number(v); });
}

template <typename T, typename F> Json listOf(const QList<T>& values, F&& convert)
{
    // Starting from an array makes an empty list print as [] and not as null.
    Json list = Json::array();
    for (const T& value : values) {
        list.push_back(convert(value));
    }
    return list;
}

template <typename K> Json mapOf(const QMap<K, double>& values)
{
    Json object = Json::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        object[QString::number(it.key()).toStdString()] = number(it.value());
    }
    return object;
}

Json numbers(const QList<double>& values)
{
    return listOf(values, [](double v) { return number(v); });
}

Json scoresJson(const ShotScores& scores)
{
    return Json::array({ number(scores.integerScore), number(scores.decimalScore) });
}

Json bucketsJson(const QList<MeasureBucket>& buckets)
{
    return listOf(buckets, [](const MeasureBucket& b) {
        return Json { { "label", b.label }, { "shotCount", b.shotCount }, { "meanScore", optionalNumber(b.meanScore) },
            { "meanDecimalScore", optionalNumber(b.meanDecimalScore) }, { "meanAlpha", optionalNumber(b.meanAlpha) },
            { "shotNumbers", listOf(b.shotNumbers, [](int n) { return Json(n); }) },
            { "lowShots", listOf(b.lowShots, [](const LowShot& s) { return Json { s.shotNumber, scoresJson(s.scores) }; }) },
            { "fewShots", b.fewShots } };
    });
}

Json cellJson(const MeasureCell& cell)
{
    // A state not handled here would fall out of the switch and print its text, so a new state
    // needs its own case to stay visible in the golden file.
    switch (cell.state) {
    case MeasureCell::State::notRun:
        return "not run";
    case MeasureCell::State::unreadable:
        return "unreadable";
    case MeasureCell::State::text:
        break;
    }
    return cell.text;
}

Json insightsJson(const QList<BiometricInsight>& insights)
{
    return listOf(insights, [](const BiometricInsight& i) {
        // kind is written as its number, so reordering that enum changes the golden file even when
        // all wording stays the same.
        return Json { { "icon", i.icon }, { "title", i.title }, { "text", i.text }, { "kind", int(i.kind) },
            { "confidence", number(i.confidence) } };
    });
}

Json heartSummaryJson(const HeartRateSummary& s)
{
    return Json { { "beatCount", s.beatCount }, { "meanBpm", number(s.meanBpm) }, { "minBpm", number(s.minBpm) },
        { "maxBpm", number(s.maxBpm) }, { "rmssdMs", number(s.rmssdMs) }, { "sdnnMs", number(s.sdnnMs) },
        { "hrvReady", s.hrvReady } };
}

Json curvesJson(const QList<CurveAroundShot>& curves)
{
    // Shows the length and the value at the shot instead of the whole curve. An empty curve gives
    // null; QList::value returns a default value, not a crash, when breakIndex is outside the
    // list.
    return listOf(curves, [](const CurveAroundShot& c) {
        return Json { { "breakIndex", c.breakIndex }, { "count", c.values.size() },
            { "atBreak", c.values.isEmpty() ? Json(nullptr) : number(c.values.value(c.breakIndex)) } };
    });
}

Json filmJson(const FilmData& film)
{
    // Windows appear by shot number only; their curves are not compared here.
    Json windows = Json::object();
    windows["focus"] = listOf(film.focusWindows.keys(), [](int k) { return Json(k); });
    windows["heart"] = listOf(film.heartWindows.keys(), [](int k) { return Json(k); });
    windows["trigger"] = listOf(film.triggerWindows.keys(), [](int k) { return Json(k); });
    return Json { { "shooterName", film.shooterName }, { "caption", optionalOf(film.caption, [](const QString& c) { return Json(c); }) },
        { "series", film.series.size() }, { "shots", film.shots().size() }, { "totalScore", film.totalScore },
        { "totalDecimalScore", number(film.totalDecimalScore) }, { "showDecimal", film.showDecimal },
        { "event", int(film.event) }, { "faceRadius", number(film.faceRadius) },
        { "heartRateAtShot", mapOf(film.heartRateAtShot) }, { "meanHeartRate", optionalNumber(film.meanHeartRate) },
        { "logo", film.logo ? Json { film.logo->width(), film.logo->height() } : Json(nullptr) },
        { "zoom", number(film.zoom) }, { "windows", windows } };
}

// Every field of the state in a fixed order; long row lists appear by count and a few telling values.
Json stateJson(const VelorinAnalysisState& s)
{
    Json j = Json::object();
    j["error"] = optionalOf(s.error, [](const QString& e) { return Json(e); });
    // Only the number of rows is kept, so a changed row value shows up through the figures derived
    // from it, not here.
    j["focusRows"] = s.focusRows.size();
    j["focusAtShot"] = mapOf(s.focusAtShot);
    j["beatIntervals"] = s.beatIntervals.size();
    j["sessionMeanHeartRate"] = optionalNumber(s.sessionMeanHeartRate);
    j["heartRatePoints"] = s.heartRatePoints.size();
    j["emgEnvelope"] = s.emgEnvelope.size();
    j["historySessionCount"] = s.historySessionCount;
    Json bySeries = Json::object();
    QStringList seriesIds = s.focusBySeries.keys();
    // Sorted so that the text does not depend on the order in which the container returns its
    // keys.
    seriesIds.sort();
    for (const QString& id : seriesIds) {
        bySeries[id.toStdString()] = s.focusBySeries.value(id).size();
    }
    j["focusBySeries"] = bySeries;
    j["sessionFocus"] = optionalOf(s.sessionFocus, [](const SessionFocusSummary& f) {
        return Json { { "meanFocusAtShots", number(f.meanFocusAtShots) }, { "sessionFocus", number(f.sessionFocus) },
            { "focusStability", number(f.focusStability) }, { "highFocusSeconds", f.highFocusSeconds },
            { "bestFocusShot", f.bestFocusShot }, { "worstFocusShot", f.worstFocusShot },
            { "highFocusAvgScore", optionalNumber(f.highFocusAvgScore) },
            { "lowFocusAvgScore", optionalNumber(f.lowFocusAvgScore) },
            { "focusScorePoints", listOf(f.focusScorePoints, [](const FocusScorePoint& p) {
                 return Json { number(p.focus), number(p.decimalScore), p.isInnerTen };
             }) },
            { "correlation", optionalOf(f.correlation, [](const CorrelationResult& c) {
                 return Json { { "r", number(c.r) }, { "slope", number(c.slope) }, { "intercept", number(c.intercept) },
                     { "label", c.label } };
             }) },
            { "focusInsights", insightsJson(f.focusInsights) } };
    });
    j["hasBlinkEvents"] = s.hasBlinkEvents;
    // Relative to the start, which keeps the numbers readable: the first blink is 17600, from
    // 20000 - 2400.
    j["blinkTimes"] = listOf(s.blinkTimes, [](qint64 t) { return Json(t - kGoldenStart); });
    j["blinkCount"] = s.blinkCount;
    j["hrvStats"] = heartSummaryJson(s.hrvStats);
    j["heartRateSamples"] = s.heartRateSamples.size();
    j["heartInsights"] = insightsJson(s.heartInsights);
    j["scoreDisplay"] = Json { { "usesDecimalScores", s.scoreDisplay.usesDecimalScores }, { "isPistol", s.scoreDisplay.isPistol } };
    j["shots"] = listOf(s.shots, [](const AnalysisShot& shot) {
        return Json { shot.shotNumber, shot.timeMs - kGoldenStart, number(shot.score), scoresJson(shot.scores) };
    });
    j["focusConsistencyTable"] = optionalOf(s.focusConsistencyTable, [](const FocusDeviationAnalysis& t) {
        return Json { { "medianFocus", optionalNumber(t.medianFocus) }, { "shotCount", t.shotCount },
            { "analysedCount", t.analysedCount }, { "buckets", bucketsJson(t.buckets) },
            { "deviationByShot", mapOf(t.deviationByShot) } };
    });
    j["recoveryTable"] = optionalOf(s.recoveryTable, [](const RecoveryAnalysis& t) {
        return Json { { "shotCount", t.shotCount }, { "analysedCount", t.analysedCount },
            { "breaksSkipped", t.breaksSkipped }, { "buckets", bucketsJson(t.buckets) },
            { "restSecondsByShot", mapOf(t.restSecondsByShot) }, { "restAlphaByShot", mapOf(t.restAlphaByShot) } };
    });
    j["heartRateElevationTable"] = optionalOf(s.heartRateElevationTable, [](const HeartElevationAnalysis& t) {
        return Json { { "shotCount", t.shotCount }, { "analysedCount", t.analysedCount },
            { "baselineBpm", optionalNumber(t.baselineBpm) }, { "buckets", bucketsJson(t.buckets) },
            { "elevationByShot", mapOf(t.elevationByShot) } };
    });
    j["releaseVsHeartbeatTable"] = optionalOf(s.releaseVsHeartbeatTable, [](const HeartbeatTimingAnalysis& t) {
        const auto ints = [](const QList<int>& l) { return listOf(l, [](int n) { return Json(n); }); };
        return Json { { "shotCount", t.shotCount }, { "duringBeatShots", ints(t.duringBeatShots) },
            { "betweenBeatsShots", ints(t.betweenBeatsShots) }, { "unclassifiedShots", ints(t.unclassifiedShots) },
            { "meanScoreDuring", optionalNumber(t.meanScoreDuring) },
            { "meanScoreBetween", optionalNumber(t.meanScoreBetween) },
            { "meanDecimalDuring", optionalNumber(t.meanDecimalDuring) },
            { "meanDecimalBetween", optionalNumber(t.meanDecimalBetween) },
            { "msSinceBeatByShot", mapOf(t.msSinceBeatByShot) } };
    });
    j["blinkTimingTable"] = optionalOf(s.blinkTimingTable, [](const BlinkTimingAnalysis& t) {
        return Json { { "shotCount", t.shotCount }, { "analysedCount", t.analysedCount },
            { "lowQuartileScore", optionalNumber(t.lowQuartileScore) }, { "fromBlinkLog", t.fromBlinkLog },
            { "buckets", bucketsJson(t.buckets) }, { "gapByShot", mapOf(t.gapByShot) } };
    });
    j["everyShotRows"] = optionalOf(s.everyShotRows, [](const ShotMeasureTable& rows) {
        return listOf(rows, [](const ShotMeasureRow& r) {
            return Json { { "shot", r.shotNumber }, { "scores", scoresJson(r.scores) }, { "blink", cellJson(r.blink) },
                { "rest", cellJson(r.rest) }, { "restAlpha", cellJson(r.restAlpha) },
                { "focusDeviation", cellJson(r.focusDeviation) }, { "heartElevation", cellJson(r.heartElevation) },
                { "msSinceBeat", cellJson(r.msSinceBeat) } };
        });
    });
    j["releasePatterns"] = optionalOf(s.releasePatterns, [](const ReleasePatterns& p) {
        // focusSummary goes in as it is, without number(), so its digits are not cut to six
        // decimals.
        return Json { { "focusSummary", p.focusSummary ? *p.focusSummary : Json(nullptr) },
            { "heartStatistics", optionalOf(p.heartStatistics, heartSummaryJson) },
            { "triggerSummary", optionalOf(p.triggerSummary, [](const TriggerSummary& t) {
                 return Json { { "count", t.count }, { "meanSmoothness", number(t.meanSmoothness) },
                     { "meanTimeToPeakMs", optionalNumber(t.meanTimeToPeakMs) }, { "consistency", number(t.consistency) },
                     { "consistencyKnown", t.consistencyKnown } };
             }) },
            { "insights", listOf(p.insights, [](const ShotReleaseInsight& i) {
                 return Json { { "factor", int(i.factor) }, { "significant", i.significant },
                     { "betterMean", number(i.betterMean) }, { "otherMean", number(i.otherMean) },
                     { "contrast", i.contrast }, { "text", i.text } };
             }) } };
    });
    j["triggerWindows"] = listOf(s.triggerWindows, [](const EmgShotWindow& w) {
        // Sampling rate, index of the break and number of samples; record() writes 750 samples per
        // window with the break at 500.
        return Json { number(w.fs), w.breakIndex, w.envelope.size() };
    });
    j["filmData"] = optionalOf(s.filmData, filmJson);
    // Just the count and the last frame are compared. 0 stands for a frame without a shot, since
    // shots are numbered from 1.
    j["filmFrames"] = Json { { "count", s.filmFrames.size() },
        { "last", s.filmFrames.isEmpty() ? Json(nullptr)
                                          : Json { s.filmFrames.last().shot.value_or(0), number(s.filmFrames.last().t),
                                                number(s.filmFrames.last().reveal), s.filmFrames.last().onTarget } } };
    j["focusGhosts"] = curvesJson(s.focusGhosts);
    j["heartGhosts"] = curvesJson(s.heartGhosts);
    return j;
}

Json goldenFocusAt(qint64 t)
{
    // Two sine waves around 62 with swings of 18 and 6 keep focus between 38 and 86. The
    // continuous stream and the windows around shots both call this, so they agree at any shared
    // moment.
    const double seconds = double(t - kGoldenStart) / 1000;
    return number(62 + 18 * std::sin(seconds / 37) + 6 * std::sin(seconds / 3));
}

// A 10 m air rifle session of two series of five, shot 50 s apart, recorded with the headband and
// written through the band's own writer as a flush of the recording would.
struct GoldenFixture {
    GoldenFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = *run(helper->database())->value;
        const QString start = QDateTime::fromMSecsSinceEpoch(kGoldenStart).toUTC().toString(Qt::ISODateWithMs);
        // Ten seconds after the last shot, at 480 s, which is past the final focus sample at 478
        // s, so the session covers the whole recording.
        const QString last = QDateTime::fromMSecsSinceEpoch(goldenShotMs(kGoldenShots - 1) + 10000).toUTC().toString(Qt::ISODateWithMs);
        db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana Quill', 'x', 'x', '')"));
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                   "createdAt, updatedAt, totalScore, decimalTotalScore, eventType) "
                                   "VALUES ('s1', 'p1', 'match', 'complete', ?, 'match', ?, 'x', 'x', 99, 102.3, 'airRifle10m')"),
            { Json(start), Json(last) });
        const QList<double> decimals { 10.4, 9.8, 10.7, 10.1, 9.3, 10.9, 8.7, 10.2, 9.9, 10.5 };
        for (int s = 0; s < 2; ++s) {
            training::Series one;
            one.id = QStringLiteral("ser_%1").arg(s + 1);
            one.sessionId = QStringLiteral("s1");
            one.index = s;
            for (int k = 0; k < 5; ++k) {
                const int i = s * 5 + k;
                training::Shot shot;
                shot.timestamp = QDateTime::fromMSecsSinceEpoch(goldenShotMs(i));
                shot.decimalScore = decimals[i];
                // The cast cuts off the tenths, so 9.8 scores 9 and 10.9 scores 10.
                shot.score = int(decimals[i]);
                // The distance from the centre grows as the score falls: 0.4 * (11 - 8.7) = 0.92
                // for the worst shot and 0.04 for the 10.9. The angle turns 1.3 radians per shot
                // to spread them around.
                shot.x = 0.4 * std::cos(1.3 * i) * (11 - decimals[i]);
                shot.y = 0.4 * std::sin(1.3 * i) * (11 - decimals[i]);
                one.shots.append(shot);
                one.totalScore += shot.score;
                one.decimalTotalScore += shot.decimalScore;
            }
            series.append(one);
        }
        record();
    }

    void record()
    {
        BiometricsWriter writer(helper.get(), [] { return kGoldenRecording; });
        // Names p1 as the player on lane 1; the stream below carries only the lane number.
        writer.addBiometricSample(1, QStringLiteral("p1"), kGoldenStart, 70, 5, 0, 72, 0.9, 10, 0.9, 80);
        const qint64 end = goldenShotMs(kGoldenShots - 1) + 8000;
        Json stream { { "type", "lane_biometric_stream" }, { "lane", 1 } };
        Json focus = Json::array();
        Json blinks = Json::array();
        for (qint64 t = kGoldenStart; t <= end; t += 100) {
            bool blink = false;
            // The equality can hit because every blink moment lies on the 100 ms grid: shot 0
            // gives 17600, shot 9 gives 470000 - 600 = 469400.
            for (int i = 0; i < kGoldenShots; ++i) {
                // The blink comes later before each shot: 2.4 s before the first, 0.6 s before the last.
                blink = blink || t == goldenShotMs(i) - 2400 + 200 * i;
            }
            const double seconds = double(t - kGoldenStart) / 1000;
            // A blink is recorded twice, as a flag on its focus row and as an entry in the
            // separate list, so both ways of finding blinks see the same moments.
            focus.push_back({ { "ts", t }, { "focus", goldenFocusAt(t) },
                { "distraction", 10 }, { "blink_detected", blink ? 1 : 0 }, { "delta", 1 }, { "theta", 2 },
                { "alpha", number(30 + 10 * std::cos(seconds / 11)) }, { "beta", 4 }, { "gamma", 5 } });
            if (blink) {
                blinks.push_back(t);
            }
        }
        Json beats = Json::array();
        Json ecg = Json::array();
        Json emg = Json::array();
        int beat = 0;
        // t advances inside the body, before the row is written, so the first beat falls at 820 ms
        // and the last one lands just past end.
        for (qint64 t = kGoldenStart; t <= end; ++beat) {
            // A beat a little faster while each shot is aimed, slower between.
            const double rr = 820 + 60 * std::sin(beat / 9.0) + (beat % 3) * 8;
            // The timestamp drops the fraction of the interval and rr_ms keeps it: for beat 1, rr
            // is about 834.65, so t moves 834.
            t += qint64(rr);
            beats.push_back({ { "ts", t }, { "sample_time", t }, { "rr_samples", number(rr / 5) }, { "rr_ms", number(rr) } });
        }
        // Once a second, 479 rows each; the rates stay between 68 and 76 bpm and the envelope
        // between 5 and 15.
        for (qint64 t = kGoldenStart; t <= end; t += 1000) {
            ecg.push_back({ { "ts", t }, { "bpm", number(72 + 4 * std::sin(double(t - kGoldenStart) / 41000)) }, { "quality", 0.9 } });
            emg.push_back({ { "ts", t }, { "envelope", number(10 + 5 * std::sin(double(t - kGoldenStart) / 7000)) }, { "quality", 0.8 } });
        }
        stream["focus_rows"] = focus;
        stream["blink_events"] = blinks;
        stream["rpeak_rows"] = beats;
        stream["ecg_rows"] = ecg;
        stream["emg_rows"] = emg;
        writer.ingestBiometricStream(stream);
        for (int i = 0; i < kGoldenShots; ++i) {
            Json envelope = Json::array();
            Json samples = Json::array();
            // 750 samples at 50 per second are 15 s, with the shot at index 500: 10 s before and 5
            // s after.
            for (int k = 0; k < 750; ++k) {
                // A bump of 20 over a base of 5, peaking 2 * i samples after the break: for shot 9
                // that is 18 samples, or 360 ms, so the peak moves later with each shot.
                envelope.push_back(number(5 + 20 * std::exp(-std::pow((k - 500 - 2 * i) / 30.0, 2))));
                // A spike of 1 every 41 samples, 0.82 s apart, plays the heartbeat; between spikes
                // the signal stays within 0.05 of zero.
                samples.push_back(k % 41 == 0 ? Json(1.0) : number(0.05 * std::sin(k / 5.0)));
            }
            Json curve = Json::array();
            // 151 points at 10 per second cover the same 15 s, and k = 100 is the shot itself.
            for (int k = 0; k <= 150; ++k) {
                curve.push_back(goldenFocusAt(goldenShotMs(i) + 100 * (k - 100)));
            }
            // The relative times are in seconds. The blink here is the one from the stream: -2.4
            // for shot 0 and -2.4 + 0.2 * 9 = -0.6 for shot 9. Smoothness rises from 0.50 to 0.86
            // and on_beat alternates, so neighbouring shots are never identical. The callback
            // assigns the lane to p1.
            writer.addShotWindow({ { "type", "lane_biometric_window" }, { "lane", 1 }, { "shot_ts", goldenShotMs(i) },
                                     { "focus",
                                         { { "fs", 10 }, { "break_index", 100 }, { "curve", curve },
                                             { "blinks_rel", Json::array({ number(-2.4 + 0.2 * i) }) } } },
                                     { "emg",
                                         { { "fs", 50 }, { "break_index", 500 }, { "envelope", envelope },
                                             { "smoothness", number(0.5 + 0.04 * i) }, { "time_to_peak_ms", 100 + 10 * i } } },
                                     { "ecg",
                                         { { "fs", 50 }, { "break_index", 500 }, { "samples", samples },
                                             { "beats_rel", Json::array({ -1.6, -0.78, 0.04 * i, 0.86 }) },
                                             { "cardiac_phase", number(0.1 * i) }, { "on_beat", i % 2 == 0 } } } },
                [](int) { return std::optional<QString>(QStringLiteral("p1")); });
        }
        // The writer holds rows until a flush, and the load reads from the database, so the test
        // is only meaningful once nothing is pending.
        QVERIFY(run(writer.flushBiometricBuffers())->done);
        QVERIFY(!writer.hasPendingRows());
    }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    // Lives in memory only: the fixture inserts no series or shot rows, and the test hands this
    // list to loadAnalysis.
    QList<training::Series> series;
};

} // namespace

class TestVelorinAnalysisGolden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The whole state of one load against the committed expectation; TARVEX_WRITE_GOLDEN rewrites it.
    void theLoadOfARifleSessionMatchesTheGolden()
    {
        GoldenFixture f;
        players::Player player;
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Ana Quill");
        player.eventType = training::EventType::airRifle10m;
        auto state = std::make_shared<VelorinAnalysisState>();
        const auto done = run(loadAnalysis({ kGoldenRecording, QStringLiteral("s1"), f.series, player, f.helper.get(),
                                               std::make_shared<BiometricDataReader>(f.helper.get(), player.id) },
            state, [] { return true; }));
        QVERIFY(done->done);
        // The newline ends the file properly and yields one empty last piece on both sides of the
        // split below.
        const QString text = jsonText(stateJson(*state), 2) + QLatin1Char('\n');
        QFile file(tarvex::test::testDataPath(QStringLiteral("velorin_analysis_golden.json")));
        // In this mode the text is written and the test returns without comparing anything.
        if (qEnvironmentVariableIsSet("TARVEX_WRITE_GOLDEN")) {
            QDir().mkpath(QFileInfo(file).path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = text.split(QLatin1Char('\n'));
        // Stops at the shorter text to stay in range and names the first line that differs.
        // Comparing the sizes comes afterwards, because a differing line says more than a length,
        // and it catches one text that is just the start of the other.
        for (qsizetype line = 0; line < qMin(expected.size(), actual.size()); ++line) {
            QVERIFY2(actual[line] == expected[line],
                qPrintable(QStringLiteral("line %1: %2 instead of %3").arg(line + 1).arg(actual[line], expected[line])));
        }
        QCOMPARE(actual.size(), expected.size());
    }
};

TARVEX_TEST_MAIN(TestVelorinAnalysisGolden)
#include "tst_velorin_analysis_golden.moc"
