/*
 * Turns a target's JSON shot report into a scored Shot, or into nothing plus lines that say why.
 * Both entry points take the same path: write a first line, pass the device gate, find x and y,
 * round them, settle miss and centre cases, then build the shot. The current form scores the shot
 * here, from the sent scores or from the position; the older form leaves a shot that is no miss to
 * legacyShotFromJson. Bad coordinates go through criticalCoordinates to reportCorruptCoordinates,
 * which raises a count kept in the object, so reports handled earlier affect what a later one
 * writes.
 */
#include "target/shot_report_parser.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "target/legacy_shot.h"
#include "target/reply_text.h"
#include "target/shot_position.h"
#include "target/target_model.h"
#include "training/target_geometry.h"

#include <QTime>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace tarvex::target
{

using training::EventType;
using training::Shot;

namespace
{

constexpr const char* kShotReportParserTag = "ConnectionHandler";
// fallbackGeometry casts 0 to 8 to EventType and uses an event's value as array index. The
// enumerators therefore have to run from 0 without gaps, and this count has to grow with them, or
// a new event would index past the end.
constexpr std::size_t kEventTypeCount = 9;

// Events shot at 25 m or 50 m need a device that is known to support them; the 10 m events do not.
// The switch has no default, so a compiler that checks enum switches can point out a new event
// that is not sorted here.
bool gatedEvent(EventType event)
{
    switch (event) {
    case EventType::standardPistol25m:
    case EventType::sportsPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return true;
    case EventType::airPistol10m:
    case EventType::airRifle10m:
        return false;
    }
    // Reached for a value outside the enumerators, which then counts as not gated.
    return false;
}

// A missing key and a value of another type both read as 0.0. Zero is also a real coordinate, so
// the parsers have to test the type of x and y separately before they trust a position of (0,0).
double numberOrZero(const Json* value)
{
    return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
}

// Quoted and escaped unless a number, so that a target's text cannot forge log lines.
QString receivedText(const Json& value)
{
    return value.is_number() ? realText(value.get<double>()) : jsonText(value);
}

// A score the target sent; one too large to be a number (1e999) reads as not sent.
double finiteOrZero(const Json* value)
{
    const double number = numberOrZero(value);
    return std::isfinite(number) ? number : 0.0;
}

// A number of 1 or more is a miss: 1 and 2.5 count, 0 and 0.5 do not. A JSON true or the text "1"
// is no number, so neither marks a miss.
bool isMissValue(const Json* value)
{
    return value != nullptr && value->is_number() && value->get<double>() >= 1.0;
}

// Cuts the fraction off towards zero, so 10.9 gives 10. A missing value, another type or a number
// out of range gives 0, which parseCurrent takes as "no score sent".
int integerScore(const Json* value)
{
    if (value == nullptr || !value->is_number()) {
        return 0;
    }
    const double raw = std::trunc(value->get<double>());
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined behaviour. The limit of 1e9 lies below the 32-bit maximum of 2147483647.
    if (!std::isfinite(raw) || std::fabs(raw) > 1e9) {
        return 0;
    }
    return static_cast<int>(raw);
}

// Missing and null mean false, but any other type that is not a boolean throws. The catch in
// parseCurrent turns that into an error line, so one wrong flag drops the whole report.
bool innerTenFlag(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return false;
    }
    if (!value->is_boolean()) {
        throw std::runtime_error("isInnerTen is not a boolean: " + value->dump());
    }
    return value->get<bool>();
}

// The scoring face of a report without scores. The faces never change: one of each, made once.
const training::TargetGeometry& fallbackGeometry(const ShotContext& context)
{
    // The lambda runs on the first call, and the static keeps its result. That is why a reference
    // into the array can be handed out without the caller owning anything.
    static const auto faces = [] {
        std::array<std::unique_ptr<training::TargetGeometry>, kEventTypeCount> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = training::targetGeometryFor(static_cast<EventType>(i));
        }
        return made;
    }();
    // The event decides the face. Without one the target type does: air pistol gives the air
    // pistol face, and every other case, an unknown type included, gives the air rifle face.
    const EventType event = context.event.value_or(
        context.targetType == training::TargetType::airPistol ? EventType::airPistol10m : EventType::airRifle10m);
    return *faces[static_cast<std::size_t>(event)];
}

// The members of a current-form report that the parser reads.
struct CurrentReportMembers {
    // The pointers look into the reply and own nothing, so the reply has to outlive them. Null
    // means that the key is absent; a key sent with the value null gives a pointer to a JSON null.
    const Json* x = nullptr;
    const Json* y = nullptr;
    const Json* miss = nullptr;
    const Json* score = nullptr;
    const Json* decimalScore = nullptr;
    const Json* isInnerTen = nullptr;
    // Set by the key being there, whatever its value: "error": false sets it as well.
    bool error = false;
};

// Needs a JSON object, since the elements of an array have no keys to ask for. Unknown keys are
// passed over, and a key that is not found keeps its null pointer.
CurrentReportMembers currentReportMembers(const Json& reply)
{
    CurrentReportMembers members;
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        const std::string& key = it.key();
        const Json* value = &*it;
        if (key == "x") {
            members.x = value;
        } else if (key == "y") {
            members.y = value;
        } else if (key == "miss") {
            members.miss = value;
        } else if (key == "score") {
            members.score = value;
        } else if (key == "decimalScore") {
            members.decimalScore = value;
        } else if (key == "isInnerTen") {
            members.isInnerTen = value;
        } else if (key == "error") {
            members.error = true;
        }
    }
    return members;
}

} // namespace

// Either callback may be empty; message() and the reset steps test for that before they call.
ShotReportParser::ShotReportParser(MessageSink onMessage, SecretSource factoryResetPassword)
    : m_onMessage(std::move(onMessage))
    , m_factoryResetPassword(std::move(factoryResetPassword))
{
}

void ShotReportParser::message(const TargetLogLine& line) const
{
    if (m_onMessage) {
        m_onMessage(line);
    }
}

// Lets a report through when no event is chosen or the event is a 10 m one, without a look at the
// device. For a 25 m or 50 m event the device has to be known and its model has to support the
// event. With sportsPistol25m and no device the report is dropped; with airPistol10m and no device
// it goes on.
bool ShotReportParser::passesCompatibilityGate(const ShotContext& context, bool legacy)
{
    // The empty event is tested first, as the second half dereferences it.
    if (!context.event || !gatedEvent(*context.event)) {
        return true;
    }
    const QString event = training::valueName(*context.event);
    const QString blocked
        = legacy ? QStringLiteral("[LEGACY SHOT BLOCKED] ") : QStringLiteral("[SHOT BLOCKED] ");
    // No device information yet is a reason to block, not to guess. The current form adds a hint
    // about the missing ECHO response; the older form leaves it out.
    if (!context.device) {
        debugPrint(blocked + QStringLiteral("No device info for ") + event + QStringLiteral(" event"));
        message(QStringLiteral(">> SHOT BLOCKED: Device compatibility not confirmed for ") + event);
        if (!legacy) {
            message(QStringLiteral(">> Waiting for device info... Ensure target sends ECHO response"));
        }
        return false;
    }
    const TargetModel model = context.device->targetModel();
    if (!targetSupportsEvent(model, *context.event)) {
        const QString name = targetModelDisplayName(model);
        debugPrint(blocked + name + QStringLiteral(" does not support ") + event);
        message(
            QStringLiteral(">> SHOT BLOCKED: ") + name + QStringLiteral(" target does not support ") + event);
        return false;
    }
    return true;
}

// Gives a shot or nullopt, and each way out has written its line by then. The shot's y has the
// opposite sign of the reported one, so a reported y of 3.2 becomes -3.2, while scoring and
// distance use the reported sign.
std::optional<Shot> ShotReportParser::parseCurrent(const Json& reply, const ShotContext& context)
{
    // Tested here so that the whole reply is not turned into text when debug logging is off.
    if (debugLogEnabled()) {
        debugLog(kShotReportParserTag, QStringLiteral("Processing shot data: ") + jsonText(reply));
    }
    // One pass over the members finds every key the report may hold.
    CurrentReportMembers members;
    // Anything but an object leaves the members empty, so it ends below as a report without x and
    // y.
    if (reply.is_object()) {
        members = currentReportMembers(reply);
    }
    message(TargetLogLine::processingShot(members.x, members.y));
    // The gate comes before any check of the coordinates, so a blocked report never raises the
    // corruption count.
    if (!passesCompatibilityGate(context, false)) {
        return std::nullopt;
    }
    const Json* xValue = members.x;
    const Json* yValue = members.y;
    // This catches absent keys and does not count as corruption. A key sent as null gets past it,
    // fails the number test below and does count.
    if (xValue == nullptr || yValue == nullptr) {
        message(QStringLiteral(">> ERROR: Invalid shot data: missing x/y coordinates"));
        return std::nullopt;
    }
    try {
        // Rounds to a hundredth of a millimetre: 1.2345 becomes 1.23. Text has become 0 at this
        // point, which is why the type test further down has to come before the position is used.
        const double x = measuredPositionMm(numberOrZero(xValue));
        const double y = measuredPositionMm(numberOrZero(yValue));
        const Json* missValue = members.miss;
        const bool miss = isMissValue(missValue);
        if (miss) {
            message(TargetLogLine::missDetected(*missValue, false));
            if (debugLogEnabled()) {
                debugLog(kShotReportParserTag,
                    QStringLiteral("CRITICAL FIX: Miss shot detected (miss=") + replyValueText(missValue)
                        + QStringLiteral("), forcing score to 0"));
            }
        }
        if (!xValue->is_number() || !yValue->is_number()) {
            // Read as 0 they would make a centre shot of 10.9 out of a damaged report.
            filterCorrupt(receivedText(*xValue), receivedText(*yValue), false);
            return std::nullopt;
        }

        // Kept as a flag and not returned at once, so the remaining steps still run and write
        // their lines; the drop follows after scoring.
        bool invalid = false;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            criticalCoordinates(realText(x), realText(y));
            invalid = true;
        }
        // The exact comparison works because both values are already rounded: 0.004 and -0.003
        // have both become 0.0. A dead-centre shot is a valid one. The error key makes it invalid,
        // but a miss is looked at first and overrides that key.
        if (x == 0.0 && y == 0.0) {
            if (miss) {
                message(QStringLiteral(">> MISS SHOT: (0,0) coordinates due to miss condition"));
            } else if (members.error) {
                message(QStringLiteral(">> WARNING: (0,0) coordinates with explicit error flag"));
                invalid = true;
            } else {
                message(QStringLiteral(">> NOTE: Valid center shot detected (0,0)"));
            }
        }

        int score = integerScore(members.score);
        double decimalScore = finiteOrZero(members.decimalScore);
        // Read ahead of the miss branch, so a flag of the wrong type drops a miss as well.
        bool innerTen = innerTenFlag(members.isInnerTen);
        // Feeds the log lines; the shot itself does not carry it.
        const double distance = std::sqrt(x * x + y * y);

        // A miss overrides whatever scores came with it: a report with score 9 and miss 1 gives 0,
        // 0.0 and no inner ten.
        if (miss) {
            innerTen = false;
            score = 0;
            decimalScore = 0.0;
            if (debugLogEnabled()) {
                debugLog(kShotReportParserTag,
                    QStringLiteral("CRITICAL FIX: Miss shot - forced score to 0 (was potentially ")
                        + realText(distance) + QStringLiteral(" distance)"));
            }
        } else if (score == 0 && decimalScore == 0.0) {
            // Runs when both scores are 0, whether they were sent so, left out or unreadable; all
            // three values then come from the position. If either score is nonzero, the target's
            // own values are kept.
            const training::PositionScore scored = training::scorePosition(fallbackGeometry(context), x, y);
            score = scored.score;
            decimalScore = scored.decimalScore;
            innerTen = scored.isInnerTen;
        }

        if (invalid) {
            filteredLine(false);
            return std::nullopt;
        }

        // Every member named, so that no default "now" is looked up besides the parse time.
        const Shot shot { .x = x,
            .y = 0.0 - y,
            .score = score,
            .decimalScore = decimalScore,
            .isInnerTen = innerTen,
            .timestamp = parseTime(),
            .type = training::ShotType::match,
            .index = 0,
            .radius = 0.0,
            .angle = 0.0,
            .miss = miss,
            .wasUndone = false };
        if (debugLogEnabled()) {
            debugLog(kShotReportParserTag,
                QStringLiteral("Created shot: x=") + realText(shot.x) + QStringLiteral(", y=") + realText(shot.y)
                    + QStringLiteral(", score=") + QString::number(score) + QStringLiteral(", decimal=")
                    + realText(decimalScore) + QStringLiteral(", distance=") + realText(distance));
        }
        message(TargetLogLine::shotDetected(shot.decimalScore, shot.isInnerTen, shot.x, shot.y, distance));
        return shot;
    } catch (const std::exception& error) {
        // Besides a flag of the wrong type, this takes any standard exception thrown by the steps
        // above, so that one bad report does not stop the caller.
        const QString text = QString::fromUtf8(error.what());
        debugLog(kShotReportParserTag, QStringLiteral("Error processing shot: ") + text);
        message(QStringLiteral(">> ERROR: Processing shot failed: ") + text);
        return std::nullopt;
    }
}

// Works like parseCurrent with the fields one level down, under "shot". The other difference is
// the scoring: a miss is built here by hand, any other shot by legacyShotFromJson.
std::optional<Shot> ShotReportParser::parseLegacy(const Json& reply, const ShotContext& context)
{
    if (debugLogEnabled()) {
        debugLog(kShotReportParserTag, QStringLiteral("Processing legacy shot data: ") + jsonText(reply));
    }
    message(QStringLiteral(">> PROCESSING LEGACY SHOT: ") + replyMemberText(reply, "shot"));
    if (!passesCompatibilityGate(context, true)) {
        return std::nullopt;
    }
    const Json* inner = jsonMember(reply, "shot");
    if (inner == nullptr) {
        message(QStringLiteral(">> ERROR: Missing shot data in legacy format"));
        return std::nullopt;
    }
    // A "shot" that is text or a number ends here with its own line and is not counted as
    // corruption.
    if (!inner->is_object()) {
        message(QStringLiteral(">> ERROR: Invalid legacy shot data format"));
        return std::nullopt;
    }
    const Json* xValue = jsonMember(*inner, "x");
    const Json* yValue = jsonMember(*inner, "y");
    if (xValue == nullptr || yValue == nullptr) {
        message(QStringLiteral(">> ERROR: Invalid legacy shot data: missing x/y coordinates"));
        return std::nullopt;
    }
    try {
        const double x = measuredPositionMm(numberOrZero(xValue));
        const double y = measuredPositionMm(numberOrZero(yValue));
        const Json* missValue = jsonMember(*inner, "miss");
        const bool miss = isMissValue(missValue);
        if (miss) {
            message(TargetLogLine::missDetected(*missValue, true));
            if (debugLogEnabled()) {
                debugLog(kShotReportParserTag,
                    QStringLiteral("CRITICAL FIX: Legacy miss shot detected (miss=") + replyValueText(missValue)
                        + QStringLiteral("), forcing score to 0"));
            }
            // Only a miss would read them as 0; any other shot fails on them below.
            if (!xValue->is_number() || !yValue->is_number()) {
                filterCorrupt(receivedText(*xValue), receivedText(*yValue), true);
                return std::nullopt;
            }
        }

        // As in parseCurrent, the drop waits until the shot has been built. If building throws,
        // the report leaves the error line of the catch instead of the filtered line.
        bool invalid = false;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            criticalCoordinates(realText(x), realText(y));
            invalid = true;
        }
        if (x == 0.0 && y == 0.0) {
            if (miss) {
                message(QStringLiteral(">> LEGACY MISS SHOT: (0,0) coordinates due to miss condition"));
            } else if (inner->contains("error")) {
                // The key is looked for inside "shot", next to x and y, not at the top level of
                // the reply.
                message(QStringLiteral(">> WARNING: (0,0) coordinates with explicit error flag"));
                invalid = true;
            } else {
                message(QStringLiteral(">> NOTE: Valid legacy center shot detected (0,0)"));
            }
        }

        // For a miss the score fields are not touched and keep the values a new Shot starts with.
        Shot shot;
        if (miss) {
            shot.x = x;
            // Subtracting from 0.0 flips the sign without making a negative zero: 0.0 - 0.0 is
            // 0.0, while -y would give -0.0 for a shot on the axis.
            shot.y = 0.0 - y;
            shot.type = training::ShotType::match;
            shot.miss = true;
            debugLog(kShotReportParserTag,
                QStringLiteral("CRITICAL FIX: Legacy miss shot - forced score to 0 (coordinates: x=")
                    + realText(x) + QStringLiteral(", y=") + realText(y) + QLatin1Char(')'));
        } else {
            // Without a known target type the air rifle family is used, the same choice as in
            // fallbackGeometry.
            shot = legacyShotFromJson(
                *inner, faceFamilyFor(context.targetType.value_or(training::TargetType::airRifle)));
        }

        if (invalid) {
            filteredLine(true);
            return std::nullopt;
        }
        debugLog(kShotReportParserTag,
            QStringLiteral("Created legacy shot: x=") + realText(shot.x) + QStringLiteral(", y=")
                + realText(shot.y) + QStringLiteral(", score=") + QString::number(shot.score)
                + QStringLiteral(", decimal=") + realText(shot.decimalScore));
        message(TargetLogLine::shotDetected(
            shot.decimalScore, shot.isInnerTen, shot.x, shot.y, std::sqrt(x * x + y * y)));
        return shot;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        debugLog(kShotReportParserTag, QStringLiteral("Error processing legacy shot: ") + text);
        message(QStringLiteral(">> ERROR: Processing legacy shot failed: ") + text);
        return std::nullopt;
    }
}

// Takes the coordinates as text, so a value that was never a number can be shown as it came. Each
// call raises the corruption count by one through reportCorruptCoordinates.
void ShotReportParser::criticalCoordinates(const QString& x, const QString& y)
{
    logged(QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=") + x + QStringLiteral(", y=") + y
        + QLatin1Char(')'));
    reportCorruptCoordinates(x, y);
}

// For callers that drop the report on the spot. The parsers that find a non-finite number call
// criticalCoordinates first and write the filtered line later, so both ways leave the same two
// lines.
void ShotReportParser::filterCorrupt(const QString& x, const QString& y, bool legacy)
{
    criticalCoordinates(x, y);
    filteredLine(legacy);
}

void ShotReportParser::filteredLine(bool legacy)
{
    logged(legacy ? QStringLiteral(">> FILTERED: Invalid legacy shot data detected with invalid coordinates")
                  : QStringLiteral(">> FILTERED: Invalid shot data detected with invalid coordinates"));
}

// The message sink may be empty, but the application log gets the line either way.
void ShotReportParser::logged(const QString& text) const
{
    message(text);
    AppLogger::log(text, QStringLiteral("TARGET"), LogLevel::warning);
}

void ShotReportParser::reportCorruptCoordinates(double x, double y)
{
    reportCorruptCoordinates(realText(x), realText(y));
}

// Writes the diagnosis for each bad report and the reset steps for each third one. Lines sent
// through logged() also reach the application log; those sent through message() go to the sink
// alone.
void ShotReportParser::reportCorruptCoordinates(const QString& x, const QString& y)
{
    const QString coordinates = QStringLiteral("x=") + x + QStringLiteral(", y=") + y;
    debugPrint(QStringLiteral("=== DATA CORRUPTION DETECTED ==="));
    debugPrint(QStringLiteral("Time: ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    debugPrint(QStringLiteral("Raw coordinates: ") + coordinates);
    debugPrint(QStringLiteral("This indicates data corruption, likely caused by:"));
    debugPrint(QStringLiteral("1. Voltage fluctuations/power supply issues"));
    debugPrint(QStringLiteral("2. Poor earthing/grounding"));
    debugPrint(QStringLiteral("3. Electrical interference"));
    debugPrint(QString(37, QLatin1Char('=')));

    message(QStringLiteral(">> ⚠️  DATA CORRUPTION DETECTED! ⚠️"));
    logged(QStringLiteral(">> Raw Data: ") + coordinates);
    message(QStringLiteral(">> ⚡ DIAGNOSTIC: This indicates data corruption"));
    message(QStringLiteral(">> 🔧 SOLUTION: Factory reset required"));
    message(QStringLiteral(">> 📋 CHECKLIST:"));
    message(QStringLiteral(">>   1. Perform factory reset (System > Factory Reset)"));
    message(QStringLiteral(">>   2. Check power supply voltage stability"));
    message(QStringLiteral(">>   3. Verify proper earthing/grounding"));
    message(QStringLiteral(">>   4. Eliminate electrical interference sources"));
    message(QStringLiteral(">> 💡 TIP: Voltage fluctuations are the #1 cause"));
    message(QStringLiteral(">> 🔄 Multiple corruptions trigger detailed reset steps"));

    // The first and second report return below. The third writes the steps and sets the count back
    // to 0, so corruptionCount() reads 0 after it and the sixth report is the next to show them.
    // No other place in this class lowers the count.
    ++m_corruptionCount;
    if (m_corruptionCount < 3) {
        return;
    }
    // Without a source the password is empty, and maskedSecret then says that none is set.
    const QString password = m_factoryResetPassword ? m_factoryResetPassword() : QString();
    logged(QStringLiteral(">> ⚠️  MULTIPLE CORRUPTIONS DETECTED (") + QString::number(m_corruptionCount)
        + QStringLiteral(" times)"));
    message(QStringLiteral(">> 🚨 CRITICAL: Factory reset required immediately!"));
    message(QStringLiteral(">> 📋 FACTORY RESET STEPS:"));
    message(QStringLiteral(">>   1. Navigate to: System > Factory Reset"));
    message(QStringLiteral(">>   2. Enter password: ") + maskedSecret(password));
    message(QStringLiteral(">>   3. Confirm factory reset"));
    message(QStringLiteral(">>   4. Wait for device to restart"));
    message(QStringLiteral(">> ⚡ ALSO CHECK:"));
    message(QStringLiteral(">>   • Power supply voltage stability"));
    message(QStringLiteral(">>   • Proper earthing/grounding connections"));
    message(QStringLiteral(">>   • Remove electrical interference sources"));
    message(QStringLiteral(">> ⚠️  Do NOT continue using until reset is complete!"));
    m_corruptionCount = 0;
}

QDateTime ShotReportParser::parseTime()
{
    // The local time needs a time-zone lookup (a file check each time); reports that
    // arrive within one millisecond share the one lookup, which gives the same time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The validity test covers the first call, when there is no stored time yet. Both members are
    // renewed together so that the number always belongs to the stored time.
    if (now != m_parseTimeMs || !m_parseTime.isValid()) {
        m_parseTimeMs = now;
        m_parseTime = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime);
    }
    return m_parseTime;
}

// Gives the text of the line that both parsers send for a finished shot, without needing a parser.
QString ShotReportParser::shotLine(const Shot& shot, double distance)
{
    return TargetLogLine::shotDetected(shot.decimalScore, shot.isInnerTen, shot.x, shot.y, distance).text();
}

QString ShotReportParser::maskedSecret(const QString& secret)
{
    // The password is a setting: the log only says whether one is set, never its text or length.
    return secret.isEmpty() ? QStringLiteral("(not set in settings)") : QStringLiteral("********");
}

} // namespace tarvex::target
