#include "players/ui/player_result_screen.h"

#include "platform/signal_wait.h"
#include "shell/ui/navigator.h"

#include <QPointer>

#include <memory>

namespace tarvex::players
{

PlayerResultScreen::PlayerResultScreen(QWidget* parent)
    : QWidget(parent)
{
}

PlayerResultScreen::~PlayerResultScreen()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(std::nullopt);
    }
}

void PlayerResultScreen::finish(std::optional<Player> value)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT finished(std::move(value));
    if (shell::Navigator* navigator = shell::Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop();
    }
}

void PlayerResultScreen::leave()
{
    finish(std::nullopt);
}

QCoro::Task<std::optional<Player>> pushForPlayer(shell::Navigator& navigator, PlayerResultScreen* screen)
{
    // Shared with the connection: the screen is gone when this goes on.
    auto value = std::make_shared<std::optional<Player>>();
    QObject::connect(screen, &PlayerResultScreen::finished, screen,
        [value](std::optional<Player> v) { *value = std::move(v); });
    QPointer<PlayerResultScreen> watched(screen);
    navigator.push(screen);
    if (watched && !watched->isFinished()) {
        // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
        SignalWait closing = SignalWait::withoutLimit().on(watched.data(), &PlayerResultScreen::finished);
        co_await closing;
    }
    co_return std::move(*value);
}

} // namespace tarvex::players

#include "moc_player_result_screen.cpp"
