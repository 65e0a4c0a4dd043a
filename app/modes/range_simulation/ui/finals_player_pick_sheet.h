#pragma once

#include "players/player.h"

#include <QWidget>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// The names a player pick sheet gives its parts, and its note for a player named like one of the
// historical shooters.
struct PlayerPickNames {
    QString sheet;
    QString search;
    QString row;
    QString note;
    QString none;
    QString inField;
};

// What a player picker of the range says while no player exists: where players are added.
QString noPlayersYetText();

// The players for one real lane of a range final, searchable by name; one named like a historical
// finalist or seated on another lane cannot be picked. Closes with the picked player's id.
class FinalsPlayerPickSheet : public QWidget
{
    Q_OBJECT

public:
    FinalsPlayerPickSheet(QList<players::Player> players, QStringList finalistNameKeys, QStringList seatedIds,
        QString currentId, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    void setSearch(const QString& text);

protected:
    FinalsPlayerPickSheet(QList<players::Player> players, QStringList fieldNameKeys, QStringList seatedIds,
        QString currentId, PlayerPickNames names, shell::ModalOverlay* overlay, QWidget* parent);

private:
    void rebuild();

    PlayerPickNames m_names;
    QList<players::Player> m_players;
    QStringList m_finalists;
    QStringList m_seated;
    QString m_current;
    QString m_search;
    shell::ModalOverlay* m_overlay = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace tarvex::simulation
