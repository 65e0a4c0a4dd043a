#pragma once

#include "platform/json.h"
#include "players/player_file_biometrics.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The seven per-signal row lists of one recording, in time order.
struct SessionBiometricsBundle {
    QList<Json> focusRows;
    QList<Json> blinkRows;
    QList<Json> rpeakRows;
    QList<Json> ecgRows;
    QList<Json> emgRows;
    QList<Json> shotEmgWindows;
    QList<Json> shotEcgWindows;
};

SessionBiometricsBundle loadBiometricsBundle(storage::Database& db, const QString& recordingSessionId);
// The rows whose time lies in [fromMs, toMs]; rows without a time are dropped.
SessionBiometricsBundle filterBundleByTime(const SessionBiometricsBundle& bundle, qint64 fromMs, qint64 toMs);
// The "biometrics" object of a player file, column-wise; none when every list is empty.
std::optional<Json> biometricsSectionFromBundle(const SessionBiometricsBundle& bundle);
// The biometrics object of each of the player's sessions ({"id": ...} objects) that has data of
// this player alone, by session id.
QHash<QString, Json> collectSessionBiometrics(storage::Database& db, const QString& playerId, const QList<Json>& sessions);

// Player files' headband data from this machine's database.
class HeadbandPlayerFileBiometrics : public players::PlayerFileBiometrics
{
public:
    explicit HeadbandPlayerFileBiometrics(QPointer<storage::DatabaseHelper> helper);

    void hydrateShots(QList<training::Session>& sessions) override;
    void attachShotBiometrics(const training::Session& session, Json& sessionObject) override;
    QHash<QString, Json> sessionBiometrics(const QString& playerId, const QList<Json>& sessions) override;

private:
    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace tarvex::biometrics
