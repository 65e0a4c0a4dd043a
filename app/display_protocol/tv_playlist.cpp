/*
 * Converts rotations of TV views between TvPlaylist and JSON, and works out their length and the
 * short text that describes them. Reading goes from the playlist object to its steps array and
 * then to the single step, and writing follows the same path. A value of the wrong shape throws at
 * the level that meets it, so one bad step fails the whole playlist. Dates pass through text, and
 * text that is no date simply gives none.
 */
#include "display_protocol/tv_playlist.h"

#include "platform/whole_number.h"
#include "display_protocol/tv_json_fields.h"

#include <stdexcept>

namespace tarvex::display_protocol
{

namespace
{

std::optional<QDateTime> playlistDate(const Json& object, const char* key)
{
    const std::optional<QString> text = fields::text(object, key);
    return text ? playlistDateFromText(*text) : std::nullopt;
}

} // namespace

Json playlistStepToJson(const PlaylistStep& step)
{
    return Json { { "view", tvDisplayRoleName(step.view) }, { "config", step.config.value_or(Json(nullptr)) },
        { "durationSeconds", step.durationSeconds } };
}

PlaylistStep playlistStepFromJson(const Json& value)
{
    if (!value.is_object()) {
        throw std::invalid_argument("playlist step is not an object");
    }
    PlaylistStep step;
    if (const std::optional<QString> view = fields::text(value, "view")) {
        // A view name that is not known turns the step into a leaderboard step instead of failing
        // it.
        step.view = tvDisplayRoleOrLeaderboard(*view);
    }
    if (const Json* config = fields::object(value, "config")) {
        step.config = *config;
    }
    // The fallback is the fresh step's own default, so a step without a duration gets 20 seconds.
    step.durationSeconds = fields::integer(value, "durationSeconds").value_or(step.durationSeconds);
    return step;
}

Json playlistStepsToJson(const QList<PlaylistStep>& steps)
{
    // Json::array() makes an empty list come out as []; a plain Json would be written as null,
    // which tvPlaylistFromStepsJson refuses.
    Json list = Json::array();
    for (const PlaylistStep& step : steps) {
        list.push_back(playlistStepToJson(step));
    }
    return list;
}

Json tvPlaylistToJson(const TvPlaylist& playlist)
{
    Json json = Json::object();
    if (playlist.id) {
        json["id"] = *playlist.id;
    }
    if (playlist.name) {
        json["name"] = *playlist.name;
    }
    json["steps"] = playlistStepsToJson(playlist.steps);
    if (playlist.createdAt) {
        json["createdAt"] = playlistDateText(*playlist.createdAt);
    }
    if (playlist.updatedAt) {
        json["updatedAt"] = playlistDateText(*playlist.updatedAt);
    }
    return json;
}

TvPlaylist tvPlaylistFromStepsJson(const Json& steps)
{
    if (!steps.is_array()) {
        throw std::invalid_argument("playlist steps are not a list");
    }
    TvPlaylist playlist;
    for (const Json& step : steps) {
        playlist.steps.append(playlistStepFromJson(step));
    }
    return playlist;
}

TvPlaylist tvPlaylistFromJson(const Json& value)
{
    if (!value.is_object()) {
        throw std::invalid_argument("playlist is not an object");
    }
    const Json* steps = fields::value(value, "steps");
    // A playlist without steps reads as an empty one. The steps reader fills in the steps alone,
    // so the id, name and dates are set afterwards.
    TvPlaylist playlist = steps != nullptr ? tvPlaylistFromStepsJson(*steps) : TvPlaylist {};
    playlist.id = fields::text(value, "id");
    playlist.name = fields::text(value, "name");
    playlist.createdAt = playlistDate(value, "createdAt");
    playlist.updatedAt = playlistDate(value, "updatedAt");
    return playlist;
}

QString playlistDateText(const QDateTime& time)
{
    // Times carry milliseconds only, so the microsecond digits (written only when not zero) never show.
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (time.timeSpec() == Qt::UTC) {
        text += QLatin1Char('Z');
    }
    return text;
}

std::optional<QDateTime> playlistDateFromText(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime::fromString(text, Qt::ISODate);
    }
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

int totalSeconds(const TvPlaylist& playlist)
{
    // The sum is kept in 64 bits, so that adding several large durations cannot overflow before
    // the conversion to int.
    qint64 total = 0;
    for (const PlaylistStep& step : playlist.steps) {
        total += step.durationSeconds;
    }
    return wholeNumber<int>(static_cast<double>(total));
}

QString playlistSummary(const TvPlaylist& playlist)
{
    if (playlist.steps.isEmpty()) {
        return QStringLiteral("Empty");
    }
    const int total = totalSeconds(playlist);
    const int minutes = total / 60;
    // The remainder takes the sign of the total in C++, and adding 60 brings it into 0 to 59: 90
    // gives 30, and -10 gives 50.
    const int seconds = ((total % 60) + 60) % 60;
    QString time;
    // A total of 40 reads "40s", 90 reads "1m 30s" and 120 reads "1m", without its zero seconds.
    if (minutes == 0) {
        time = QStringLiteral("%1s").arg(seconds);
    } else {
        time = QStringLiteral("%1m").arg(minutes);
        if (seconds > 0) {
            time += QStringLiteral(" %1s").arg(seconds);
        }
    }
    return QStringLiteral("%1 steps, %2 loop").arg(playlist.steps.size()).arg(time);
}

} // namespace tarvex::display_protocol
