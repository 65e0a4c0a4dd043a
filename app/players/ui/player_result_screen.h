#pragma once

#include "players/player.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::players
{

// A pushed player screen that hands a player back when it closes: the value of finish(), or none
// when it is left in any other way (back, replaced, destroyed).
class PlayerResultScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerResultScreen(QWidget* parent = nullptr);
    ~PlayerResultScreen() override;

    bool isFinished() const { return m_finished; }
    // Hands the value back and pops the screen.
    void finish(std::optional<Player> value);
    // Pops the screen without a value.
    void leave();

Q_SIGNALS:
    void finished(std::optional<players::Player> value);

private:
    bool m_finished = false;
};

// Pushes the screen and waits until it is closed; its value, none when left without one.
QCoro::Task<std::optional<Player>> pushForPlayer(shell::Navigator& navigator, PlayerResultScreen* screen);

} // namespace tarvex::players
