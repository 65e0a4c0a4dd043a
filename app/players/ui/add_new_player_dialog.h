#pragma once

#include "players/new_player_draft.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

class PlayerManagementScreen;

// "Add New Player": the form over the draft that the player list holds. "Add Player" checks the
// name, mobile and e-mail fields, then hands the draft to the list's save.
class AddNewPlayerDialog : public QWidget
{
    Q_OBJECT

public:
    AddNewPlayerDialog(PlayerManagementScreen& screen, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // Opens the form over the screen's window; a tap outside closes it.
    static shell::ModalOverlay* open(PlayerManagementScreen* screen);

    // The three field checks; true when the draft may be saved.
    bool validateFields();

private:
    void buildForm(QVBoxLayout* form);
    void redraw();
    void rebuildEventList();
    void rebuildPicture();
    QLineEdit* textField(const QString& label, const QString& name, QString NewPlayerDraft::*field,
        QVBoxLayout* form, QLabel** error = nullptr);

    PlayerManagementScreen& m_screen;
    QPointer<shell::ModalOverlay> m_overlay;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_mobile = nullptr;
    QLineEdit* m_email = nullptr;
    QLabel* m_nameError = nullptr;
    QLabel* m_mobileError = nullptr;
    QLabel* m_emailError = nullptr;
    QPushButton* m_male = nullptr;
    QPushButton* m_female = nullptr;
    QPushButton* m_right = nullptr;
    QPushButton* m_left = nullptr;
    QComboBox* m_event = nullptr;
    QToolButton* m_moreEvents = nullptr;
    QWidget* m_eventList = nullptr;
    QVBoxLayout* m_eventRows = nullptr;
    // Where the picture picker and the date of birth field sit.
    QHBoxLayout* m_pictureSlot = nullptr;
    QHBoxLayout* m_dateSlot = nullptr;
};

} // namespace tarvex::players
