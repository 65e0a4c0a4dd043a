/*
 * Turns stored shot rows into Shot values. decodeShotRow looks the columns up by name and passes
 * them to decodeShotFields, which checks the numbers and picks one of three time readers by
 * variant. decodeTypedShot takes values that already have their types and skips the Json checks.
 * Epoch times go through fromEpoch on either path, so both share one range check, and an
 * unacceptable value leaves as a RecordError.
 */
#include "training/shot_row_decoders.h"

#include "platform/debug_log.h"
#include "storage/placeholder_shot.h"
#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::training
{

namespace
{

double storedReal(const Json& value, const char* key)
{
    // Integers pass as well, so a stored 10 reads as 10.0, while the text "10" raises the error.
    if (!value.is_number()) {
        throw RecordError(
            QStringLiteral("%1 is not a stored number: %2").arg(QLatin1String(key), textOf(value)));
    }
    return value.get<double>();
}

int storedWhole(const Json& value, const char* key, ShotRowVariant variant)
{
    // A tolerant value that gives no integer drops out of this branch to the same error the other
    // variants raise.
    if (variant == ShotRowVariant::tolerant) {
        if (const auto whole = tryInteger(value)) {
            return static_cast<int>(*whole);
        }
    } else if (value.is_number_integer()) {
        return static_cast<int>(value.get<qint64>());
    }
    throw RecordError(
        QStringLiteral("%1 is not a stored integer: %2").arg(QLatin1String(key), textOf(value)));
}

// Held as UTC, the same instant: the local form is made where a time is shown. Converting every
// shot of a bulk read to local time on the way in was most of the read's cost.
QDateTime fromEpoch(qint64 ms)
{
    // Checked before the conversion and on both sides of the epoch; the limit itself is still
    // accepted.
    if (ms > kMaxEpochMs || ms < -kMaxEpochMs) {
        throw RecordError(QStringLiteral("timestamp out of range: %1").arg(ms));
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString kindOf(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

// Tries an integer, then ISO text, then text holding a whole number, and falls back to the clock.
// The fallback covers only forms it cannot read: a number outside the epoch range, stored as an
// integer or as text, still raises RecordError from fromEpoch.
QDateTime tolerantTime(const Json& value, bool logTimes, bool logReadTimes)
{
    if (value.is_number_integer()) {
        const QDateTime time = fromEpoch(value.get<qint64>());
        if (logTimes && logReadTimes) {
            debugPrint(QStringLiteral("Parsed integer timestamp: ") + textOf(value) + QStringLiteral(" -> ")
                + isoText(time));
        }
        return time;
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (const auto parsed = parseIsoDateTime(text)) {
            return *parsed;
        }
        // Text with a fraction, or with more digits than a qint64 holds, leaves whole false and so
        // ends at the current time.
        bool whole = false;
        const qint64 ms = text.trimmed().toLongLong(&whole);
        if (whole) {
            return fromEpoch(ms);
        }
        if (logTimes) {
            debugPrint(QStringLiteral("Could not parse timestamp: ") + text
                + QStringLiteral(", using current time"));
        }
        return QDateTime::currentDateTime();
    }
    if (logTimes) {
        debugPrint(QStringLiteral("Invalid timestamp type (") + kindOf(value) + QStringLiteral("): ")
            + textOf(value) + QStringLiteral(", using current time"));
    }
    // Reached by null, real numbers, booleans and containers.
    return QDateTime::currentDateTime();
}

QDateTime lenientTime(const Json& value)
{
    if (value.is_number_integer()) {
        return fromEpoch(value.get<qint64>());
    }
    // A null goes through the text path as "0" and gives the epoch itself. " 1500 " is trimmed and
    // gives 1.5 seconds after the epoch, while "1500.5" is not whole and gives 0.
    if (value.is_null() || value.is_string()) {
        const QString text
            = value.is_null() ? QStringLiteral("0") : QString::fromStdString(value.get<std::string>());
        bool whole = false;
        const qint64 ms = text.trimmed().toLongLong(&whole);
        return fromEpoch(whole ? ms : 0);
    }
    throw RecordError(QStringLiteral("timestamp of kind ") + kindOf(value));
}

// Text made only of digits fails here too, unlike in the other two readers.
QDateTime strictTime(const Json& value)
{
    if (!value.is_number_integer()) {
        throw RecordError(QStringLiteral("timestamp is not an integer: ") + textOf(value));
    }
    return fromEpoch(value.get<qint64>());
}

} // namespace

Shot decodeShotFields(const ShotFields& fields, ShotType type, ShotRowVariant variant, ShotTimeLog log)
{
    // Named so that the clock is not read for a time that the row then sets.
    Shot shot { .timestamp = QDateTime() };
    shot.type = type;
    shot.x = storedReal(fields.x, "x");
    shot.y = storedReal(fields.y, "y");
    shot.decimalScore = storedReal(fields.decimalScore, "decimalScore");
    shot.score = storedWhole(fields.score, "score", variant);
    shot.index = storedWhole(fields.shotIndex, "shotIndex", variant);
    shot.isInnerTen = isIntegerOne(fields.isInnerTen);

    switch (variant) {
    // Only this variant logs. The first flag enables the lines for unreadable times; the second
    // adds the line for times stored as integers.
    case ShotRowVariant::tolerant:
        shot.timestamp
            = tolerantTime(fields.timestamp, log != ShotTimeLog::none, log == ShotTimeLog::everyTime);
        break;
    case ShotRowVariant::lenient:
        shot.timestamp = lenientTime(fields.timestamp);
        break;
    case ShotRowVariant::strict:
        shot.timestamp = strictTime(fields.timestamp);
        break;
    }

    // The type is tested first because get_ref throws when the value is not a string. Any other
    // undo reason is dropped, so a non-empty undoReason set here marks a placeholder.
    if (fields.undoReason.is_string()
        && fields.undoReason.get_ref<const std::string&>() == storage::kPlaceholderShotReason) {
        shot.undoReason = QString::fromLatin1(storage::kPlaceholderShotReason);
    }
    return shot;
}

// Can still raise RecordError, because the timestamp keeps its range check; the other fields are
// taken as they are.
Shot decodeTypedShot(const TypedShotFields& fields, ShotType type)
{
    Shot shot { .timestamp = QDateTime() };
    shot.type = type;
    shot.x = fields.x;
    shot.y = fields.y;
    shot.decimalScore = fields.decimalScore;
    shot.score = static_cast<int>(fields.score);
    shot.index = static_cast<int>(fields.shotIndex);
    shot.isInnerTen = fields.isInnerTen;
    shot.timestamp = fromEpoch(fields.timestamp);
    if (fields.placeholder) {
        shot.undoReason = QString::fromLatin1(storage::kPlaceholderShotReason);
    }
    return shot;
}

Shot decodeShotRow(const Json& row, ShotType type, ShotRowVariant variant, bool logTimes)
{
    // ShotFields holds references, so it is built for this one call and must not be kept. The bool
    // maps to all time lines or none; ShotTimeLog::unreadable can only be asked for through
    // decodeShotFields.
    return decodeShotFields(ShotFields { .x = member(row, "x"),
                                .y = member(row, "y"),
                                .decimalScore = member(row, "decimalScore"),
                                .score = member(row, "score"),
                                .shotIndex = member(row, "shotIndex"),
                                .isInnerTen = member(row, "isInnerTen"),
                                .timestamp = member(row, "timestamp"),
                                .undoReason = member(row, "undo_reason") },
        type, variant, logTimes ? ShotTimeLog::everyTime : ShotTimeLog::none);
}

bool isPlaceholderShot(const Shot& shot)
{
    return shot.isPlaceholder();
}

// Misses stay in the result, since a score of 0 does not make a shot a placeholder.
QList<Shot> realShots(const QList<Shot>& shots)
{
    QList<Shot> real;
    real.reserve(shots.size());
    for (const Shot& shot : shots) {
        if (!isPlaceholderShot(shot)) {
            real.append(shot);
        }
    }
    return real;
}

} // namespace tarvex::training
