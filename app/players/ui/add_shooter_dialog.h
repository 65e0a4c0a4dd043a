#pragma once

#include "players/player.h"
#include "training/event_type.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// The first failing check of the quick shooter form, both texts trimmed: "Name is required", then
// "PIN must be exactly 4 digits" (the PIN prompts take four digits only); none when it may be added.
std::optional<QString> shooterEntryError(const QString& name, const QString& pin);
// The new shooter: trimmed name and PIN, age 25, the 10 m event and the gender; defaults otherwise.
Player shooterFromEntry(const QString& name, const QString& pin, training::EventType event, bool isMale);

// "Add New Shooter": name, PIN, "AP 10m" or "AR 10m" and the gender. "ADD" hands the new player to
// the callback once and closes; it stores nothing. "CANCEL" closes without a call.
class AddShooterDialog : public QWidget
{
    Q_OBJECT

public:
    using OnAdd = std::function<void(const Player& player)>;

    AddShooterDialog(shell::ModalOverlay* overlay, OnAdd onAdd, QWidget* parent = nullptr);
    // Opens the dialog over the window of context; a tap outside closes it.
    static shell::ModalOverlay* open(QWidget* context, OnAdd onAdd);

    training::EventType chosenEvent() const { return m_event; }
    bool isMale() const { return m_isMale; }
    // The one message shown, empty while none.
    QString errorText() const;
    // "ADD".
    void add();

private:
    void redraw();

    QPointer<shell::ModalOverlay> m_overlay;
    OnAdd m_onAdd;
    training::EventType m_event = training::EventType::airPistol10m;
    bool m_isMale = true;
    QLineEdit* m_name;
    QLineEdit* m_pin;
    QLabel* m_error;
    QPushButton* m_pistol;
    QPushButton* m_rifle;
    QPushButton* m_male;
    QPushButton* m_female;
};

} // namespace tarvex::players
