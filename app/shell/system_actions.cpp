#include "shell/system_actions.h"

#include "shell/app_version.h"
#include "shell/service_locator.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

#include <stdexcept>

namespace tarvex::shell
{

namespace
{

class DesktopSystemActions : public SystemActions
{
public:
    bool canOpenUrl(const QUrl& url) override
    {
        // The desktop gives no way to ask ahead; a well-formed link is handed on.
        return url.isValid() && !url.scheme().isEmpty();
    }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool revealFile(const QString& path) override
    {
        const QFileInfo info(path);
        if (!info.exists()) {
            return false;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
    }

    QCoro::Task<AppVersionInfo> appVersion() override
    {
        AppVersionInfo info;
        info.version = QCoreApplication::applicationVersion();
        if (info.version.isEmpty()) {
            info.version = shell::appVersion();
        }
        info.buildNumber = appBuildNumber();
        if (info.version.isEmpty() || info.buildNumber.isEmpty()) {
            throw std::runtime_error("the build names no version");
        }
        co_return info;
    }
};

} // namespace

std::shared_ptr<SystemActions> makeDesktopSystemActions()
{
    return std::make_shared<DesktopSystemActions>();
}

std::shared_ptr<SystemActions> systemActions()
{
    auto& locator = ServiceLocator::instance();
    if (locator.isRegistered<SystemActions>()) {
        return locator.lookup<SystemActions>();
    }
    static const std::shared_ptr<SystemActions> desktop = makeDesktopSystemActions();
    return desktop;
}

} // namespace tarvex::shell
