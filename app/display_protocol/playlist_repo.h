#pragma once

#include "display_protocol/tv_playlist.h"

#include <QDateTime>
#include <QObject>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::display_protocol
{

// The controller's library of TV playlists, shared by the TVs, in the table tv_playlists of the
// application database. The table is created on first use. Database errors reach the caller; a row
// whose steps cannot be read is left out of the list with a log line, so one broken row never hides
// the others.
class PlaylistRepo : public QObject
{
    Q_OBJECT

public:
    // A shared playlist is outside input kept in the database: bounded.
    static constexpr int kMaxSharedSteps = 1000;
    static constexpr int kMaxSharedNameLength = 200;
    // Playlists a range uses are a handful per TV; the caps keep any one TV, and all of them together,
    // from filling the controller's database.
    static constexpr int kMaxPlaylistsPerTv = 50;
    static constexpr int kMaxPlaylists = 500;
    // A device can call itself any number of TVs; the TVs of one address keep a few TVs' share.
    static constexpr int kMaxPlaylistsPerAddress = 2 * kMaxPlaylistsPerTv;

    // What a TV's share came to: the stored playlist, or why nothing was stored.
    struct ShareOutcome {
        std::optional<TvPlaylist> saved;
        QString refusal;
    };

    explicit PlaylistRepo(
        storage::DatabaseHelper& database, std::function<QDateTime()> clock = {}, QObject* parent = nullptr);

    QCoro::Task<> ensureTable();
    // Most recently updated first.
    QCoro::Task<QList<TvPlaylist>> listTvPlaylists();
    // Insert or replace by id (a new UUID when it has none); the name given, else its own, else
    // "Playlist <local date and time to the minute>". Answers the stored playlist.
    QCoro::Task<TvPlaylist> saveTvPlaylistRow(TvPlaylist playlist, std::optional<QString> name);
    QCoro::Task<> deleteTvPlaylistRow(QString id);
    // A playlist a TV shares: it replaces a stored row only when that TV made the row from the same
    // address (the rows of other TVs or addresses, and those stored before TVs were told apart, are
    // kept and the share is stored as a copy under a new id); a new row is refused past the caps of
    // the TV and of its address, and in a full library takes the place of the oldest row of the
    // address keeping the most, when that address keeps more than this one would.
    QCoro::Task<ShareOutcome> saveSharedPlaylist(
        TvPlaylist playlist, std::optional<QString> name, QString tvId, QString address);

    // Why a shared playlist under that name is refused; none when it may be stored.
    static std::optional<QString> sharedPlaylistRefusal(const TvPlaylist& playlist, const QString& name);
    // A row's playlist; throws when its steps are not a list of steps.
    static TvPlaylist playlistFromRow(const Json& row);

private:
    QDateTime now() const;
    // The table made and the connection open; null when the repository went meanwhile.
    QCoro::Task<storage::Database*> openTable();
    TvPlaylist storeRow(storage::Database& db, TvPlaylist playlist, std::optional<QString> name);
    // A place in a full library for a share from the address; false when there is none to make.
    static bool makeRoomFor(storage::Database& db, const QString& address);

    storage::DatabaseHelper& m_database;
    std::function<QDateTime()> m_clock;
    bool m_tableReady = false;
};

} // namespace tarvex::display_protocol
