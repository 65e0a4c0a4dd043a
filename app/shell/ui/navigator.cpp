/*
 * Keeps the screens as pages of a stacked widget, the last index being the top. replace,
 * replaceAll and pushNamed all go through push, which shows the screen and emits topChanged.
 * Screens taken off are deleted with deleteLater, so a screen can ask for its own removal from one
 * of its handlers.
 */
#include "shell/ui/navigator.h"

#include "shell/ui/shell_routes.h"

namespace tarvex::shell
{

Navigator::Navigator(QWidget* parent)
    : QStackedWidget(parent)
    , m_ownShellRoutes(std::make_unique<ShellRoutes>())
    , m_shellRoutes(m_ownShellRoutes.get())
{
    setObjectName(QStringLiteral("navigator"));
}

Navigator::Navigator(ShellRoutes& routes, QWidget* parent)
    : QStackedWidget(parent)
    , m_shellRoutes(&routes)
{
    setObjectName(QStringLiteral("navigator"));
}

// Defined here, where ShellRoutes is a complete type, as the unique_ptr needs; the header just
// declares it.
Navigator::~Navigator() = default;

void Navigator::push(QWidget* screen)
{
    setCurrentIndex(addWidget(screen));
    Q_EMIT topChanged(screen);
}

// Pushing first avoids briefly showing the screen below. During topChanged the old screen is still
// counted in depth(). On an empty stack this is a plain push.
void Navigator::replace(QWidget* screen)
{
    QWidget* old = currentWidget();
    push(screen);
    if (old != nullptr) {
        removeWidget(old);
        old->deleteLater();
    }
}

void Navigator::replaceAll(QWidget* screen)
{
    while (count() > 0) {
        QWidget* w = widget(0);
        removeWidget(w);
        w->deleteLater();
    }
    push(screen);
}

bool Navigator::pop()
{
    if (count() <= 1) {
        return false;
    }
    QWidget* old = currentWidget();
    removeWidget(old);
    old->deleteLater();
    setCurrentIndex(count() - 1);
    Q_EMIT topChanged(currentWidget());
    return true;
}

void Navigator::addRoute(const QString& name, RouteBuilder builder)
{
    m_routes.insert(name, std::move(builder));
}

bool Navigator::pushNamed(const QString& name)
{
    const auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd()) {
        return false;
    }
    push((*it)());
    return true;
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w)) {
            return nav;
        }
    }
    return nullptr;
}

// A removed screen remains a child of the navigator until its deferred deletion, so parentage
// proves nothing. The walk keeps the ancestor directly below the navigator and checks that this
// one is still a page.
bool isOnNavigator(const QWidget* screen)
{
    const QWidget* held = screen;
    for (QWidget* w = screen->parentWidget(); w != nullptr; held = w, w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w)) {
            return nav->indexOf(const_cast<QWidget*>(held)) >= 0;
        }
    }
    return true;
}

} // namespace tarvex::shell

#include "moc_navigator.cpp"
