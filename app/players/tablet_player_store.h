#pragma once

#include "players/tablet_player.h"
#include "training/event_type.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::players
{

// The local profiles of a lane tablet, in a database file of their own ("tablet_players.db" in the
// application support folder, schema version 1). The file is opened on first use and kept open.
// Calls raise the database's error; the callers log it.
class TabletPlayerStore
{
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    static constexpr int kSchemaVersion = 1;
    static constexpr char kFileName[] = "tablet_players.db";

    // An empty path: kFileName in the application support folder at the first use.
    explicit TabletPlayerStore(QString path = {}, Clock clock = {});
    ~TabletPlayerStore();

    // Newest first.
    QCoro::Task<QList<TabletPlayer>> listTabletPlayers();
    // The name is trimmed; an empty one raises std::invalid_argument and stores nothing.
    QCoro::Task<TabletPlayer> createTabletPlayer(QString name, bool isMale, training::EventType eventType);
    // Whether a row was deleted.
    QCoro::Task<bool> deleteTabletPlayer(QString id);

    // The file, once opened.
    QString path() const { return m_path; }

private:
    storage::Database& database();

    QString m_path;
    Clock m_clock;
    std::unique_ptr<storage::Database> m_db;
    qint64 m_lastIdMs = 0;
};

} // namespace tarvex::players
