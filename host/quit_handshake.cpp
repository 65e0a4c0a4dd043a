/*
 * Takes a quit from Running through Waiting to Approved, or straight to Approved when there is
 * nobody to ask. requestQuit sends one call and starts one timer, and a flag shared by both lets
 * only the first of them reach approve. The state never goes back, so quitApproved is emitted at
 * most once per object.
 */
#include "host/quit_handshake.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

namespace tarvex::host
{

QuitHandshake::QuitHandshake(channel::BinaryMessenger* messenger, QObject* parent)
    : QObject(parent)
    , m_messenger(messenger)
{
}

void QuitHandshake::setAppView(QMainWindow* window, QWidget* appView)
{
    m_window = window;
    m_appView = appView;
}

bool QuitHandshake::appViewShown() const
{
    return m_window && m_appView && m_window->centralWidget() == m_appView.data();
}

void QuitHandshake::requestQuit()
{
    if (m_state != State::Running) {
        return;
    }
    if (m_messenger == nullptr || !appViewShown()) {
        approve(Outcome::Immediate);
        return;
    }
    // Set before the call goes out: an answer arriving during the call would otherwise have its
    // Approved overwritten.
    m_state = State::Waiting;

    // Shared by the answer and the fallback: whichever comes first approves.
    auto replied = std::make_shared<bool>(false);
    // The answer's callback may outlive this object, so it holds a QPointer rather than a bare
    // this.
    auto complete = [self = QPointer<QuitHandshake>(this), replied](Outcome outcome) {
        if (*replied) {
            return;
        }
        *replied = true;
        if (self) {
            self->approve(outcome);
        }
    };
    channel::MethodChannel(QString::fromLatin1(channel::kLifecycleChannel), m_messenger)
        .invokeMethod(QStringLiteral("appWillTerminate"), channel::Value(),
            [complete](const channel::MethodResult&) { complete(Outcome::Answered); });
    QTimer::singleShot(m_timeout, this, [complete] { complete(Outcome::TimedOut); });
}

void QuitHandshake::approve(Outcome outcome)
{
    m_state = State::Approved;
    emit quitApproved(outcome);
}

} // namespace tarvex::host

#include "moc_quit_handshake.cpp"
