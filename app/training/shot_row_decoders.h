#pragma once

#include "platform/json.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::training
{

// How forgiving a reader of `shots` and `sighting_shots` rows is. All three need `x`, `y` and
// `decimalScore` as stored numbers and an epoch time within the representable range; they differ
// in what they make of other score and time forms:
//   tolerant — any number for `score` and `shotIndex`; a text time is ISO-8601 or epoch
//              milliseconds, anything unreadable is the current time;
//   lenient  — integers for `score` and `shotIndex`; a text time (a missing one reads as "0") is
//              epoch milliseconds, 0 when it is not a whole number; a real time fails;
//   strict   — integers for `score` and `shotIndex`; the time must be an integer.
enum class ShotRowVariant { tolerant, lenient, strict };

// A row of the table for `type` as a Shot. Fields the rows never supply stay empty, except that a
// recovery placeholder keeps its marker in `undoReason`, so that it is never taken for a real shot
// and a later save writes it back as a placeholder. Raises RecordError for a row the variant cannot
// read. With logTimes set, says how the time was read.
Shot decodeShotRow(const Json& row, ShotType type, ShotRowVariant variant, bool logTimes = false);

// The columns of one shot row that the decoders read; a missing column is null.
struct ShotFields {
    const Json& x;
    const Json& y;
    const Json& decimalScore;
    const Json& score;
    const Json& shotIndex;
    const Json& isInnerTen;
    const Json& timestamp;
    const Json& undoReason;
};

// Which of the tolerant decoder's time lines are printed: none, only those for a time it could not
// read, or also one per time it read.
enum class ShotTimeLog { none, unreadable, everyTime };

// decodeShotRow for values read straight from a statement's columns.
Shot decodeShotFields(const ShotFields& fields, ShotType type, ShotRowVariant variant, ShotTimeLog log);

// The usual stored form of a shot row: numbers for `x`, `y` and `decimalScore`, integers for
// `score`, `shotIndex` and `timestamp`.
struct TypedShotFields {
    double x = 0.0;
    double y = 0.0;
    double decimalScore = 0.0;
    qint64 score = 0;
    qint64 shotIndex = 0;
    qint64 timestamp = 0;
    // `isInnerTen` is the integer 1.
    bool isInnerTen = false;
    // `undo_reason` is the placeholder marker.
    bool placeholder = false;
};

// What decodeShotFields gives for a row of the usual form, under every variant and without the
// per-time log line; read without building a value per column.
Shot decodeTypedShot(const TypedShotFields& fields, ShotType type);

// A shot that session recovery wrote in place of a lost one.
bool isPlaceholderShot(const Shot& shot);
// The shots that are not placeholders, in order.
QList<Shot> realShots(const QList<Shot>& shots);

} // namespace tarvex::training
