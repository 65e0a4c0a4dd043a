#pragma once

#include "platform/json.h"
#include "training/session_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::training
{

// One scored shot. Positions and distances in millimetres from the target centre.
struct Shot {
    double x = 0.0;
    double y = 0.0;
    int score = 0;
    // One decimal place, at most 10.9.
    double decimalScore = 0.0;
    bool isInnerTen = false;
    // An instant: shots read from the database hold it in UTC, so date and time fields are read
    // through toLocalTime().
    QDateTime timestamp = QDateTime::currentDateTime();
    ShotType type = ShotType::match;
    // Position within its series, as the producer numbers it.
    int index = 0;
    double radius = 0.0;
    // Copied through as the producer gives it.
    double angle = 0.0;
    bool miss = false;
    bool wasUndone = false;
    std::optional<QDateTime> undoTimestamp {};
    std::optional<QString> undoReason {};
    std::optional<double> originalScore {};
    // Reported by 25 m targets with the shot; never stored.
    std::optional<double> shotTime {};
    // The target (1 to 5) of a rapid-fire series the shot was fired at; never stored.
    std::optional<int> targetNumber {};
    // The headband's focus at the shot and whether the shooter blinked within 500 ms of it. None of the
    // map forms above writes them: the shot columns and player files that carry them write them by name.
    std::optional<double> focusLevel {};
    bool eyeBlinkDetected = false;

    // General form: lane messages, the per-lane store.
    Json toMap() const;
    // toMap()'s text as its dump writes it, appended to `out`: for a range's stream of lane
    // messages, where a tree made for each shot would only be written out once.
    void appendMapText(std::string& out) const;
    // General form plus "shotType" and "shotIndex", for shot lists kept as JSON text.
    Json toStoredListMap() const;
    // Player files and account sync.
    Json toTransferMap() const;
    // A row of `shots` or `sighting_shots`; the table tells the type.
    Json toRow(const QString& seriesId) const;

    // Tolerant reader of the stored-list form and other shot maps. Reads
    // "shotType" and "shotIndex", not "type" and "index". Never throws: an
    // unreadable map gives the fallback shot.
    static Shot fromMap(const Json& map);
    // All numbers 0, not an inner ten, timestamp now, a match shot.
    static Shot fallback();

    // Session recovery wrote it in place of a lost shot: it keeps its place in its series but
    // never counts, is never drawn and never analysed.
    bool isPlaceholder() const;

    // The warning line of a shot a host did not take: why, then when and where it landed, so that
    // a range officer or coach can still find it afterwards.
    QString ignoredLine(const QString& why) const;

    bool operator==(const Shot& other) const = default;
};

} // namespace tarvex::training
