/*
 * Changes a player's picture in two ways, by photo or by avatar, starting from one dialog that
 * asks which. A picked photo is first held in memory as pending: applyPickedPhoto() marks it
 * unsaved, then saveProfilePhoto() writes it or cancel() drops it. An avatar skips that stage and
 * is written as soon as it is chosen. The dialogs and database calls suspend, so the methods hold
 * the editor and mostly the screen weakly and check them before going on.
 */
#include "players/ui/profile_photo_editor.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/ui/avatar_chooser_dialog.h"
#include "players/ui/avatar_photo_picker.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "training/record_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

constexpr const char* kProfilePhotoEditorTag = "ProfilePhotoEditor";

} // namespace

// Reports every standard exception as false after logging it, so callers need no try block. The
// strings are taken by value because the coroutine suspends before it uses them.
QCoro::Task<bool> writePlayerAvatarId(storage::DatabaseHelper& helper, QString playerId, QString avatarId)
{
    try {
        storage::Database* db = co_await helper.database();
        Json columns = Json::object();
        columns["avatarId"] = avatarId;
        columns["updatedAt"] = training::isoJson(QDateTime::currentDateTime());
        // update gives the number of rows changed; 0 means that no player has this id, which
        // counts as failure too.
        co_return db->update(QStringLiteral("players"), columns, QStringLiteral("id = ?"), { playerId }) > 0;
    } catch (const std::exception& e) {
        debugLog(kProfilePhotoEditorTag, QStringLiteral("Error saving avatar: ") + errorText(e));
        co_return false;
    }
}

// Unlike the avatar write, this one throws on failure, because saveProfilePhoto() puts the error's
// text into its notice.
QCoro::Task<> writePlayerPhotoPath(storage::DatabaseHelper& helper, QString playerId, QString photoPath)
{
    storage::Database* db = co_await helper.database();
    Json columns = Json::object();
    columns["photoPath"] = photoPath;
    columns["updatedAt"] = training::isoJson(QDateTime::currentDateTime());
    if (db->update(QStringLiteral("players"), columns, QStringLiteral("id = ?"), { playerId }) == 0) {
        throw std::runtime_error("the player was not found");
    }
}

ProfilePhotoEditor::ProfilePhotoEditor(ProfileServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

QCoro::Task<> ProfilePhotoEditor::openUpdatePhotoDialog(QWidget* screen, Player player)
{
    QPointer<ProfilePhotoEditor> self(this);
    QPointer<QWidget> where(screen);
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("updatePhotoDialog"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 18, 20, 12);
        auto* title = new QLabel(QStringLiteral("Update Profile Photo?"), content);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
        column->addWidget(title);
        column->addWidget(new QLabel(QStringLiteral("Do you want to change your profile photo?"), content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        QPointer<shell::ModalOverlay> dialog(overlay);
        for (const auto& [name, text] :
            { std::pair { "updatePhotoCancel", "Cancel" }, std::pair { "updatePhotoAvatar", "Choose Avatar" },
                std::pair { "updatePhotoChange", "Change Photo" } }) {
            auto* button = new QPushButton(QString::fromLatin1(text), content);
            button->setObjectName(QString::fromLatin1(name));
            button->setFlat(true);
            buttons->addWidget(button);
            // The button's object name doubles as the dialog's answer, so renaming a button also
            // means changing the comparisons after the await.
            const QString answer = QString::fromLatin1(name);
            QObject::connect(button, &QPushButton::clicked, content, [dialog, answer] {
                if (dialog) {
                    if (answer == QStringLiteral("updatePhotoCancel")) {
                        dialog->dismiss();
                    } else {
                        dialog->close(answer);
                    }
                }
            });
        }
        column->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(screen, builder);
    // The dialog may outlast the editor or the screen, and closing it without a choice leaves no
    // answer; in each case nothing further is opened.
    if (!self || !where || !answer) {
        co_return;
    }
    if (answer->toString() == QStringLiteral("updatePhotoChange")) {
        co_await changePhoto(where, player);
    } else if (answer->toString() == QStringLiteral("updatePhotoAvatar")) {
        co_await chooseAvatar(where, player);
    }
}

QCoro::Task<> ProfilePhotoEditor::changePhoto(QWidget* screen, Player player)
{
    QPointer<ProfilePhotoEditor> self(this);
    QPointer<QWidget> where(screen);
    // The actions are captured as a copy instead of through this, so the builder does not depend
    // on the editor.
    const shell::ModalBuilder builder = [player, actions = m_services.actions](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("changePhotoDialog"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 24, 24, 24);
        QPointer<shell::ModalOverlay> dialog(overlay);
        AvatarPhotoPicker::Options options;
        options.photoPath = player.photoPath;
        options.isMale = player.isMale;
        options.diameter = 80;
        options.actions = actions;
        // Picking a photo closes the dialog with the path as its answer, so there is no separate
        // confirm step.
        options.onPhoto = [dialog](const QString& path) {
            if (dialog) {
                dialog->close(path);
            }
        };
        column->addWidget(new AvatarPhotoPicker(options, content), 0, Qt::AlignCenter);
        return content;
    };
    const std::optional<QVariant> picked = co_await shell::showAppDialog(screen, builder);
    if (self && where && picked) {
        applyPickedPhoto(where, picked->toString());
    }
}

// Nothing reaches the database here. The path replaces any earlier pending one and waits for
// saveProfilePhoto().
void ProfilePhotoEditor::applyPickedPhoto(QWidget* screen, const QString& path)
{
    try {
        ProfileBusy busy(screen);
        m_pending = path;
        m_unsaved = true;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        showProfileNotice(screen, QStringLiteral("Error updating photo: ") + errorText(e));
        return;
    }
    showProfileNotice(screen, QStringLiteral("Photo updated successfully"));
}

QCoro::Task<std::optional<QString>> ProfilePhotoEditor::saveProfilePhoto(QWidget* screen, QString playerId)
{
    // Both are needed: after a successful save the pending path remains but is no longer unsaved,
    // so a second save returns nullopt without writing.
    if (!m_pending || !m_unsaved) {
        co_return std::nullopt;
    }
    QPointer<ProfilePhotoEditor> self(this);
    QPointer<QWidget> where(screen);
    const QString path = *m_pending;
    std::shared_ptr<storage::DatabaseHelper> helper = m_services.helper;
    // The error is kept in a variable so that the busy state ends with the block below before any
    // notice is shown.
    std::optional<QString> failure;
    {
        ProfileBusy busy(screen);
        try {
            if (!helper) {
                throw std::runtime_error("the database is not available");
            }
            co_await writePlayerPhotoPath(*helper, playerId, path);
        } catch (const std::exception& e) {
            failure = QStringLiteral("Error saving changes: ") + errorText(e);
        }
    }
    // With the editor or the screen gone, no member or widget may be touched, but the caller still
    // learns the outcome: the path if it was written, nullopt if not.
    if (!self || !where) {
        co_return failure ? std::nullopt : std::optional<QString>(path);
    }
    if (failure) {
        // The photo stays pending and unsaved, so the same save can be tried again.
        showProfileNotice(where, *failure);
        co_return std::nullopt;
    }
    m_unsaved = false;
    Q_EMIT changed();
    showProfileNotice(where, QStringLiteral("Profile updated successfully"));
    co_return path;
}

void ProfilePhotoEditor::cancel()
{
    // Drops only the state in memory; a path already written stays in the database. changed() is
    // emitted even when nothing was pending.
    m_pending.reset();
    m_unsaved = false;
    Q_EMIT changed();
}

QCoro::Task<> ProfilePhotoEditor::chooseAvatar(QWidget* screen, Player player)
{
    QPointer<ProfilePhotoEditor> self(this);
    const std::optional<QString> chosen = co_await showAvatarPicker(screen, player.avatarId);
    if (!self || !chosen || !m_services.helper) {
        co_return;
    }
    std::shared_ptr<storage::DatabaseHelper> helper = m_services.helper;
    const bool stored = co_await writePlayerAvatarId(*helper, player.id, *chosen);
    // The signal goes out only after the row was really updated, so listeners never show an avatar
    // that was not stored.
    if (stored && self) {
        Q_EMIT self->avatarStored(*chosen);
    }
}

} // namespace tarvex::players

#include "moc_profile_photo_editor.cpp"
