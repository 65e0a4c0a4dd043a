#include "modes/range_simulation/ui/finals_player_pick_sheet.h"

#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "players/built_in_players.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace tarvex::simulation
{

QString noPlayersYetText()
{
    return QStringLiteral("No players yet. Players are added in the Athlete space of the start screen: "
                          "Player Management → ADD PLAYER.");
}

namespace
{

const QColor kRowBorder(0x30, 0x36, 0x3d);
// The row's text ink on its dark face, which its sign takes too.
const QColor kRowInk(0xf0, 0xf6, 0xfc);

} // namespace

FinalsPlayerPickSheet::FinalsPlayerPickSheet(QList<players::Player> players, QStringList finalistNameKeys,
    QStringList seatedIds, QString currentId, shell::ModalOverlay* overlay, QWidget* parent)
    : FinalsPlayerPickSheet(std::move(players), std::move(finalistNameKeys), std::move(seatedIds),
        std::move(currentId),
        { QStringLiteral("finalsPlayerPickSheet"), QStringLiteral("finalsPlayerSearch"),
            QStringLiteral("finalsPickPlayer_"), QStringLiteral("finalsPickPlayerNote_"),
            QStringLiteral("finalsPickPlayerNone"),
            QStringLiteral("Already in the historical final — pick a different player.") },
        overlay, parent)
{
}

FinalsPlayerPickSheet::FinalsPlayerPickSheet(QList<players::Player> players, QStringList finalistNameKeys,
    QStringList seatedIds, QString currentId, PlayerPickNames names, shell::ModalOverlay* overlay,
    QWidget* parent)
    : QWidget(parent)
    , m_names(std::move(names))
    , m_players(std::move(players))
    , m_finalists(std::move(finalistNameKeys))
    , m_seated(std::move(seatedIds))
    , m_current(std::move(currentId))
    , m_overlay(overlay)
{
    setObjectName(m_names.sheet);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("PICK A PLAYER"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; letter-spacing: 2px;"));
    layout->addWidget(heading);
    auto* search = new QLineEdit(this);
    search->setObjectName(m_names.search);
    search->setPlaceholderText(QStringLiteral("Search players…"));
    connect(search, &QLineEdit::textChanged, this, &FinalsPlayerPickSheet::setSearch);
    layout->addWidget(search);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
        auto* row = new QPushButton(player.name, m_list);
        row->setObjectName(m_names.row + player.id);
        // A built-in player's star, anyone else's figure: the kit's painted signs in the row's ink, as
        // the range machine's fonts draw picture characters in colour or as empty boxes.
        row->setIcon(shell::kitIcon(
            players::isBuiltInPlayerId(player.id) ? shell::KitIcon::star : shell::KitIcon::person, kRowInk,
            20));
        row->setIconSize(QSize(20, 20));
        // A list row on the sheet's dark face, not the application's orange action button.
        styleSetupRow(row, kRowBorder);
        m_rows->addWidget(row);
        // A shooter named like a finalist would read as that finalist on every board.
        const bool finalist = m_finalists.contains(player.name.trimmed().toUpper());
        const bool elsewhere = m_seated.contains(player.id) && player.id != m_current;
        if (finalist || elsewhere) {
            row->setEnabled(false);
            // Greyed, yet the name stays readable beside its reason.
            row->setStyleSheet(row->styleSheet()
                + QStringLiteral("QPushButton:disabled { color: %1; }")
                      .arg(shell::palette::textMuted.name()));
            auto* note = new QLabel(
                finalist ? m_names.inField : QStringLiteral("Already assigned to another lane."), m_list);
            note->setObjectName(m_names.note + player.id);
            // The light red of the dark page, readable on it.
            note->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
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
    // The built-in players are always there: a range without players of its own is told where they
    // are added, below them.
    const bool ownPlayers = std::any_of(m_players.begin(), m_players.end(),
        [](const players::Player& player) { return !players::isBuiltInPlayerId(player.id); });
    if (shown == 0 || (!ownPlayers && m_search.isEmpty())) {
        auto* none = new QLabel(
            !ownPlayers ? noPlayersYetText() : QStringLiteral("No players match that search."), m_list);
        none->setWordWrap(true);
        none->setObjectName(m_names.none);
        m_rows->addWidget(none);
    }
    m_rows->addStretch(1);
}

} // namespace tarvex::simulation

#include "moc_finals_player_pick_sheet.cpp"
