#pragma once

#include "shell/app_settings.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace tarvex::shell
{

// The root's home: a splash shown while the launch step loads the settings,
// after which the launch router puts the first screen of the start in its place.
class LaunchScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLaunchDelayMs = 500;
    // When the account sync of a signed-in user starts after the start-up routing began.
    static constexpr int kStartupAccountSyncDelayMs = 500;

    struct Options {
        // How long after the view starts the settings are loaded.
        int delayMs = kLaunchDelayMs;
        // Empty: loadAppSettings of the settings repository its navigator hands out.
        std::function<QCoro::Task<AppSettings>()> loadSettings;
    };

    explicit LaunchScreen(QWidget* parent = nullptr);
    explicit LaunchScreen(Options options, QWidget* parent = nullptr);

    // Still the top screen of its navigator (or, outside one, visible).
    bool isCurrent() const;
    bool showsLogoFallback() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> runLaunchStep();

    Options m_options;
};

} // namespace tarvex::shell
