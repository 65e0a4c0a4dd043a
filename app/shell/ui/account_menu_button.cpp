#include "shell/ui/account_menu_button.h"

#include "shell/ui/navigator.h"
#include "shell/ui/shell_icon.h"


namespace tarvex::shell
{

AccountMenuButton::AccountMenuButton(std::function<void()> refresh, QWidget* parent)
    : QToolButton(parent)
    , m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("accountButton"));
    setToolTip(QStringLiteral("Account"));
    setIcon(shellIcon(ShellIcon::person, Qt::white, 24));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(40, 40);
    connect(this, &QToolButton::clicked, this, &AccountMenuButton::openAccount);
}

void AccountMenuButton::openAccount()
{
    Navigator* nav = Navigator::of(this);
    // Sign-in and the account live behind the root's named routes.
    if (nav == nullptr || !nav->pushNamed(QStringLiteral("/login")) || !m_refresh) {
        return;
    }
    // Popped pages are deleted: that is when the user is back.
    QWidget* page = nav->top();
    connect(page, &QObject::destroyed, this, [this] {
        if (m_refresh) {
            m_refresh();
        }
    });
}

} // namespace tarvex::shell

#include "moc_account_menu_button.cpp"
