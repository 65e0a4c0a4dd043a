#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

namespace tarvex::shell
{

// The application's version as the build names it.
struct AppVersionInfo {
    QString version;
    QString buildNumber;

    // The version, "+" and the build number ("1.4.0+27").
    QString text() const { return version + QLatin1Char('+') + buildNumber; }
};

// What screens ask of the desktop: hand a link to the program that takes its
// scheme, show a file in the file manager, name the application's version.
// Screens go through this interface so that tests record the requests instead
// of launching programs.
class SystemActions
{
public:
    virtual ~SystemActions() = default;

    // Whether a program can be asked to take the link at all.
    virtual bool canOpenUrl(const QUrl& url) = 0;
    // False when no program took the link.
    virtual bool openUrl(const QUrl& url) = 0;
    // Opens the folder that holds the file; false when that failed.
    virtual bool revealFile(const QString& path) = 0;
    // Throws std::runtime_error when the version cannot be told.
    virtual QCoro::Task<AppVersionInfo> appVersion() = 0;
};

// The desktop's own actions, through QDesktopServices.
std::shared_ptr<SystemActions> makeDesktopSystemActions();

// The SystemActions registered in the service locator, else one desktop
// instance for the process.
std::shared_ptr<SystemActions> systemActions();

} // namespace tarvex::shell
