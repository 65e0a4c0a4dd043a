#include "players/tablet_player_store.h"

#include "platform/paths.h"
#include "storage/database.h"
#include "storage/database_exception.h"

#include <QDateTime>
#include <QDir>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

const QString kTabletPlayersTable = QStringLiteral("tablet_players");

} // namespace

TabletPlayerStore::TabletPlayerStore(QString path, Clock clock)
    : m_path(std::move(path))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

TabletPlayerStore::~TabletPlayerStore() = default;

storage::Database& TabletPlayerStore::database()
{
    if (m_db) {
        return *m_db;
    }
    if (m_path.isEmpty()) {
        const QString folder = Paths::ensureApplicationSupport();
        if (folder.isEmpty()) {
            throw storage::DatabaseException(
                QStringLiteral("No application support folder for the local profiles"));
        }
        m_path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    }
    auto db = std::make_unique<storage::Database>(m_path);
    if (db->userVersion() == 0) {
        db->transaction([](storage::Database& fresh) {
            fresh.execute(
                QStringLiteral("CREATE TABLE IF NOT EXISTS tablet_players ("
                               "id TEXT PRIMARY KEY, name TEXT NOT NULL, gender TEXT, eventType TEXT, "
                               "createdAt TEXT NOT NULL)"));
            fresh.setUserVersion(kSchemaVersion);
        });
    }
    m_db = std::move(db);
    return *m_db;
}

QCoro::Task<QList<TabletPlayer>> TabletPlayerStore::listTabletPlayers()
{
    const QList<Json> rows = database().query(kTabletPlayersTable, {}, {}, QStringLiteral("createdAt DESC"));
    QList<TabletPlayer> players;
    players.reserve(rows.size());
    for (const Json& row : rows) {
        players.append(TabletPlayer::fromMap(row));
    }
    co_return players;
}

QCoro::Task<TabletPlayer> TabletPlayerStore::createTabletPlayer(
    QString name, bool isMale, training::EventType eventType)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw std::invalid_argument("A local profile needs a name");
    }
    // Two profiles made within one millisecond would share an id.
    const qint64 nowMs = qMax(m_clock(), m_lastIdMs + 1);
    TabletPlayer player;
    player.id = QStringLiteral("tablet-") + QString::number(nowMs);
    player.name = trimmed;
    player.isMale = isMale;
    player.eventType = eventType;
    player.createdAt = QDateTime::fromMSecsSinceEpoch(nowMs);
    database().insert(kTabletPlayersTable, player.toMap());
    m_lastIdMs = nowMs;
    co_return player;
}

QCoro::Task<bool> TabletPlayerStore::deleteTabletPlayer(QString id)
{
    co_return database().remove(kTabletPlayersTable, QStringLiteral("id = ?"), { Json(id) }) > 0;
}

} // namespace tarvex::players
