#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "players/player_event.h"
#include "players/player_file_biometrics.h"
#include "players/player_repository.h"
#include "shell/system_actions.h"
#include "storage/database_helper.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::players
{

// Player files of the full layout: the players screen's export and the automatic backups write them,
// and the import reads files of every layout (and the foreign athlete-results document) back into
// players. A file that fails as a whole changes nothing: its player, events, sessions and streams
// are written in one transaction, and a photo restored for it is removed again.
class PlayerFileService : public QObject
{
    Q_OBJECT

public:
    // One message per picked file, in the order picked.
    using ImportResult = QList<QPair<QString, QString>>;

    PlayerFileService(storage::DatabaseHelper& helper, PlayerRepository& players,
        training::SessionStore& sessions, std::shared_ptr<PlayerFileBiometrics> biometrics = {},
        QObject* parent = nullptr);

    // The document and whether the player's sessions could be read at all (a session that cannot be
    // decoded is left out with its log line; a failed read leaves them all out).
    struct ExportDocument {
        Json document;
        bool sessionsRead = true;
    };
    QCoro::Task<ExportDocument> buildExportDocument(Player player);
    QCoro::Task<Json> buildPlayerExportMap(Player player);
    Json exportPlayerFile(const QList<training::Session>& sessions, const QHash<QString, Json>& biometrics,
        const QList<PlayerEvent>& events, Json playerObject) const;

    // "Tarvex_Exports" in the application documents folder (created), else that folder; none
    // without either.
    static std::optional<QString> playerExportDirectory();
    // "Downloads" in HOME (else USERPROFILE) when it exists.
    static std::optional<QString> playerExportFolder();
    // UTF-8 text, compact or indented; replaces the file. Raises std::runtime_error on failure.
    static void writeDocument(const QString& path, const Json& document, int indent = -1);

    // The import through the file picker; "error" → "No files selected" when nothing was picked.
    QCoro::Task<ImportResult> importPlayerFile(shell::SystemActions& actions);
    QCoro::Task<ImportResult> importFiles(QList<shell::PickedFile> files);
    // One decoded file; its message.
    QCoro::Task<QString> importPlayerData(Json file);
    // Puts the file's photo into the photos folder and its path into "photoPath"; the files written.
    // Only a bare file name is looked up, inside the export folder; any other path is dropped.
    static QStringList restorePlayerPhoto(Json& player);

    // The players screen's export: the path written, "Export cancelled" or "Error: " and the error.
    QCoro::Task<QString> exportPlayerWithDialog(Player player, shell::SystemActions& actions);

    // One result per player id, in the players' order: the path written or "Error: " and the error.
    using SelectedExportResult = QList<QPair<QString, QString>>;
    // Asks for the folder, then writes each player's file there under its interactive name; one
    // failure does not stop the others. {"error", "Export cancelled"} without a folder. A player
    // whose id is in refused is not written: "Error: PIN not verified".
    QCoro::Task<SelectedExportResult> writeSelectedPlayerFiles(
        QList<Player> players, shell::SystemActions& actions, QSet<QString> refused = {});

private:
    // Moves the photo that building the export staged next to the player's file in folder.
    static void moveStagedPhotoInto(const QString& playerId, const QString& folder);

    storage::DatabaseHelper& m_helper;
    PlayerRepository& m_players;
    training::SessionStore& m_sessions;
    std::shared_ptr<PlayerFileBiometrics> m_biometrics;
};

} // namespace tarvex::players
