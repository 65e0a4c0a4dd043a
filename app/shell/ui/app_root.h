#pragma once

#include "channel/binary_messenger.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell {

class AppSettingsRepository;
class Navigator;
class SnackBarMessenger;
struct ShellRoutes;
class LifecycleHandler;

// The root view: the navigator with the launch screen as home, the root snack
// bar messenger, and the application side of the host's lifecycle channel. The
// navigator hands the settings repository and the shell's routes to its screens.
class AppRoot : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Tarvex Quillon";

    // The routes are the caller's, and must outlive the root.
    AppRoot(std::optional<QString> summary, channel::BinaryMessenger* messenger,
        std::shared_ptr<AppSettingsRepository> settings, ShellRoutes& routes, QWidget* parent = nullptr);
    ~AppRoot() override;

    Navigator* navigator() const { return m_navigator; }
    LifecycleHandler& lifecycle() const { return *m_lifecycle; }
    SnackBarMessenger* messenger() const;
    bool firstFrameDrawn() const { return m_firstFrameDrawn; }

    // Runs once after the first frame has been drawn (at once when it already was).
    void runAfterFirstFrame(std::function<void()> action);

Q_SIGNALS:
    void firstFrameReady();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Navigator* m_navigator;
    // Moves to the window when it first shows a message; the window then owns it.
    QPointer<SnackBarMessenger> m_snackBar;
    std::unique_ptr<LifecycleHandler> m_lifecycle;
    std::vector<std::function<void()>> m_afterFirstFrame;
    bool m_firstFrameDrawn = false;
    bool m_firstFrameScheduled = false;
};

}  // namespace tarvex::shell
