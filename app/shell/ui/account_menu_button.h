#pragma once

#include <QToolButton>

#include <functional>

namespace tarvex::shell
{

// The "Account" button of the entry screens and the player list: opens the sign-in route and,
// when that page is left again, calls the refresh callback.
class AccountMenuButton : public QToolButton
{
    Q_OBJECT

public:
    explicit AccountMenuButton(std::function<void()> refresh = {}, QWidget* parent = nullptr);

private:
    void openAccount();

    std::function<void()> m_refresh;
};

} // namespace tarvex::shell
