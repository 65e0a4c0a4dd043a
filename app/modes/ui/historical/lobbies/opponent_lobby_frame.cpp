/*
 * Supplies what lobbies with an opponent share: labels, the random draw button, numbered loads and
 * the favourites. Loads and favourite writes can finish after the lobby has moved on, so each
 * result is checked against the present state before it is applied.
 */
#include "modes/ui/historical/lobbies/opponent_lobby_frame.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace tarvex::historical
{

QLabel* lobbyLabel(const QString& text, const QString& key, const QString& style)
{
    auto* label = new QLabel(text);
    label->setObjectName(key);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

OpponentLobbyFrame::OpponentLobbyFrame(players::Player player, CompetitionData* data, const QString& title,
    training::MatchMode mode, const QString& startText, const QString& startKey, OpponentLobbyInputs inputs,
    const ModeHistoryHooks* history)
    : AcademyLobbyFrame(std::move(player), data, title, mode, startText, startKey, history)
    , m_inputs(std::move(inputs))
{
}

QToolButton* OpponentLobbyFrame::shuffleButton(const QString& key, std::function<void()> draw)
{
    auto* shuffle = new QToolButton;
    shuffle->setObjectName(key);
    // The kit's crossed arrows of a draw: the range machine's fonts have no shuffle arrow and drew an
    // empty box.
    shuffle->setIcon(shell::kitIcon(shell::KitIcon::shuffle, shell::palette::text, 22));
    shuffle->setIconSize(QSize(22, 22));
    shuffle->setAccessibleName(QStringLiteral("Random opponent"));
    shuffle->setToolTip(QStringLiteral("Random opponent"));
    connect(shuffle, &QToolButton::clicked, this, std::move(draw));
    return shuffle;
}

// The number returned must be handed to endLoad when the load finishes.
int OpponentLobbyFrame::beginLoad()
{
    setLoading(true);
    redraw();
    return ++m_loads;
}

// Only the newest load may end the loading state. With loads 1 and 2 begun, the end of 1 returns
// false and its result should be dropped; the end of 2 returns true.
bool OpponentLobbyFrame::endLoad(int load)
{
    if (load != m_loads) {
        return false;
    }
    setLoading(false);
    return true;
}

QCoro::Task<QSet<QString>> OpponentLobbyFrame::readFavourites(FavoriteScope scope) const
{
    return readLobbyFavorites(m_inputs, std::move(scope));
}

// The set on screen changes only after the write has succeeded. The scope is taken before the wait
// so it can be compared afterwards, and self tells whether the frame still exists by then.
QCoro::Task<> OpponentLobbyFrame::toggleFavourite(QString name, bool add)
{
    QPointer<OpponentLobbyFrame> self(this);
    const FavoriteScope scope = favouriteScope();
    const bool written = co_await writeLobbyFavorite(m_inputs.favorites, scope, name, add);
    // A write for a level or tier left meanwhile belongs to that one's set, not to the one shown.
    if (!written || !self || !(favouriteScope() == scope)) {
        co_return;
    }
    if (add) {
        m_favourites->insert(name);
    } else {
        m_favourites->remove(name);
    }
    redraw();
}

// The callable holds the frame weakly; called once the frame is gone, it does nothing.
ToggleFavorite OpponentLobbyFrame::favouriteToggle()
{
    QPointer<OpponentLobbyFrame> self(this);
    return [self](QString name, bool add) -> QCoro::Task<> {
        if (self) {
            co_await self->toggleFavourite(name, add);
        }
    };
}

} // namespace tarvex::historical

#include "moc_opponent_lobby_frame.cpp"
