/*
 * Lists the stored players, narrows them as the user types and opens the profile or the add form.
 * load() fills m_players, the search box sets m_query, and both then call rebuild(), which draws
 * the rows anew from those two. Opening a player or adding one waits for the pushed screen and
 * then loads again. The coroutines hold a QPointer to the screen and leave it alone once it is
 * gone.
 */
#include "accounts/clubs/ui/club_players_screen.h"

#include "accounts/ui/account_top_bar.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_repository.h"
#include "players/ui/add_player_screen.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_result_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/search_sign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::clubs
{

// An empty query matches each name, so the whole list shows until something is typed. Spaces are
// not trimmed: "ann " with a trailing space does not match "Joanna".
bool playerNameMatches(const QString& name, const QString& query)
{
    return query.isEmpty() || name.toLower().contains(query.toLower());
}

ClubPlayersScreen::ClubPlayersScreen(ClubScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("clubPlayersScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = accounts::addAccountTopBar(
        this, layout, QStringLiteral("Players"), QStringLiteral("clubPlayersBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    auto* spinner = new QProgressBar(this);
    // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
    spinner->setRange(0, 0);
    spinner->setObjectName(QStringLiteral("clubPlayersLoading"));
    m_spinner = spinner;
    layout->addWidget(m_spinner);
    m_list = new QWidget(this);
    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(12, 12, 12, 12);
    m_search = new QLineEdit(m_list);
    m_search->setObjectName(QStringLiteral("clubPlayersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search players"));
    shell::addSearchSign(m_search);
    listLayout->addWidget(m_search);
    auto* scroll = new QScrollArea(m_list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    m_rows = new QVBoxLayout(holder);
    // The stretch stays the last item and holds the rows at the top; rebuild() counts on it being
    // there.
    m_rows->addStretch();
    scroll->setWidget(holder);
    listLayout->addWidget(scroll, 1);
    layout->addWidget(m_list, 1);
    auto* add = new QPushButton(QStringLiteral("ADD PLAYER"), this);
    add->setObjectName(QStringLiteral("clubPlayersAdd"));
    // A painted sign in the button's ink: the emoji kept colours of its own.
    add->setIcon(shell::kitIcon(shell::KitIcon::personAdd, add->palette().buttonText().color(), 20));
    layout->addWidget(add, 0, Qt::AlignRight);
    connect(add, &QPushButton::clicked, this, [this] { addPlayer(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuild();
    });
    // The first call shows the spinner, as m_loading is still true. load() is not awaited: a QCoro
    // task starts at once and runs on after its handle is dropped.
    rebuild();
    load();
}

// Uses the same filter and order as rebuild(), so the two have to change together. While the first
// load runs the answer is empty.
QStringList ClubPlayersScreen::shownNames() const
{
    QStringList names;
    for (const players::Player& player : m_players) {
        if (playerNameMatches(player.name, m_query)) {
            names << player.name;
        }
    }
    return m_loading ? QStringList {} : names;
}

void ClubPlayersScreen::rebuild()
{
    m_spinner->setVisible(m_loading);
    m_list->setVisible(!m_loading);
    // Stops at one item to spare the stretch.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* row = item->widget()) {
            row->hide();
            // Hidden and detached, the row leaves the screen at once, while deleteLater keeps the
            // object alive until control is back in the event loop, in case the rebuild was
            // reached from the row's own click.
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting it does not delete its widget.
        delete item;
    }
    int at = 0;
    for (const players::Player& player : std::as_const(m_players)) {
        if (!playerNameMatches(player.name, m_query)) {
            continue;
        }
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("clubPlayerRow_") + player.id);
        row->setFlat(true);
        row->setMinimumHeight(56);
        auto* line = new QHBoxLayout(row);
        line->addWidget(players::ui::playerAvatar(player, 40, row));
        line->addWidget(new QLabel(player.name, row), 1);
        line->addWidget(new QLabel(QStringLiteral("›"), row));
        // The player is captured by value, since a later load replaces m_players.
        connect(row, &QPushButton::clicked, this, [this, player] { openPlayer(player); });
        // Inserting by a running index keeps the rows before the stretch: three matches take
        // places 0 to 2 and the stretch moves to 3.
        m_rows->insertWidget(at++, row);
    }
}

QCoro::Task<> ClubPlayersScreen::load()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubPlayersScreen> self(this);
    try {
        QList<players::Player> loaded = co_await held.players()->getRecentPlayers();
        if (!self) {
            co_return;
        }
        std::sort(loaded.begin(), loaded.end(),
            [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
        m_players = loaded;
    } catch (const std::exception& e) {
        // After a failure the earlier list stays and the code goes on below, so the spinner still
        // gives way; on a first load that leaves an empty list.
        debugPrint(QStringLiteral("[Clubs] player list load failed: ") + errorText(e));
        if (!self) {
            co_return;
        }
    }
    // Never set back to true, so a later load keeps the old rows in view until the new ones are
    // in.
    m_loading = false;
    rebuild();
}

QCoro::Task<> ClubPlayersScreen::openPlayer(players::Player player)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubPlayersScreen> self(this);
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        co_return;
    }
    // Resumes when the pushed screen is done; the list is then read again, as the profile may have
    // changed the player.
    co_await players::pushForPlayer(
        *nav, new players::PlayerProfileScreen(std::move(player), held.playerViews()));
    if (self) {
        co_await load();
    }
}

// The list is loaded again whether or not a player was added, as the result of the push is not
// looked at.
QCoro::Task<> ClubPlayersScreen::addPlayer()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubPlayersScreen> self(this);
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        co_return;
    }
    co_await players::pushForPlayer(*nav, new players::AddPlayerScreen(std::nullopt, held.playerViews()));
    if (self) {
        co_await load();
    }
}

} // namespace tarvex::clubs

#include "moc_club_players_screen.cpp"
