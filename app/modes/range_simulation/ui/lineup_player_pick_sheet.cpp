/*
 * Lists the stored players as buttons in a scroll area and closes the overlay with the id of the
 * one clicked. All the work is done in the constructor, and the sheet keeps none of the lists, so
 * a changed roster or seating needs a new sheet. The answer travels as the overlay's closing
 * value, a QVariant that holds the id as a string.
 */
#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"

#include "players/built_in_players.h"
#include "shell/ui/modal_overlay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

QString noPlayersYetText()
{
    return QStringLiteral("No players yet. Players are added in the Athlete space of the start screen: "
                          "Player Management → ADD PLAYER.");
}

LineupPlayerPickSheet::LineupPlayerPickSheet(const QList<players::Player>& players,
    const QStringList& ghostNameKeys, const QStringList& seatedIds, const QString& currentId,
    shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lineupPlayerPickSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose a player"), this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    int listed = 0;
    for (const players::Player& player : players) {
        // Built-in players are skipped before the count, so a list of nothing but built-in players
        // still ends in the note below.
        if (players::isBuiltInPlayerId(player.id)) {
            continue;
        }
        ++listed;
        auto* row = new QPushButton(player.name, list);
        row->setObjectName(QStringLiteral("pickPlayer_") + player.id);
        rows->addWidget(row);
        // The keys must come trimmed and in upper case, since the name is put in that form here: "
        // Lee " matches the key "LEE" but not "Lee".
        const bool ghostName = ghostNameKeys.contains(player.name.trimmed().toUpper());
        // The player who holds this very lane is in seatedIds too, and stays clickable because the
        // id equals currentId.
        const bool elsewhere = seatedIds.contains(player.id) && player.id != currentId;
        if (ghostName || elsewhere) {
            row->setEnabled(false);
            auto* note = new QLabel(ghostName
                    ? QStringLiteral("Already in the ghost field — pick a different player.")
                    : QStringLiteral("Already on another lane."),
                list);
            note->setObjectName(QStringLiteral("pickPlayerNote_") + player.id);
            rows->addWidget(note);
            continue;
        }
        const QString id = player.id;
        connect(row, &QPushButton::clicked, this, [overlay, id] {
            if (overlay != nullptr) {
                overlay->close(QVariant(id));
            }
        });
    }
    if (listed == 0) {
        // A new range has no player yet: the sheet says where one is made.
        auto* none = new QLabel(noPlayersYetText(), list);
        none->setObjectName(QStringLiteral("pickPlayerNone"));
        none->setWordWrap(true);
        rows->addWidget(none);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

} // namespace tarvex::simulation

#include "moc_lineup_player_pick_sheet.cpp"
