// The controller's recording of the lane tablets' headbands: one flush of 2 s of data from 80 lanes
// (live samples every 500 ms, 10 focus and 10 EMG rows a second, beats, heart-rate rows, one shot
// window per lane), and the handling of one lane_biometric_stream message (parse, hub, recorder).
// Beside each, in the same run, the bare reference: raw SQLite batch inserts of the same rows with
// statements compiled once.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "range/display_link/lane_biometric_recorder_bridge.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarvex;

namespace
{

// Every loop numbers lanes from 1 to this value, on the controller's side and in the reference, so
// both handle the same load. One lane's stream message holds 20 focus, 20 EMG, 3 beat, 3
// heart-rate and 1 blink entries, 47 in all; with 4 live samples that is 51 a lane, or 4080
// inserts for one bare flush of 80 lanes.
constexpr int kLanes = 80;
// Base of the synthetic clock in milliseconds. Each benchmark counts on from here in steps of
// 2000, so runs are repeatable and do not depend on the wall clock.
constexpr qint64 kT0 = 1766000000000;

// Builds one lane's 2 s message without any randomness: the same lane and start give the same
// rows, which is what lets the controller and the reference be fed alike.
Json streamFor(int lane, qint64 from)
{
    Json focus = Json::array();
    Json emg = Json::array();
    for (int i = 0; i < 20; ++i) {
        // 20 rows 100 ms apart cover from to from + 1900, so the next message, starting at from +
        // 2000, continues the series without sharing a timestamp.
        const qint64 ts = from + i * 100;
        // The lane shifts the focus curve: row 0 of lane 3 is 53, and row 27 - lane wraps nowhere,
        // since the remainder stays in 0 to 29 and the value in 50 to 79. The flag on row 7 falls
        // at from + 700, the same instant as the single entry in blink_events below; move both
        // together.
        focus.push_back(Json { { "ts", ts }, { "focus", 50.0 + (i + lane) % 30 }, { "distraction", 20.0 }, { "blink_detected", i == 7 ? 1 : 0 },
            { "delta", 1.0 }, { "theta", 2.0 }, { "alpha", 3.0 }, { "beta", 4.0 }, { "gamma", 5.0 } });
        emg.push_back(Json { { "ts", ts }, { "envelope", 10.0 + i }, { "quality", 0.8 } });
    }
    Json beats = Json::array();
    Json bpm = Json::array();
    for (int i = 0; i < 3; ++i) {
        // Beats at 0, 800 and 1600 ms stay inside the 2 s. The fields agree with each other: 400
        // samples in 800 ms is 500 samples a second.
        beats.push_back(Json { { "ts", from + i * 800 }, { "sample_time", 1000 + i * 400 }, { "rr_samples", 400.0 }, { "rr_ms", 800.0 } });
        bpm.push_back(Json { { "ts", from + i * 800 }, { "bpm", 75.0 }, { "quality", 0.9 } });
    }
    return Json { { "type", "lane_biometric_stream" }, { "lane", lane }, { "tablet_id", "t" }, { "focus_rows", focus },
        { "blink_events", { from + 700 } }, { "rpeak_rows", beats }, { "ecg_rows", bpm }, { "emg_rows", emg } };
}

Json liveFor(int lane, qint64 at)
{
    // These readings are repeated as literals in the biometric_samples statement of bareInsert
    // (60, 20, 3, 72, 0.9, 12, 0.8, 80). A value changed here has to be changed there too, or the
    // two sides store different rows.
    return Json { { "type", "lane_biometrics" }, { "lane", lane }, { "tablet_id", "t" }, { "sent_at", at }, { "focus", 60.0 },
        { "distraction", 20.0 }, { "blinks", 3 }, { "battery", 80 }, { "ecg_on", true }, { "bpm", 72.0 }, { "ecg_q", 0.9 },
        { "hrv_ready", true }, { "emg_on", true }, { "emg_env", 12.0 }, { "emg_q", 0.8 } };
}

// The three parts span the same stretch around the shot: 150 focus points at 10 a second and 750
// ECG or EMG points at 50 a second are both 15 s, and break indexes 100 and 500 both lie 10 s in.
// Changing a length or rate means changing its break index as well.
Json windowFor(int lane, qint64 shotTs)
{
    Json curve = Json::array();
    Json samples = Json::array();
    for (int i = 0; i < 150; ++i) {
        curve.push_back(50.0 + i % 20);
    }
    for (int i = 0; i < 750; ++i) {
        samples.push_back(0.001 * i);
    }
    return Json { { "type", "lane_biometric_window" }, { "lane", lane }, { "tablet_id", "t" }, { "shot_ts", shotTs },
        { "focus", { { "fs", 10 }, { "break_index", 100 }, { "curve", curve }, { "blinks_rel", { -1.25 } } } },
        { "ecg", { { "fs", 50 }, { "break_index", 500 }, { "samples", samples }, { "beats_rel", { -0.8, 0.2 } } } },
        { "emg", { { "fs", 50 }, { "break_index", 500 }, { "envelope", samples } } } };
}

// The controller's side of the comparison, on a database file in a home of its own. Members are
// built in the order written and destroyed in reverse, so the bridge, which is given the helper
// and the hub, must stay declared after both.
struct Recording {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    // Blocks until the database task has finished, so opening the file happens during setup and
    // not in a timed loop.
    storage::Database* db = QCoro::waitFor(helper.database());
    range::LaneBiometricsHub hub;
    // Lane 7 maps to player "p7" and the session is "ctrl_1", the same names bareInsert writes.
    range::LaneBiometricRecorderBridge bridge { &helper, hub, [](int lane) { return std::optional<QString>(QStringLiteral("p%1").arg(lane)); },
        [] { return QStringLiteral("ctrl_1"); }, 3600000 };
    Recording() { bridge.startRecorderBridge(); }
    // The bridge is stopped while the hub is still usable; only then is the hub disposed.
    ~Recording() { bridge.stopRecorderBridge(); hub.dispose(); }

    // Hands the hub 2 s of traffic for every lane: live samples at 0, 500, 1000 and 1500 ms, one
    // stream message, and one window for a shot at 1000 ms. Over 80 lanes that is 320 live, 80
    // stream and 80 window messages. Callers advance from by 2000 between calls.
    void feedTwoSeconds(qint64 from)
    {
        for (int lane = 1; lane <= kLanes; ++lane) {
            for (int k = 0; k < 4; ++k) {
                hub.onLaneBiometrics(liveFor(lane, from + k * 500));
            }
            hub.onLaneBiometricStream(streamFor(lane, from));
            hub.onLaneBiometricWindow(windowFor(lane, from + 1000));
        }
    }
};

// The same rows as the writer stores, inserted by hand in one transaction per table.
void bareInsert(bench::BareConnection& bare, const std::vector<Json>& streams, int lanes, qint64 from)
{
    static const char* focusSql = "INSERT OR REPLACE INTO focus_samples (session_id, series_id, timestamp, focus, distraction, "
                                  "blink_detected, delta, theta, alpha, beta, gamma) VALUES ('ctrl_1', NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* focus = bare.prepare(focusSql);
    sqlite3_stmt* emg = bare.prepare("INSERT OR REPLACE INTO emg_samples (session_id, series_id, timestamp, envelope, quality) VALUES ('ctrl_1', NULL, ?, ?, ?)");
    sqlite3_stmt* rr = bare.prepare("INSERT OR REPLACE INTO rpeaks (session_id, series_id, timestamp, sample_time, rr_samples, rr_ms) VALUES ('ctrl_1', NULL, ?, ?, ?, ?)");
    sqlite3_stmt* ecg = bare.prepare("INSERT OR REPLACE INTO ecg_samples (session_id, series_id, timestamp, bpm, quality) VALUES ('ctrl_1', NULL, ?, ?, ?)");
    sqlite3_stmt* blink = bare.prepare("INSERT OR REPLACE INTO blink_events (session_id, series_id, timestamp) VALUES ('ctrl_1', NULL, ?)");
    sqlite3_stmt* sample = bare.prepare("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink, bpm, ecgQuality, "
                                        "emgEnvelope, emgQuality, battery) VALUES ('ctrl_1', ?, ?, ?, 60, 20, 3, 72, 0.9, 12, 0.8, 80)");
    // Reset makes the statement ready to run again but keeps its bound values, so each row has to
    // bind every parameter that differs from the row before.
    auto run = [](sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    };
    bare.exec("BEGIN");
    // With lanes at 0 this loop inserts nothing and the transaction is empty; the single-message
    // benchmark uses that to write only the stream's rows.
    for (int lane = 1; lane <= lanes; ++lane) {
        const std::string player = "p" + std::to_string(lane);
        for (int k = 0; k < 4; ++k) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the name, so the binding does not
            // depend on the lifetime of the string.
            sqlite3_bind_text(sample, 1, player.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(sample, 2, lane);
            sqlite3_bind_int64(sample, 3, from + k * 500);
            run(sample);
        }
    }
    bare.exec("COMMIT");
    // Five transactions, one a table, each walking all the messages for its own rows. The
    // statement pointer selects the branch, and the last else takes whatever is not named before
    // it, so a further table needs a branch of its own.
    for (sqlite3_stmt* statement : { focus, emg, rr, ecg, blink }) {
        bare.exec("BEGIN");
        for (const Json& message : streams) {
            if (statement == focus) {
                // Lookup by key on a const Json does not create a missing key, so every message
                // passed in must carry all five row arrays, as those from streamFor do.
                for (const Json& row : message["focus_rows"]) {
                    sqlite3_bind_int64(focus, 1, row["ts"].get<qint64>());
                    // SQLite counts parameters from 1, and the timestamp took the first. The
                    // counter then gives focus 2, distraction 3, the blink flag 4 and the five
                    // bands 5 to 9, so the key order here must match the column order in focusSql.
                    int column = 2;
                    for (const char* key : { "focus", "distraction" }) {
                        sqlite3_bind_double(focus, column++, row[key].get<double>());
                    }
                    sqlite3_bind_int(focus, column++, row["blink_detected"].get<int>());
                    for (const char* key : { "delta", "theta", "alpha", "beta", "gamma" }) {
                        sqlite3_bind_double(focus, column++, row[key].get<double>());
                    }
                    run(focus);
                }
            } else if (statement == emg) {
                for (const Json& row : message["emg_rows"]) {
                    sqlite3_bind_int64(emg, 1, row["ts"].get<qint64>());
                    sqlite3_bind_double(emg, 2, row["envelope"].get<double>());
                    sqlite3_bind_double(emg, 3, row["quality"].get<double>());
                    run(emg);
                }
            } else if (statement == rr) {
                for (const Json& row : message["rpeak_rows"]) {
                    sqlite3_bind_int64(rr, 1, row["ts"].get<qint64>());
                    sqlite3_bind_int64(rr, 2, row["sample_time"].get<qint64>());
                    sqlite3_bind_double(rr, 3, row["rr_samples"].get<double>());
                    sqlite3_bind_double(rr, 4, row["rr_ms"].get<double>());
                    run(rr);
                }
            } else if (statement == ecg) {
                for (const Json& row : message["ecg_rows"]) {
                    sqlite3_bind_int64(ecg, 1, row["ts"].get<qint64>());
                    sqlite3_bind_double(ecg, 2, row["bpm"].get<double>());
                    sqlite3_bind_double(ecg, 3, row["quality"].get<double>());
                    run(ecg);
                }
            } else {
                for (const Json& ts : message["blink_events"]) {
                    sqlite3_bind_int64(blink, 1, ts.get<qint64>());
                    run(blink);
                }
            }
        }
        bare.exec("COMMIT");
    }
}

void BM_ControllerFlush80Lanes(benchmark::State& state)
{
    Recording recording;
    qint64 from = kT0;
    for (auto _ : state) {
        state.PauseTiming();
        // Feeding the hub happens with the clock paused, so the time covers the flush and the
        // event loop's turn, not the building and handling of messages. The recording lives across
        // iterations, so the tables keep growing as the run goes on.
        recording.feedTwoSeconds(from);
        from += 2000;
        state.ResumeTiming();
        recording.bridge.writer().flushInto(*recording.db);
        // The loop's turn after the flush, on which the application's connection copies its log back
        // (the reference's copies inside its commit at the same frames).
        QCoreApplication::processEvents();
    }
}

void BM_BareFlush80Lanes(benchmark::State& state)
{
    test::TestHome home;
    storage::DatabaseHelper helper(storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
    // bareInsert creates no tables, so the helper opens the file first and the bare connection
    // then joins the same database.
    QCoro::waitFor(helper.database());
    bench::BareConnection bare(home.filePath(QStringLiteral("tarvex.db")));
    qint64 from = kT0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Json> streams;
        for (int lane = 1; lane <= kLanes; ++lane) {
            // The messages are built while the clock is paused and passed as Json values, so no
            // parsing is counted here, in contrast to the single-message pair.
            streams.push_back(streamFor(lane, from));
        }
        state.ResumeTiming();
        bareInsert(bare, streams, kLanes, from);
        QCoreApplication::processEvents();
        from += 2000;
    }
}

void BM_ControllerStreamMessage(benchmark::State& state)
{
    Recording recording;
    qint64 from = kT0;
    for (auto _ : state) {
        state.PauseTiming();
        // Serialising is the sender's work and stays outside the time; parsing the text back is
        // timed, on this side and in the reference.
        const std::string text = streamFor(3, from).dump();
        from += 2000;
        state.ResumeTiming();
        // What the link does with one frame: parse, hub, recorder, and the rows' write at the next flush.
        recording.hub.onLaneBiometricStream(parseJson(QByteArray::fromStdString(text)));
        recording.bridge.writer().flushInto(*recording.db);
        QCoreApplication::processEvents();
    }
}

void BM_BareStreamMessage(benchmark::State& state)
{
    test::TestHome home;
    storage::DatabaseHelper helper(storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
    QCoro::waitFor(helper.database());
    bench::BareConnection bare(home.filePath(QStringLiteral("tarvex.db")));
    qint64 from = kT0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = streamFor(3, from).dump();
        state.ResumeTiming();
        // A list of one parsed message and no lanes: 47 inserts, without live samples.
        bareInsert(bare, { Json::parse(text) }, 0, from);
        QCoreApplication::processEvents();
        from += 2000;
    }
}

// Benchmarks run in the order registered, so each reference directly follows the benchmark it is
// compared with. Keep the pairs adjacent and their units and minimum times equal.
BENCHMARK(BM_ControllerFlush80Lanes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareFlush80Lanes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ControllerStreamMessage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareStreamMessage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // The core application type is enough because nothing here paints; waitFor and processEvents
    // need an event loop, not a GUI.
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
