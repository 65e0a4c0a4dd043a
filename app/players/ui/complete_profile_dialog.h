#pragma once

#include "players/player.h"
#include "players/player_essentials.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::players
{

class PlayerManagementScreen;

// "Complete your profile": a PIN field when the PIN is missing, Left and Right when the hand was
// never asked. "Save" stores what was missing and closes with the updated player; "Later" closes
// with nothing.
class CompleteProfileDialog : public QWidget
{
    Q_OBJECT

public:
    CompleteProfileDialog(Player player, QSet<MissingEssential> missing, storage::DatabaseHelper& helper,
        PreferenceStore& preferences, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // Shows the dialog over the screen (not closed by a tap outside) and waits for it.
    static QCoro::Task<std::optional<Player>> show(
        QPointer<PlayerManagementScreen> screen, Player player, QSet<MissingEssential> missing);

    QString errorMessage() const;
    bool isSaving() const { return m_saving; }
    QCoro::Task<> save();

private:
    void chooseHand(bool right);
    void setError(const QString& text);
    void setSaving(bool saving);

    Player m_player;
    QSet<MissingEssential> m_missing;
    storage::DatabaseHelper& m_helper;
    PreferenceStore& m_preferences;
    QPointer<shell::ModalOverlay> m_overlay;
    std::optional<bool> m_rightHanded;
    bool m_saving = false;
    QLineEdit* m_pin = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace tarvex::players
