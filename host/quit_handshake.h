#pragma once

#include "channel/binary_messenger.h"

#include <QObject>
#include <QPointer>
#include <chrono>

class QMainWindow;
class QWidget;

namespace tarvex::host
{

// Decides when a requested quit may end the process: it asks the application
// "appWillTerminate" and approves the quit at the first answer of any kind or
// when the wait runs out, whichever comes first, and exactly once. Without a
// window showing the application's view there is nobody to ask and the quit is
// approved at once. A quit is never refused.
class QuitHandshake : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Immediate, Answered, TimedOut };
    Q_ENUM(Outcome)

    static constexpr std::chrono::milliseconds kDefaultTimeout { 2000 };

    // messenger: the host's side of the link to the application.
    explicit QuitHandshake(channel::BinaryMessenger* messenger, QObject* parent = nullptr);

    // The window and the application's view inside it; both are watched, so
    // either may go away before a quit.
    void setAppView(QMainWindow* window, QWidget* appView);
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Further requests while one is under way are ignored: that one ends in a quit.
    void requestQuit();

    bool isQuitting() const { return m_state != State::Running; }

signals:
    void quitApproved(tarvex::host::QuitHandshake::Outcome outcome);

private:
    enum class State { Running, Waiting, Approved };

    bool appViewShown() const;
    void approve(Outcome outcome);

    channel::BinaryMessenger* m_messenger = nullptr;
    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_appView;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    State m_state = State::Running;
};

} // namespace tarvex::host
