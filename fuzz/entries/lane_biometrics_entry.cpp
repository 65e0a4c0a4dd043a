/*
 * Exercises lane biometrics from two ends, chosen by the input's first byte: live messages that
 * pass through the hub and recorder into a database, and a stored window row that is rebuilt into
 * focus, R-peak and EMG rows. The live path compares the number of windows the recorder queued
 * with the number of rows the flush added. Its database is shared by all inputs of the process, so
 * row counts are compared as differences and not as totals.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "biometrics/data/biometric_data_reader.h"
#include "range/display_link/lane_biometric_recorder_bridge.h"
#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <exception>
#include <memory>

namespace tarvex::fuzz
{

namespace
{

// One database for the whole run; every input's rows are flushed into it.
struct BiometricFuzzStore {
    // Declared before helper because the constructor builds the database path from it, and members
    // are initialised in declaration order. Destruction runs in reverse, so helper goes before the
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<storage::DatabaseHelper> helper;
    // Borrowed from helper and not deleted here.
    storage::Database* db = nullptr;

    BiometricFuzzStore()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = QCoro::waitFor(helper->database());
    }

    qint64 count(const char* table)
    {
        // The table name is joined straight into the SQL, so callers pass a fixed name and not
        // input text.
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).get<qint64>();
    }
};

BiometricFuzzStore& biometricFuzzStore()
{
    // Built on the first call and kept until the process ends.
    static BiometricFuzzStore store;
    return store;
}

// Each line is one message from lane 3's tablet, through the hub, the recorder and one flush.
void controllerMessages(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    BiometricFuzzStore& store = biometricFuzzStore();
    range::LaneBiometricsHub hub;
    // Only lane 3 has a player, "p3"; another lane resolves to none.
    range::LaneBiometricRecorderBridge bridge(store.helper.get(), hub,
        [](int lane) { return lane == 3 ? std::optional<QString>(QStringLiteral("p3")) : std::nullopt; },
        [] { return QStringLiteral("ctrl_fuzz"); });
    bridge.startRecorderBridge();
    // Taken before any message is handled, since earlier inputs have left rows in the table.
    const qint64 windowsBefore = store.count("biometric_shot_windows");
    int windowsTaken = 0;
    for (const QString& line : text->split(QLatin1Char('\n'))) {
        Json message = parseJson(line);
        if (!message.is_object()) {
            continue;
        }
        // A type of another kind (a number) is no message type, as for the dispatcher.
        const QString type = jsonString(message, "type");
        // The dispatcher sets the tablet's registered lane and logs what a handler throws.
        message["lane"] = 3;
        // A message whose handler throws is dropped, and the following lines are still handled.
        try {
            if (type == QLatin1String("lane_biometrics")) {
                hub.onLaneBiometrics(message);
            } else if (type == QLatin1String("lane_biometric_pairing")) {
                hub.onLaneBiometricPairing(message);
            } else if (type == QLatin1String("lane_biometric_window")) {
                // A window counts as taken only when the writer's queue grows; one that the hub or
                // recorder turns down leaves the count alone.
                const int pending = bridge.writer().pendingCount();
                hub.onLaneBiometricWindow(message);
                windowsTaken += bridge.writer().pendingCount() > pending ? 1 : 0;
            } else {
                // Everything else lands here, including messages with a missing or unknown type.
                hub.onLaneBiometricStream(message);
            }
        } catch (const std::exception&) {
        }
    }
    (void)range::laneBiometricStatus(hub, 3);
    if (const std::optional<Json> shot = range::parseLaneShotWindow(hub, 3)) {
        promise(shot->at("focusCurve").size() <= 48, "a shot's focus curve has more than 48 points");
    }
    bridge.writer().flushInto(*store.db);
    // With 10 rows before and two windows taken, the table must now hold 12: 11 means one was
    // lost, 13 that one was stored twice.
    promise(store.count("biometric_shot_windows") - windowsBefore == windowsTaken,
        "a taken window was not stored exactly once");
    // The bridge was built on the hub, so it is stopped before the hub is disposed.
    bridge.stopRecorderBridge();
    hub.dispose();
}

// The text as a stored window row, rebuilt into the reader's rows.
void storedWindowRows(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    // The text goes in as a JSON string value, so it need not be valid JSON itself; decodeWindow
    // meets it just as a column would hold it.
    const QList<Json> rows { Json { { "windowJson", text->toStdString() } } };
    const std::optional<Json> window = biometrics::decodeWindow(rows.first());
    promise(!window || window->is_object(), "a decoded window is not an object");
    // Starting at the lowest value lets the first row pass whatever its timestamp. Equal
    // neighbours pass too; only a step back fails.
    qint64 last = std::numeric_limits<qint64>::min();
    for (const Json& row : biometrics::rebuiltFocusRows({}, rows)) {
        const qint64 at = row.at("timestamp").get<qint64>();
        promise(at >= last, "rebuilt focus rows are out of order");
        last = at;
    }
    (void)biometrics::rebuiltRpeakRows(rows);
    (void)biometrics::rebuiltShotEmgWindows(rows);
    (void)biometrics::focusAtShotsFrom(rows);
}

} // namespace

void laneBiometrics(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    const QByteArrayView rest = input.sliced(1);
    // An even first byte such as 0x00 selects the live messages, an odd one such as 0x01 the
    // stored row. The byte itself is not part of the data.
    if (static_cast<quint8>(input[0]) % 2 == 0) {
        controllerMessages(rest);
    } else {
        storedWindowRows(rest);
    }
}

} // namespace tarvex::fuzz
