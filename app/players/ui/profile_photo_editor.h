#pragma once

#include "players/player.h"
#include "players/ui/profile_services.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace tarvex::players
{

// Writes avatarId and updatedAt of one players row; false on failure (logged).
QCoro::Task<bool> writePlayerAvatarId(storage::DatabaseHelper& helper, QString playerId, QString avatarId);
// Writes photoPath and updatedAt of one players row. Raises on failure.
QCoro::Task<> writePlayerPhotoPath(storage::DatabaseHelper& helper, QString playerId, QString photoPath);

// The profile picture's changes: a picked photo waits as pending until it is saved or cancelled; a
// chosen avatar is stored at once.
class ProfilePhotoEditor : public QObject
{
    Q_OBJECT

public:
    explicit ProfilePhotoEditor(ProfileServices services, QObject* parent = nullptr);

    const std::optional<QString>& pendingPhotoPath() const { return m_pending; }
    bool hasUnsavedChanges() const { return m_unsaved; }

    // "Update Profile Photo?" with "Cancel", "Choose Avatar" and "Change Photo".
    QCoro::Task<> openUpdatePhotoDialog(QWidget* screen, Player player);
    void applyPickedPhoto(QWidget* screen, const QString& path);
    // "Save Changes"; the stored path, none when nothing was stored.
    QCoro::Task<std::optional<QString>> saveProfilePhoto(QWidget* screen, QString playerId);
    // "Cancel" of the pending photo: nothing is stored or deleted.
    void cancel();

Q_SIGNALS:
    void changed();
    void avatarStored(QString avatarId);

private:
    QCoro::Task<> changePhoto(QWidget* screen, Player player);
    QCoro::Task<> chooseAvatar(QWidget* screen, Player player);

    ProfileServices m_services;
    std::optional<QString> m_pending;
    bool m_unsaved = false;
};

} // namespace tarvex::players
