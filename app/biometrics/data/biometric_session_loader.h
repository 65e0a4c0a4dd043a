#pragma once

#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>


namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The stored signal rows of one player's recordings, read only when the recording is that player's
// alone: a recording another shooter shares gives empty lists without its tables being read.
class BiometricSessionLoader
{
public:
    BiometricSessionLoader(storage::Database& db, QString playerId);

    QList<Json> loadRPeakRows(const QString& sessionId);
    QList<Json> loadShotEcgWindows(const QString& sessionId);
    QList<Json> loadShotEmgWindows(const QString& sessionId);
    QList<Json> loadBlinkEvents(const QString& sessionId);
    QList<Json> loadFocusRows(const QString& sessionId);

private:
    using RowQuery = QList<Json> (*)(storage::Database&, const QString&);
    QList<Json> runIfSoleShooter(const QString& sessionId, RowQuery query);

    storage::Database& m_db;
    QString m_playerId;
    QHash<QString, bool> m_sole;
};

} // namespace tarvex::biometrics
