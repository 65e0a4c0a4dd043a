#pragma once

#include "players/add_player_save.h"
#include "players/player.h"
#include "players/ui/player_result_screen.h"
#include "players/ui/player_view_services.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMap>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ProgressSpinner;
}

namespace tarvex::players
{

// "14/3/2009  (Age: 16, Sub Youth)": the date unpadded, the whole years to today and their class.
QString birthDateRowText(const QDate& dob, const QDate& today = QDate::currentDate());

// "Add Player" / "Edit Player": the full form of one shooter profile. SAVE stores it and closes the
// screen with the stored player; a new PIN on an edited player with a PIN needs the current one
// first. Left in any other way the screen hands back none.
class AddPlayerScreen : public PlayerResultScreen
{
    Q_OBJECT

public:
    AddPlayerScreen(std::optional<Player> edited, PlayerViewServices services, QWidget* parent = nullptr);

    const std::optional<Player>& editedPlayer() const { return m_edited; }
    bool isSaving() const { return m_saving; }
    // The form's values as they stand.
    AddPlayerForm form() const;
    const std::optional<PlayerClub>& club() const { return m_club; }
    // SAVE.
    QCoro::Task<> save();
    // The date row's tap.
    void selectBirthDate();

private:
    QCoro::Task<> lookupActiveClub();
    void buildForm(QVBoxLayout* form);
    QLineEdit* textField(const QString& name, const QString& hint, const QString& value, QWidget* parent);
    QLabel* errorLabel(const QString& name, QWidget* parent);
    void redraw();
    void rebuildEventChips();
    void setSaving(bool saving);
    bool showFieldErrors();

    std::optional<Player> m_edited;
    PlayerViewServices m_services;
    std::optional<QDate> m_dob;
    bool m_isMale = true;
    bool m_isRightHanded = true;
    training::EventType m_primary = training::EventType::airRifle10m;
    QList<training::EventType> m_additional;
    bool m_saving = false;
    std::optional<PlayerClub> m_club;
    bool m_addToClub = true;

    QToolButton* m_save = nullptr;
    shell::ProgressSpinner* m_ring = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_mobile = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_clubName = nullptr;
    QLineEdit* m_district = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_country = nullptr;
    QLineEdit* m_coach = nullptr;
    QLabel* m_nameError = nullptr;
    QLabel* m_pinError = nullptr;
    QLabel* m_mobileError = nullptr;
    QLabel* m_emailError = nullptr;
    QLabel* m_dobText = nullptr;
    QPushButton* m_male = nullptr;
    QPushButton* m_female = nullptr;
    QPushButton* m_right = nullptr;
    QPushButton* m_left = nullptr;
    QWidget* m_primaryChips = nullptr;
    QWidget* m_additionalChips = nullptr;
    QCheckBox* m_addToClubBox = nullptr;
};

} // namespace tarvex::players
