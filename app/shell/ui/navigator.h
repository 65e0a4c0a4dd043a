#pragma once

#include <QHash>
#include <QStackedWidget>
#include <functional>
#include <memory>

namespace tarvex::shell
{

class AppSettingsRepository;
struct ShellRoutes;
struct ProcessHooks;

// The screen stack of the root view. A pushed screen returns to the one below
// when popped; replace swaps the top; replaceAll starts a new stack (role screens).
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    using RouteBuilder = std::function<QWidget*()>;

    // A navigator of its own routes, all empty: every screen they lead to is not available.
    explicit Navigator(QWidget* parent = nullptr);
    // Carries routes its owner fills and keeps alive for as long as this navigator exists.
    explicit Navigator(ShellRoutes& routes, QWidget* parent = nullptr);
    ~Navigator() override;

    void push(QWidget* screen);
    void replace(QWidget* screen);
    void replaceAll(QWidget* screen);
    // Removes the top screen unless it is the only one; false when nothing was popped.
    bool pop();

    void addRoute(const QString& name, RouteBuilder builder);
    bool pushNamed(const QString& name);

    // The settings repository the root hands to the screens of its stack; null until it does.
    void setAppSettings(std::shared_ptr<AppSettingsRepository> settings)
    {
        m_appSettings = std::move(settings);
    }
    const std::shared_ptr<AppSettingsRepository>& appSettings() const { return m_appSettings; }
    // The process hooks the root hands to the screens of its stack; null until it does.
    void setProcessHooks(std::shared_ptr<const ProcessHooks> hooks) { m_processHooks = std::move(hooks); }
    const std::shared_ptr<const ProcessHooks>& processHooks() const { return m_processHooks; }

    // Where the screens on this stack lead to the modules above the shell.
    ShellRoutes& shellRoutes() const { return *m_shellRoutes; }

    QWidget* top() const { return currentWidget(); }
    int depth() const { return count(); }

    // The navigator that holds a widget, or null.
    static Navigator* of(const QWidget* widget);

Q_SIGNALS:
    void topChanged(QWidget* screen);

private:
    QHash<QString, RouteBuilder> m_routes;
    std::shared_ptr<AppSettingsRepository> m_appSettings;
    std::unique_ptr<ShellRoutes> m_ownShellRoutes;
    ShellRoutes* m_shellRoutes;
    std::shared_ptr<const ProcessHooks> m_processHooks;
};

// Whether a screen is still on the stack of the navigator that holds it; a
// screen outside any navigator is shown as long as it exists.
bool isOnNavigator(const QWidget* screen);

} // namespace tarvex::shell
