/*
 * Assembles the root widget: a navigator that fills it, the snack bar messenger, two named routes
 * and the launch screen as first page. Work that must wait for the screen is queued by
 * runAfterFirstFrame(); the first paint starts a zero timer, which runs the queue in order and
 * then emits firstFrameReady().
 */
#include "shell/ui/app_root.h"

#include "shell/app_settings_repository.h"
#include "shell/lifecycle_handler.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/field_scroll_guard.h"
#include "shell/ui/menu_placement.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::shell {

AppRoot::AppRoot(std::optional<QString> summary, channel::BinaryMessenger* messenger,
    std::shared_ptr<AppSettingsRepository> settings, ShellRoutes& routes, QWidget* parent)
    : QWidget(parent)
    , m_navigator(new Navigator(routes, this))
    , m_snackBar(nullptr)
    , m_lifecycle(std::make_unique<LifecycleHandler>())
{
    setObjectName(QStringLiteral("appRoot"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->setAppSettings(std::move(settings));
    m_snackBar = new SnackBarMessenger(this);
    MenuPlacement::install();
    FieldScrollGuard::install();

    const RoleScreens& roles = routes.roles;
    // The role function is looked up when the route is built, not here, so one assigned later
    // still counts; an empty one gives the placeholder page.
    m_navigator->addRoute(QStringLiteral("/login"), [&roles] {
        return roles.signIn ? roles.signIn() : new NotAvailablePage(QStringLiteral("Sign in"));
    });
    m_navigator->addRoute(QStringLiteral("/account"), [&roles] {
        return roles.account ? roles.account() : new NotAvailablePage(QStringLiteral("Account"));
    });
    m_navigator->push(new LaunchScreen);

    if (messenger != nullptr) {
        m_lifecycle->install(messenger);
    }

    if (summary) {
        runAfterFirstFrame([this, text = *summary] {
            // The messenger can pass to the window, so it need not live as long as this view.
            if (m_snackBar != nullptr) {
                m_snackBar->showSnackBar(text, palette::success, 6000);
            }
        });
    }
}

// Defined here because unique_ptr needs the complete LifecycleHandler to delete it.
AppRoot::~AppRoot() = default;

SnackBarMessenger* AppRoot::messenger() const
{
    return m_snackBar.data();
}

void AppRoot::runAfterFirstFrame(std::function<void()> action)
{
    if (m_firstFrameDrawn) {
        action();
        return;
    }
    m_afterFirstFrame.push_back(std::move(action));
}

void AppRoot::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass with its own paintEvent() has to draw this primitive, or its style sheet
    // background does not appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
    if (m_firstFrameScheduled) {
        return;
    }
    // Set during the paint, so repaints before the timer fires do not start a second one.
    m_firstFrameScheduled = true;
    // After the frame is on screen, not inside its paint.
    QTimer::singleShot(0, this, [this] {
        // The flag goes up before the queue runs, so an action that calls runAfterFirstFrame() has
        // its own action run at once. The queue is moved out first to keep the loop on a list
        // nobody changes.
        m_firstFrameDrawn = true;
        auto actions = std::move(m_afterFirstFrame);
        m_afterFirstFrame.clear();
        for (auto& action : actions) {
            action();
        }
        Q_EMIT firstFrameReady();
    });
}

}  // namespace tarvex::shell

#include "moc_app_root.cpp"
