#pragma once

#include "platform/json.h"
#include "display_protocol/tv_role.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tarvex::display_protocol
{

// One view of a rotation, shown for its seconds.
struct PlaylistStep {
    TvDisplayRole view = TvDisplayRole::leaderboard;
    std::optional<Json> config;
    int durationSeconds = 20;
};

// A rotation of views, in the same JSON form in every message, preference and table.
struct TvPlaylist {
    std::optional<QString> id;
    std::optional<QString> name;
    QList<PlaylistStep> steps;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    int stepCount() const { return static_cast<int>(steps.size()); }
};

// {"view", "config" (null when none), "durationSeconds"}, in that order.
Json playlistStepToJson(const PlaylistStep& step);
// Throws std::invalid_argument for a wrong-typed key or a value that is not an object.
PlaylistStep playlistStepFromJson(const Json& value);
// Absent fields leave their keys out.
Json tvPlaylistToJson(const TvPlaylist& playlist);
TvPlaylist tvPlaylistFromJson(const Json& value);
// A bare array of steps (the stored current rotation).
TvPlaylist tvPlaylistFromStepsJson(const Json& steps);
Json playlistStepsToJson(const QList<PlaylistStep>& steps);

// "2026-03-14T09:05:00.000" for a local time, with "Z" for UTC.
QString playlistDateText(const QDateTime& time);
// Any ISO 8601 date and time; none for other text.
std::optional<QDateTime> playlistDateFromText(const QString& text);

int totalSeconds(const TvPlaylist& playlist);
// "Empty", "2 steps, 40s loop", "3 steps, 1m 30s loop".
QString playlistSummary(const TvPlaylist& playlist);

} // namespace tarvex::display_protocol

Q_DECLARE_METATYPE(tarvex::display_protocol::TvPlaylist)
