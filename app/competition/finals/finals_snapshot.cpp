/*
 * Turns the engine state and the session around it into JSON text and reads that text back.
 * Writing goes from the session to the engine state to its lanes and shots; reading takes the same
 * path through small typed readers that throw RecordError on the first value they can't accept.
 * The readers build local values and return them only when complete, so a caller never gets a
 * half-read state. Fields the writer leaves out or writes as null must be read as optional, so the
 * two directions have to be changed together.
 */
#include "competition/finals/finals_snapshot.h"

#include "training/record_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::finals
{

namespace
{

using training::RecordError;

// The refusals raised by the readers below go through here and share one prefix, as in "finals
// state: lane is missing". Because it never returns, callers can use the checked value right after
// the test, without an else branch.
[[noreturn]] void unreadableState(const QString& what)
{
    throw RecordError(QStringLiteral("finals state: ") + what);
}

QString keyName(const char* key)
{
    return QString::fromLatin1(key);
}

// Null for a missing or null key.
const Json* stateField(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A null counts as missing here, so a key that the writer may set to null has to be read with
// stateField instead.
const Json& requiredField(const Json& object, const char* key)
{
    const Json* value = stateField(object, key);
    if (value == nullptr) {
        unreadableState(keyName(key) + QStringLiteral(" is missing"));
    }
    return *value;
}

// Takes whole numbers only: 7.0 is held as a floating-point number and is refused, as is
// 2147483648, one above the largest int.
int stateInt(const Json& value, const QString& what)
{
    if (!value.is_number_integer()) {
        unreadableState(what + QStringLiteral(" is not an integer"));
    }
    // The parser holds non-negative integers as unsigned. They are compared unsigned, since a
    // value above the int64 range would turn negative if read as int64 and could slip past the
    // upper limit.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            unreadableState(what + QStringLiteral(" is out of range"));
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        unreadableState(what + QStringLiteral(" is out of range"));
    }
    return static_cast<int>(number);
}

// Integers are accepted too, so a score stored as 10 reads the same as 10.0.
double stateReal(const Json& value, const QString& what)
{
    if (!value.is_number()) {
        unreadableState(what + QStringLiteral(" is not a number"));
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        unreadableState(what + QStringLiteral(" is not finite"));
    }
    return number;
}

bool stateBool(const Json& value, const QString& what)
{
    if (!value.is_boolean()) {
        unreadableState(what + QStringLiteral(" is not a boolean"));
    }
    return value.get<bool>();
}

QString stateText(const Json& value, const QString& what)
{
    if (!value.is_string()) {
        unreadableState(what + QStringLiteral(" is not text"));
    }
    return value.get<QString>();
}

// Keeps the order and any duplicates. One bad element refuses the whole list, while an empty list
// is valid.
QList<int> stateLanes(const Json& value, const QString& what)
{
    if (!value.is_array()) {
        unreadableState(what + QStringLiteral(" is not a list"));
    }
    QList<int> lanes;
    lanes.reserve(static_cast<qsizetype>(value.size()));
    for (const Json& lane : value) {
        lanes.append(stateInt(lane, what));
    }
    return lanes;
}

// An unknown stage name is refused rather than replaced by a default, so a final can't resume in a
// stage it was not in.
FinalsStage stageNamed(const Json& value, const QString& what)
{
    const std::optional<FinalsStage> stage = training::tryFromValueName<FinalsStage>(stateText(value, what));
    if (!stage) {
        unreadableState(what + QStringLiteral(" names no stage"));
    }
    return *stage;
}

std::optional<double> optionalStateReal(const Json& object, const char* key)
{
    const Json* value = stateField(object, key);
    return value ? std::optional<double>(stateReal(*value, keyName(key))) : std::nullopt;
}

FinalsLaneShot laneShotFrom(const Json& value)
{
    FinalsLaneShot shot;
    // A shot may be a bare number that carries just the score: 10.4 gives s = 10.4, with the other
    // fields left at their defaults.
    if (value.is_number()) {
        shot.s = stateReal(value, QStringLiteral("shot"));
        return shot;
    }
    if (!value.is_object()) {
        unreadableState(QStringLiteral("a shot is neither a number nor an object"));
    }
    shot.s = stateReal(requiredField(value, "s"), QStringLiteral("s"));
    // A lane shot has plain coordinates, so a missing one becomes 0.0 and can't be told from a
    // real zero. Shoot-off shots keep a missing coordinate unset.
    shot.x = optionalStateReal(value, "x").value_or(0.0);
    shot.y = optionalStateReal(value, "y").value_or(0.0);
    // The writer stores "d" just when it is true, so a missing key means false.
    const Json* dnf = stateField(value, "d");
    shot.d = dnf != nullptr && stateBool(*dnf, QStringLiteral("d"));
    return shot;
}

FinalsLaneState laneStateFrom(const Json& value)
{
    if (!value.is_object()) {
        unreadableState(QStringLiteral("an entry is not an object"));
    }
    FinalsLaneState entry;
    entry.lane = stateInt(requiredField(value, "lane"), QStringLiteral("lane"));
    entry.name = stateText(requiredField(value, "name"), QStringLiteral("name"));
    entry.startRank = stateInt(requiredField(value, "startRank"), QStringLiteral("startRank"));
    // The total is taken as stored; it is neither recomputed from the shots nor compared with
    // them.
    entry.cumulative = stateReal(requiredField(value, "cumulative"), QStringLiteral("cumulative"));
    const Json& shots = requiredField(value, "shots");
    if (!shots.is_array()) {
        unreadableState(QStringLiteral("shots is not a list"));
    }
    for (const Json& shot : shots) {
        entry.shots.append(laneShotFrom(shot));
    }
    entry.eliminated = stateBool(requiredField(value, "eliminated"), QStringLiteral("eliminated"));
    // Stays unset for a missing or null rank, which is how the writer stores a finalist who has
    // none yet.
    if (const Json* rank = stateField(value, "finalRank")) {
        entry.finalRank = stateInt(*rank, QStringLiteral("finalRank"));
    }
    return entry;
}

// A decimal whole number and nothing else: "7", not "L7", " 7" or "7.0".
int shootOffLaneKey(const std::string& key)
{
    const QString text = QString::fromStdString(key);
    bool ok = false;
    const int lane = text.toInt(&ok, 10);
    // toInt alone would accept surrounding spaces and a leading plus sign, so the characters are
    // checked as well. A lone "-" passes this check, as nothing follows the sign, but toInt has
    // already failed on it.
    const bool plain = !text.isEmpty()
        && std::all_of(text.begin() + (text.startsWith(QLatin1Char('-')) ? 1 : 0), text.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!ok || !plain) {
        unreadableState(QStringLiteral("shoot-off lane key ") + text + QStringLiteral(" is not a number"));
    }
    return lane;
}

ShootOffState shootOffFrom(const Json& value)
{
    if (!value.is_object()) {
        unreadableState(QStringLiteral("shootOff is not an object"));
    }
    ShootOffState shootOff;
    shootOff.tiedLanes = stateLanes(requiredField(value, "tiedLanes"), QStringLiteral("tiedLanes"));
    const Json& shots = requiredField(value, "shots");
    if (!shots.is_object()) {
        unreadableState(QStringLiteral("shoot-off shots is not an object"));
    }
    // JSON object keys are text, so each lane number is parsed back from its key. The value may be
    // a bare score or an object with optional coordinates.
    for (const auto& [key, shotValue] : shots.items()) {
        ShootOffShot shot;
        if (shotValue.is_number()) {
            shot.s = stateReal(shotValue, QStringLiteral("shoot-off shot"));
        } else if (shotValue.is_object()) {
            shot.s = stateReal(requiredField(shotValue, "s"), QStringLiteral("s"));
            shot.x = optionalStateReal(shotValue, "x");
            shot.y = optionalStateReal(shotValue, "y");
        } else {
            unreadableState(QStringLiteral("a shoot-off shot is neither a number nor an object"));
        }
        const int lane = shootOffLaneKey(key);
        // Different keys can name the same lane: "7" and "07" both parse to 7. Refusing the second
        // keeps one shot per lane for the round.
        if (shootOff.shotOf(lane) != nullptr) {
            unreadableState(QStringLiteral("two shoot-off shots for lane %1").arg(lane));
        }
        shootOff.shots.append({ lane, shot });
    }
    shootOff.round = stateInt(requiredField(value, "round"), QStringLiteral("round"));
    return shootOff;
}

Json lanesJson(const QList<int>& lanes)
{
    Json array = Json::array();
    for (int lane : lanes) {
        array.push_back(lane);
    }
    return array;
}

} // namespace

Json engineStateToJson(const FinalsEngineState& state)
{
    Json entries = Json::array();
    for (const FinalsLaneState& entry : state.entries) {
        // Built key by key: the braced form copies every element, and a snapshot is written per shot.
        Json shots = Json::array();
        // Reserving through the underlying array avoids regrowth while the shots are added.
        shots.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(entry.shots.size()));
        for (const FinalsLaneShot& shot : entry.shots) {
            // The reference points into the array and would dangle once a later append regrew it,
            // so it is used within this pass only.
            Json& item = shots.emplace_back(Json::object());
            item.emplace("s", shot.s);
            item.emplace("x", shot.x);
            item.emplace("y", shot.y);
            if (shot.d) {
                item.emplace("d", true);
            }
        }
        Json& lane = entries.emplace_back(Json::object());
        lane.emplace("lane", entry.lane);
        lane.emplace("name", entry.name);
        lane.emplace("startRank", entry.startRank);
        lane.emplace("cumulative", entry.cumulative);
        lane.emplace("shots", std::move(shots));
        lane.emplace("eliminated", entry.eliminated);
        // The key is written even without a rank, as null, which the reader takes as unset.
        lane.emplace("finalRank", entry.finalRank ? Json(*entry.finalRank) : Json(nullptr));
    }
    Json shootOff = nullptr;
    if (state.shootOff) {
        Json shots = Json::object();
        for (const auto& [lane, shot] : state.shootOff->shots) {
            Json item { { "s", shot.s } };
            if (shot.x) {
                item["x"] = *shot.x;
            }
            if (shot.y) {
                item["y"] = *shot.y;
            }
            // Lane 7 is stored under the key "7", the plain decimal form that shootOffLaneKey
            // accepts.
            shots[std::to_string(lane)] = std::move(item);
        }
        shootOff = Json { { "tiedLanes", lanesJson(state.shootOff->tiedLanes) },
            { "shots", std::move(shots) }, { "round", state.shootOff->round } };
    }
    // The optional fields are written as null when unset. For pausedArmedLanes this keeps two
    // cases apart: null reads back as no list, while [] reads back as a list with no lanes.
    return Json { { "stage", storedName(state.stage) },
        { "pausedFrom", state.pausedFrom ? Json(storedName(*state.pausedFrom)) : Json(nullptr) },
        { "isPaused", state.isPaused }, { "shotNumber", state.shotNumber },
        { "pendingEliminationAfter",
            state.pendingEliminationAfter ? Json(*state.pendingEliminationAfter) : Json(nullptr) },
        { "entries", std::move(entries) }, { "shootOff", std::move(shootOff) },
        { "armedLanes", lanesJson(state.armedLanes) }, { "mode", storedName(state.mode) },
        { "sightingClosed", state.sightingClosed },
        { "pausedArmedLanes", state.pausedArmedLanes ? lanesJson(*state.pausedArmedLanes) : Json(nullptr) } };
}

FinalsEngineState engineStateFromJson(const Json& json)
{
    if (!json.is_object()) {
        unreadableState(QStringLiteral("not an object"));
    }
    FinalsEngineState state;
    state.stage = stageNamed(requiredField(json, "stage"), QStringLiteral("stage"));
    if (const Json* from = stateField(json, "pausedFrom")) {
        state.pausedFrom = stageNamed(*from, QStringLiteral("pausedFrom"));
    }
    state.isPaused = stateBool(requiredField(json, "isPaused"), QStringLiteral("isPaused"));
    state.shotNumber = stateInt(requiredField(json, "shotNumber"), QStringLiteral("shotNumber"));
    if (const Json* pending = stateField(json, "pendingEliminationAfter")) {
        state.pendingEliminationAfter = stateInt(*pending, QStringLiteral("pendingEliminationAfter"));
    }
    const Json& entries = requiredField(json, "entries");
    if (!entries.is_array()) {
        unreadableState(QStringLiteral("entries is not a list"));
    }
    for (const Json& entry : entries) {
        state.entries.append(laneStateFrom(entry));
    }
    if (const Json* shootOff = stateField(json, "shootOff")) {
        state.shootOff = shootOffFrom(*shootOff);
    }
    state.armedLanes = stateLanes(requiredField(json, "armedLanes"), QStringLiteral("armedLanes"));
    // The mode is read more leniently than the stages: a missing or non-text value is not refused
    // here but passed to fromStored as empty text.
    const Json* mode = stateField(json, "mode");
    state.mode
        = fromStored<FinalsMode>(mode != nullptr && mode->is_string() ? mode->get<QString>() : QString());
    // A missing key leaves the field at the default of FinalsEngineState, so text without it can
    // still be read.
    if (const Json* closed = stateField(json, "sightingClosed")) {
        state.sightingClosed = stateBool(*closed, QStringLiteral("sightingClosed"));
    }
    if (const Json* paused = stateField(json, "pausedArmedLanes")) {
        state.pausedArmedLanes = stateLanes(*paused, QStringLiteral("pausedArmedLanes"));
    }
    return state;
}

// Parses within a limit on the number of members and turns a std::runtime_error from the parser
// into RecordError, the type the field readers throw, so callers can handle bad text and bad
// fields alike.
Json parseFinalsStateText(const QString& text)
{
    // The parser gets raw pointers into this string, so it needs a name that lives until the parse
    // is done.
    const std::string utf8 = text.toStdString();
    try {
        return parseJsonWithinBoundsOrThrow(utf8.data(), utf8.data() + utf8.size(),
            JsonBounds { .maxMembers = kFinalsStateMaxMembers },
            JsonRefusalWords {
                .subject = QStringLiteral("finals state"), .notJson = QStringLiteral("not JSON") });
    } catch (const std::runtime_error& e) {
        throw RecordError(QString::fromStdString(e.what()));
    }
}

FinalsEngineState engineStateFromText(const QString& text)
{
    return engineStateFromJson(parseFinalsStateText(text));
}

// Wraps the engine state under the key "engine"; readSessionSnapshot tells a session snapshot from
// a bare engine state by that key.
QString sessionSnapshotText(const FinalsSessionSnapshot& snapshot)
{
    const Json json { { "engine", engineStateToJson(snapshot.engine) },
        { "countdownRemaining",
            snapshot.countdownRemaining ? Json(*snapshot.countdownRemaining) : Json(nullptr) },
        { "countdownLabel", snapshot.countdownLabel },
        { "awaitingExpiryDecision", snapshot.awaitingExpiryDecision },
        { "awaitingConfirm", snapshot.awaitingConfirm } };
    return QString::fromStdString(json.dump());
}

FinalsSessionSnapshot readSessionSnapshot(const QString& text)
{
    const Json json = parseFinalsStateText(text);
    FinalsSessionSnapshot snapshot;
    // Text without "engine" is read as a bare engine state, and the countdown and the two waiting
    // flags keep their defaults. Text that is no object takes this path as well and is refused by
    // engineStateFromJson. The engine state itself must therefore never gain a top-level key of
    // that name.
    if (!json.is_object() || !json.contains("engine")) {
        snapshot.engine = engineStateFromJson(json);
        return snapshot;
    }
    snapshot.engine = engineStateFromJson(json.at("engine"));
    if (const Json* remaining = stateField(json, "countdownRemaining")) {
        // Fractions are allowed and cut toward zero: 12.9 gives 12. The range is checked while the
        // value is still a double, because converting one that doesn't fit an int is undefined
        // behaviour.
        const double seconds = std::trunc(stateReal(*remaining, QStringLiteral("countdownRemaining")));
        if (seconds < std::numeric_limits<int>::min() || seconds > std::numeric_limits<int>::max()) {
            unreadableState(QStringLiteral("countdownRemaining is out of range"));
        }
        snapshot.countdownRemaining = static_cast<int>(seconds);
    }
    if (const Json* label = stateField(json, "countdownLabel")) {
        snapshot.countdownLabel = stateText(*label, QStringLiteral("countdownLabel"));
    }
    // Just a literal true sets these flags. A missing key, null, 1 or "true" reads as false and
    // does not refuse the snapshot.
    snapshot.awaitingExpiryDecision = json.value("awaitingExpiryDecision", Json()) == Json(true);
    snapshot.awaitingConfirm = json.value("awaitingConfirm", Json()) == Json(true);
    return snapshot;
}

} // namespace tarvex::finals
