#include "display_protocol/playlist_repo.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QPointer>
#include <QUuid>

#include <stdexcept>

namespace tarvex::display_protocol
{

namespace
{

void playlistRepoLog(const QString& text)
{
    debugLog("PlaylistRepo", text);
}

} // namespace

PlaylistRepo::PlaylistRepo(
    storage::DatabaseHelper& database, std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_clock(std::move(clock))
{
}

QDateTime PlaylistRepo::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QCoro::Task<> PlaylistRepo::ensureTable()
{
    if (m_tableReady) {
        co_return;
    }
    QPointer<PlaylistRepo> self(this);
    storage::Database* db = co_await m_database.database();
    if (!self) {
        co_return;
    }
    db->execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS tv_playlists(id TEXT PRIMARY KEY, name TEXT NOT NULL, "
                       "stepsJson TEXT NOT NULL, createdAt TEXT NOT NULL, updatedAt TEXT NOT NULL)"));
    // Which TV made which row, beside the playlists' own table so that its form stays as it is.
    db->execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tv_playlist_owners(id TEXT PRIMARY KEY, tvId TEXT NOT NULL)"));
    // And from which address: a TV's id is only what it says of itself, its address is where it is.
    db->execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tv_playlist_origins(id TEXT PRIMARY KEY, address TEXT NOT NULL)"));
    if (!m_tableReady) {
        m_tableReady = true;
        playlistRepoLog(QStringLiteral("Table ready"));
    }
}

TvPlaylist PlaylistRepo::playlistFromRow(const Json& row)
{
    const Json steps = parseJson(jsonString(row, "stepsJson"));
    if (!steps.is_array()) {
        throw std::invalid_argument("stepsJson is not a list");
    }
    TvPlaylist playlist = tvPlaylistFromStepsJson(steps);
    playlist.id = jsonString(row, "id");
    playlist.name = jsonString(row, "name");
    playlist.createdAt = playlistDateFromText(jsonString(row, "createdAt"));
    playlist.updatedAt = playlistDateFromText(jsonString(row, "updatedAt"));
    return playlist;
}

QCoro::Task<storage::Database*> PlaylistRepo::openTable()
{
    QPointer<PlaylistRepo> self(this);
    co_await ensureTable();
    if (!self) {
        co_return nullptr;
    }
    storage::Database* db = co_await m_database.database();
    co_return self ? db : nullptr;
}

QCoro::Task<QList<TvPlaylist>> PlaylistRepo::listTvPlaylists()
{
    storage::Database* db = co_await openTable();
    if (db == nullptr) {
        co_return {};
    }
    QList<TvPlaylist> playlists;
    const QList<Json> rows
        = db->rawQuery(QStringLiteral("SELECT * FROM tv_playlists ORDER BY updatedAt DESC"));
    for (const Json& row : rows) {
        try {
            playlists.append(playlistFromRow(row));
        } catch (const std::exception& e) {
            playlistRepoLog(
                QStringLiteral("Skipping playlist %1: %2").arg(jsonString(row, "id"), errorText(e)));
        }
    }
    co_return playlists;
}

QCoro::Task<TvPlaylist> PlaylistRepo::saveTvPlaylistRow(TvPlaylist playlist, std::optional<QString> name)
{
    storage::Database* db = co_await openTable();
    if (db == nullptr) {
        throw std::runtime_error("playlist store closed");
    }
    co_return storeRow(*db, std::move(playlist), std::move(name));
}

TvPlaylist PlaylistRepo::storeRow(storage::Database& db, TvPlaylist playlist, std::optional<QString> name)
{
    const QDateTime stamp = now();
    const QString id = playlist.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString storedName = name.value_or(playlist.name.value_or(
        QStringLiteral("Playlist ") + stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    const QDateTime createdAt = playlist.createdAt.value_or(stamp);
    const QList<Json> args { Json(id), Json(storedName), Json(jsonText(playlistStepsToJson(playlist.steps))),
        Json(playlistDateText(createdAt)), Json(playlistDateText(stamp)) };
    db.execute(
        QStringLiteral("INSERT OR REPLACE INTO tv_playlists (id, name, stepsJson, createdAt, updatedAt) "
                       "VALUES (?, ?, ?, ?, ?)"),
        args);
    playlistRepoLog(QStringLiteral("Saved \"%1\" (%2)").arg(storedName, id));
    playlist.id = id;
    playlist.name = storedName;
    playlist.createdAt = createdAt;
    playlist.updatedAt = stamp;
    return playlist;
}

QCoro::Task<> PlaylistRepo::deleteTvPlaylistRow(QString id)
{
    storage::Database* db = co_await openTable();
    if (db == nullptr) {
        co_return;
    }
    const QList<Json> args { Json(id) };
    db->execute(QStringLiteral("DELETE FROM tv_playlists WHERE id = ?"), args);
    db->execute(QStringLiteral("DELETE FROM tv_playlist_owners WHERE id = ?"), args);
    db->execute(QStringLiteral("DELETE FROM tv_playlist_origins WHERE id = ?"), args);
    playlistRepoLog(QStringLiteral("Deleted ") + id);
}

QCoro::Task<PlaylistRepo::ShareOutcome> PlaylistRepo::saveSharedPlaylist(
    TvPlaylist playlist, std::optional<QString> name, QString tvId, QString address)
{
    storage::Database* db = co_await openTable();
    if (db == nullptr) {
        throw std::runtime_error("playlist store closed");
    }
    const auto count = [db](const QString& sql, const QList<Json>& args) {
        const Json value = db->queryValue(sql, args);
        return value.is_number_integer() ? value.get<qint64>() : qint64(0);
    };
    bool replaces = false;
    if (playlist.id) {
        const QList<Json> id { Json(*playlist.id) };
        const bool stored = count(QStringLiteral("SELECT COUNT(*) FROM tv_playlists WHERE id = ?"), id) > 0;
        const bool own
            = count(QStringLiteral("SELECT COUNT(*) FROM tv_playlist_owners WHERE id = ? AND tvId = ?"),
                  { Json(*playlist.id), Json(tvId) })
                > 0
            && count(QStringLiteral("SELECT COUNT(*) FROM tv_playlist_origins WHERE id = ? AND address = ?"),
                   { Json(*playlist.id), Json(address) })
                > 0;
        if (stored && !own) {
            playlistRepoLog(QStringLiteral("Playlist %1 is not %2's: the share is kept as a copy")
                                .arg(*playlist.id, tvId));
            playlist.id.reset();
        }
        replaces = stored && own;
    }
    if (!replaces) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM tv_playlist_owners WHERE tvId = ?"), { Json(tvId) })
            >= kMaxPlaylistsPerTv) {
            co_return ShareOutcome { std::nullopt,
                QStringLiteral("this TV already has %1 playlists stored, the most one TV may keep")
                    .arg(kMaxPlaylistsPerTv) };
        }
        // New ids cost a device nothing: its address bounds what all of its TVs keep.
        if (count(QStringLiteral("SELECT COUNT(*) FROM tv_playlist_origins WHERE address = ?"),
                { Json(address) })
            >= kMaxPlaylistsPerAddress) {
            co_return ShareOutcome { std::nullopt,
                QStringLiteral(
                    "the TVs of %1 already have %2 playlists stored, the most one address may keep")
                    .arg(address)
                    .arg(kMaxPlaylistsPerAddress) };
        }
        if (count(QStringLiteral("SELECT COUNT(*) FROM tv_playlists"), {}) >= kMaxPlaylists
            && !makeRoomFor(*db, address)) {
            co_return ShareOutcome {
                std::nullopt,
                QStringLiteral("the library already holds %1 playlists, the most it keeps").arg(kMaxPlaylists)
            };
        }
    }
    // No wait between the counts and the writes: shares that arrive together cannot pass the caps.
    const TvPlaylist saved = storeRow(*db, std::move(playlist), std::move(name));
    db->execute(QStringLiteral("INSERT OR REPLACE INTO tv_playlist_owners (id, tvId) VALUES (?, ?)"),
        { Json(saved.id.value_or(QString())), Json(tvId) });
    db->execute(QStringLiteral("INSERT OR REPLACE INTO tv_playlist_origins (id, address) VALUES (?, ?)"),
        { Json(saved.id.value_or(QString())), Json(address) });
    co_return ShareOutcome { saved, QString() };
}

bool PlaylistRepo::makeRoomFor(storage::Database& db, const QString& address)
{
    // The library is the range's, and a device can take as many addresses as it likes: at the total
    // the address keeping the most gives up its oldest share when it keeps more than the sharer's would
    // after this one, so that a few addresses cannot fill the library for every TV of the range. Rows
    // of no known address (the officer's own, those from before) never give way.
    const QList<Json> busiest
        = db.rawQuery(QStringLiteral("SELECT address, COUNT(*) AS kept FROM tv_playlist_origins GROUP BY "
                                     "address ORDER BY kept DESC LIMIT 1"));
    if (busiest.isEmpty()) {
        return false;
    }
    const QString holder = jsonString(busiest.first(), "address");
    const qint64 kept = busiest.first().value("kept", qint64(0));
    const Json own = db.queryValue(
        QStringLiteral("SELECT COUNT(*) FROM tv_playlist_origins WHERE address = ?"), { Json(address) });
    if (kept <= (own.is_number_integer() ? own.get<qint64>() : 0) + 1) {
        return false;
    }
    const Json oldest
        = db.queryValue(QStringLiteral("SELECT o.id FROM tv_playlist_origins o JOIN tv_playlists p "
                                       "ON p.id = o.id WHERE o.address = ? ORDER BY p.updatedAt, "
                                       "p.createdAt LIMIT 1"),
            { Json(holder) });
    if (!oldest.is_string()) {
        return false;
    }
    const QList<Json> id { oldest };
    db.execute(QStringLiteral("DELETE FROM tv_playlists WHERE id = ?"), id);
    db.execute(QStringLiteral("DELETE FROM tv_playlist_owners WHERE id = ?"), id);
    db.execute(QStringLiteral("DELETE FROM tv_playlist_origins WHERE id = ?"), id);
    playlistRepoLog(QStringLiteral("Playlist %1 of %2 gives its place to a share from %3 (%4 kept by %2)")
                        .arg(QString::fromStdString(oldest.get<std::string>()), holder, address)
                        .arg(kept));
    return true;
}

std::optional<QString> PlaylistRepo::sharedPlaylistRefusal(const TvPlaylist& playlist, const QString& name)
{
    if (playlist.steps.size() > kMaxSharedSteps) {
        return QStringLiteral("%1 steps, more than %2").arg(playlist.steps.size()).arg(kMaxSharedSteps);
    }
    if (name.size() > kMaxSharedNameLength) {
        return QStringLiteral("a name of %1 characters, more than %2")
            .arg(name.size())
            .arg(kMaxSharedNameLength);
    }
    return std::nullopt;
}

} // namespace tarvex::display_protocol

#include "moc_playlist_repo.cpp"
