#include "accounts/ui/account_chip.h"

#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_gateway.h"
#include "accounts/auth_service.h"
#include "accounts/ui/account_icons.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/sign_in_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <QCoroTask>

namespace tarvex::accounts
{

namespace
{

// The most the chip's name takes before it ends in an ellipsis.
constexpr int kChipNameWidth = 200;

} // namespace

AccountChip::AccountChip(AccountScreenServices services, std::function<void()> onChange, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_auth(m_services.auth)
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("accountChipHost"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_auth) {
        hide();
        return;
    }
    m_signIn = new QPushButton(QStringLiteral("Sign in"), this);
    m_signIn->setObjectName(QStringLiteral("accountChipSignIn"));
    m_signIn->setFlat(true);
    connect(m_signIn, &QPushButton::clicked, this, &AccountChip::openSignIn);
    m_chip = new QToolButton(this);
    m_chip->setObjectName(QStringLiteral("accountChip"));
    m_chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_chip->setIcon(shell::shellIcon(shell::ShellIcon::person, Qt::white, 18));
    m_chip->setPopupMode(QToolButton::InstantPopup);
    m_chip->setStyleSheet(
        QStringLiteral("QToolButton#accountChip { border: 1px solid #4B5563; border-radius: 14px;"
                       " padding: 4px 10px; color: #E5E7EB; }"
                       // The text carries the one drop-down arrow.
                       " QToolButton#accountChip::menu-indicator { image: none; width: 0px; }"));
    m_menu = new QMenu(m_chip);
    m_menu->setObjectName(QStringLiteral("accountChipMenu"));
    // Entries 48 high, as a finger needs, with the divider drawn between them.
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu#accountChipMenu { background: #1B1F27; border: 1px solid #374151; padding: 4px 0px; }"
        " QMenu#accountChipMenu::item { color: #E5E7EB; padding: 14px 24px 14px 12px; min-height: 20px; }"
        " QMenu#accountChipMenu::item:selected { background: #2D333B; }"
        " QMenu#accountChipMenu::icon { padding-left: 12px; }"
        " QMenu#accountChipMenu::separator { height: 1px; background: #374151; margin: 4px 0px; }"));
    QAction* account = m_menu->addAction(
        accountIcon(AccountIcon::manageAccounts, QColor(0xE5, 0xE7, 0xEB), 20), QStringLiteral("Account"));
    account->setObjectName(QStringLiteral("accountChipMenuAccount"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("accountChipMenuDivider"));
    QAction* signOutAction = m_menu->addAction(
        accountIcon(AccountIcon::logOut, QColor(0xE5, 0xE7, 0xEB), 20), QStringLiteral("Sign out"));
    signOutAction->setObjectName(QStringLiteral("accountChipMenuSignOut"));
    connect(account, &QAction::triggered, this, &AccountChip::openAccount);
    connect(signOutAction, &QAction::triggered, this, &AccountChip::signOut);
    m_chip->setMenu(m_menu);
    layout->addWidget(m_signIn);
    layout->addWidget(m_chip);
    connect(m_auth.get(), &AuthService::changed, this, &AccountChip::refresh);
    // Every screen's bar has a chip; the one on screen tells the user, and a notice that came before
    // any chip was on view waits for the first that is.
    connect(&m_auth->gateway(), &AuthGateway::sessionNoticePosted, this, &AccountChip::showSessionNotice);
    refresh();
}

void AccountChip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_auth) {
        // After the show is over, when the window's messenger can be placed.
        QTimer::singleShot(0, this, &AccountChip::showSessionNotice);
    }
}

void AccountChip::showSessionNotice()
{
    if (!m_auth || !isVisible()) {
        return;
    }
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this);
    if (messenger == nullptr) {
        return;
    }
    const std::optional<AuthGateway::SessionNotice> notice = m_auth->gateway().takeSessionNotice();
    if (!notice) {
        return;
    }
    const QColor red(0xB9, 0x1C, 0x1C);
    // Either stays until the user answers it: a sign-out must be read, and the store may take a
    // while to be unlocked.
    constexpr int kUntilAnswered = 24 * 60 * 60 * 1000;
    if (!notice->offersRetry) {
        messenger->showSnackBarWithAction(notice->text, red, kUntilAnswered, QStringLiteral("OK"), [] {});
        return;
    }
    QPointer<AccountChip> self(this);
    messenger->showSnackBarWithAction(notice->text, red, kUntilAnswered, QStringLiteral("Retry"), [self] {
        if (self) {
            self->retrySession();
        }
    });
}

QCoro::Task<> AccountChip::retrySession()
{
    QPointer<AccountChip> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    AccountScreenServices services = m_services;
    auth->gateway().remindWhenLocked();
    co_await auth->gateway().restoreSession();
    if (!self) {
        co_return;
    }
    // Read: the sync that could not run without the session runs now. Still locked: the notice
    // comes again.
    if (auth->gateway().hasSessionToken()) {
        AccountSyncCoordinator::startSyncAll(services.sync ? services.sync() : nullptr);
    }
    showSessionNotice();
}

QString AccountChip::shownText() const
{
    if (!m_auth) {
        return {};
    }
    return m_signIn->isVisibleTo(this) ? m_signIn->text() : m_chip->text();
}

void AccountChip::refresh()
{
    const AuthState& state = m_auth->state();
    const bool signedIn = state.signedIn();
    m_signIn->setVisible(!signedIn);
    m_chip->setVisible(signedIn);
    if (signedIn) {
        const QString name = state.user->displayName.value_or(QString());
        const QString whole = name.isEmpty() ? QStringLiteral("Account") : name;
        // A long name ends in an ellipsis, the whole name its tooltip: the chip sits in the bars of
        // the screens, whose other controls it pushed aside and out of the window.
        m_chip->ensurePolished();
        const QString shown = m_chip->fontMetrics().elidedText(whole, Qt::ElideRight, kChipNameWidth);
        m_chip->setText(shown + QStringLiteral("  ▾"));
        m_chip->setToolTip(shown == whole ? QString() : whole);
    }
    // A chip placed by hand (not in a layout) grows to the left, keeping its right edge.
    QWidget* host = parentWidget();
    if (host != nullptr && (host->layout() == nullptr || host->layout()->indexOf(this) < 0)) {
        const int right = x() + width();
        adjustSize();
        move(right - width(), y());
    }
}

void AccountChip::whenClosed(QWidget* screen)
{
    connect(screen, &QObject::destroyed, this, [this] {
        if (m_onChange) {
            m_onChange();
        }
    });
}

void AccountChip::openSignIn()
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        return;
    }
    auto* screen = new SignInScreen(m_services);
    nav->push(screen);
    whenClosed(screen);
}

void AccountChip::openAccount()
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        return;
    }
    auto* screen = new AccountScreen(m_services);
    nav->push(screen);
    whenClosed(screen);
}

void AccountChip::signOut()
{
    [](QPointer<AccountChip> self, std::shared_ptr<AuthService> auth) -> QCoro::Task<> {
        co_await auth->signOut();
        if (self && self->m_onChange) {
            self->m_onChange();
        }
    }(this, m_auth);
}

} // namespace tarvex::accounts

#include "moc_account_chip.cpp"
