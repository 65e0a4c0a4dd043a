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

// The players for one real lane of a range final, searchable by name; one named like a historical
// finalist or seated on another lane cannot be picked. Closes with the picked player's id.
class FinalsPlayerPickSheet : public QWidget
{
    Q_OBJECT

public:
    FinalsPlayerPickSheet(QList<players::Player> players, QStringList finalistNameKeys, QStringList seatedIds,
        QString currentId, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    void setSearch(const QString& text);

private:
    void rebuild();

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
