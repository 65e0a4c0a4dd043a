#pragma once

#include "players/player.h"
#include "players/player_saves.h"
#include "players/ui/player_result_screen.h"
#include "storage/database_helper.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::players
{

class DateOfBirthField;

// "Complete Your Profile": the optional details of a player, gathered once. Both buttons raise the
// player's profileVersion to 1; the screen then closes and hands back the updated player. Left in
// any other way it hands back none.
class CompleteProfileScreen : public PlayerResultScreen
{
    Q_OBJECT

public:
    // Without a database the screen saves nothing. The date picker is the actions' (none: the desktop's own).
    CompleteProfileScreen(Player player, std::shared_ptr<storage::DatabaseHelper> helper,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    bool isSaving() const { return m_saving; }
    // The ticked events, in the order they were ticked.
    const QList<training::EventType>& chosenEvents() const { return m_chosen; }

    // "Complete Profile" and "Skip for now".
    QCoro::Task<> completeProfile();
    QCoro::Task<> skipProfileCompletion();

private:
    // Stores the values and events, then closes with the updated player; the failure's text otherwise.
    QCoro::Task<> saveAndClose(PlayerProfileValues values, QList<training::EventType> events, Player updated,
        std::function<QString(const QString& error)> failureText);
    QLineEdit* addField(const QString& name, const QString& label, const std::optional<QString>& value);
    void setSaving(bool saving);
    bool validateFields();
    void notify(const QString& text);

    Player m_player;
    std::shared_ptr<storage::DatabaseHelper> m_helper;
    std::shared_ptr<shell::SystemActions> m_actions;
    std::optional<QDate> m_dob;
    QList<training::EventType> m_chosen;
    bool m_saving = false;
    QLineEdit* m_mobile = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_club = nullptr;
    QLineEdit* m_coach = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_country = nullptr;
    QLabel* m_mobileError = nullptr;
    QLabel* m_emailError = nullptr;
    QPushButton* m_complete = nullptr;
    QPushButton* m_skip = nullptr;
};

// The name the other player screens use for it.
using CompleteYourProfileScreen = CompleteProfileScreen;

} // namespace tarvex::players
