#pragma once

#include "platform/json.h"
#include "storage/database.h"
#include "training/session.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvex::training
{

// The `series`, `shots` and `sighting_shots` rows that the critical save writes for one session,
// in the order it writes them, as plain values: what a save compares with the previous one to
// write only what changed.
class SessionRows
{
public:
    // One `shots` or `sighting_shots` row without its `seriesId`.
    struct Shot {
        double x = 0.0;
        double y = 0.0;
        int score = 0;
        double decimalScore = 0.0;
        int isInnerTen = 0;
        std::int64_t timestamp = 0;
        int shotIndex = 0;
        int wasUndone = 0;
        Json undoTimestamp;
        Json undoReason;
        Json originalScore;
        // The shot's time as the session held it: a later save of the same shot takes `timestamp`
        // from here instead of converting the time again.
        QDateTime time;

        // The same row; `time` is not part of it.
        bool operator==(const Shot& other) const;
    };

    struct Series {
        QString id;
        std::string idUtf8;
        int seriesIndex = 0;
        int totalScore = 0;
        double decimalTotalScore = 0.0;
        int isComplete = 0;
        int undoCount = 0;
        std::vector<Shot> shots;
        std::vector<Shot> sightingShots;

        // The same `series` row; the shots are compared apart.
        bool sameRow(const Series& other) const;
    };

    // The rows of the session's series, leaving out (and logging) the shots the save skips. Rows of
    // an earlier save of the session lend the milliseconds of the shots whose time is unchanged.
    static SessionRows of(const training::Session& session, const SessionRows* earlier = nullptr);

    std::vector<Series> series;
    // Two series of the list share an id: only a full rewrite stores them as the save does.
    bool repeatsIds = false;

    // Writes one series row with insert-or-replace, then its shots.
    static void insertSeries(storage::Database& db, const std::string& sessionId, const Series& series);
    // Updates the columns of an existing series row in place, which keeps its shots.
    static void updateSeries(storage::Database& db, const Series& series);
    static void insertShots(storage::Database& db, const char* table, const std::string& seriesId,
        const std::vector<Shot>& shots, std::size_t from = 0);
    // Deletes the series row and its shots of both kinds.
    static void deleteSeries(storage::Database& db, const std::string& seriesId);
};

} // namespace tarvex::training
