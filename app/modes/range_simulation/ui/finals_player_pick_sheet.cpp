#include "modes/range_simulation/ui/finals_player_pick_sheet.h"

#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"

#include "players/built_in_players.h"
#include "shell/ui/modal_overlay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

FinalsPlayerPickSheet::FinalsPlayerPickSheet(QList<players::Player> players, QStringList finalistNameKeys,
    QStringList seatedIds, QString currentId, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_players(std::move(players))
    , m_finalists(std::move(finalistNameKeys))
    , m_seated(std::move(seatedIds))
    , m_current(std::move(currentId))
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("finalsPlayerPickSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("PICK A PLAYER"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; letter-spacing: 2px;"));
    layout->addWidget(heading);
    auto* search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("finalsPlayerSearch"));
    search->setPlaceholderText(QStringLiteral("Search players…"));
    connect(search, &QLineEdit::textChanged, this, &FinalsPlayerPickSheet::setSearch);
    layout->addWidget(search);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    scroll->setWidget(m_list);
    layout->addWidget(scroll, 1);
    rebuild();
}

void FinalsPlayerPickSheet::setSearch(const QString& text)
{
    m_search = text;
    rebuild();
}

void FinalsPlayerPickSheet::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int shown = 0;
    for (const players::Player& player : m_players) {
        if (!m_search.isEmpty() && !player.name.contains(m_search, Qt::CaseInsensitive)) {
            continue;
        }
        ++shown;
        const QString mark
            = players::isBuiltInPlayerId(player.id) ? QStringLiteral("★ ") : QStringLiteral("👤 ");
        auto* row = new QPushButton(mark + player.name, m_list);
        row->setObjectName(QStringLiteral("finalsPickPlayer_") + player.id);
        m_rows->addWidget(row);
        // A shooter named like a finalist would read as that finalist on every board.
        const bool finalist = m_finalists.contains(player.name.trimmed().toUpper());
        const bool elsewhere = m_seated.contains(player.id) && player.id != m_current;
        if (finalist || elsewhere) {
            row->setEnabled(false);
            auto* note = new QLabel(finalist
                    ? QStringLiteral("Already in the historical final — pick a different player.")
                    : QStringLiteral("Already assigned to another lane."),
                m_list);
            note->setObjectName(QStringLiteral("finalsPickPlayerNote_") + player.id);
            // The sheet is light: the darker red reads on it.
            note->setStyleSheet(QStringLiteral("color: #b3261e;"));
            m_rows->addWidget(note);
            continue;
        }
        const QString id = player.id;
        connect(row, &QPushButton::clicked, this, [this, id] {
            if (m_overlay != nullptr) {
                m_overlay->close(QVariant(id));
            }
        });
    }
    if (shown == 0) {
        auto* none = new QLabel(
            m_players.isEmpty() ? noPlayersYetText() : QStringLiteral("No players match that search."),
            m_list);
        none->setWordWrap(true);
        none->setObjectName(QStringLiteral("finalsPickPlayerNone"));
        m_rows->addWidget(none);
    }
    m_rows->addStretch(1);
}

} // namespace tarvex::simulation

#include "moc_finals_player_pick_sheet.cpp"
