#pragma once

#include "players/player.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::clubs
{

// Which of the device's players join the club: a tick per candidate, "Select all" and "None";
// "ADD" only while something is ticked.
class AddPlayersToClubDialog : public QWidget
{
    Q_OBJECT

public:
    // Coaches as (profile id, shown name); none, no coach choice.
    using CoachChoices = QList<QPair<QString, QString>>;

    AddPlayersToClubDialog(shell::ModalOverlay* overlay, QList<players::Player> candidates, CoachChoices coaches,
        QWidget* parent = nullptr);

    // The ticked ids in the candidates' order.
    QStringList selected() const;
    // The chosen coach's profile id; empty for "No coach".
    QString coachId() const;

private:
    void refresh();

    QList<QCheckBox*> m_boxes;
    QStringList m_ids;
    QLabel* m_title;
    QPushButton* m_add;
    QComboBox* m_coach = nullptr;
};

struct AddPlayersChoice {
    std::optional<QString> coachId;
    QStringList playerIds;
};

// Nothing when cancelled or dismissed.
QCoro::Task<std::optional<AddPlayersChoice>> showAddPlayersDialog(
    QWidget* context, QList<players::Player> candidates, AddPlayersToClubDialog::CoachChoices coaches);

} // namespace tarvex::clubs
