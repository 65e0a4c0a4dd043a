#include "target/firmware/ota_reply_wait.h"

#include "platform/one_shot_gate.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace tarvex::target::firmware
{

struct OtaReplyWait::Pending {
    OneShotGate gate;
    std::optional<Json> reply;
    QTimer timeout;
};

OtaReplyWait::OtaReplyWait(QObject* parent)
    : QObject(parent)
{
}

OtaReplyWait::~OtaReplyWait() = default;

bool OtaReplyWait::isWaiting() const
{
    return m_pending && !m_pending->gate.isOpen();
}

void OtaReplyWait::clear()
{
    m_pending.reset();
    m_keys.clear();
}

void OtaReplyWait::complete(std::optional<Json> reply)
{
    if (isWaiting()) {
        m_pending->reply = std::move(reply);
        m_pending->timeout.stop();
        m_pending->gate.open();
    }
}

bool OtaReplyWait::offer(const Json& reply)
{
    if (!isWaiting() || !reply.is_object()) {
        return false;
    }
    for (const QString& key : std::as_const(m_keys)) {
        if (reply.contains(key.toStdString())) {
            complete(reply);
            return true;
        }
    }
    return false;
}

QCoro::Task<std::optional<Json>> OtaReplyWait::wait(
    QStringList keys, std::chrono::milliseconds timeout, Send send)
{
    auto pending = std::make_shared<Pending>();
    m_pending = pending;
    m_keys = std::move(keys);
    pending->timeout.setSingleShot(true);
    QObject::connect(&pending->timeout, &QTimer::timeout, this, [weak = std::weak_ptr<Pending>(pending)] {
        if (auto held = weak.lock(); held && !held->gate.isOpen()) {
            held->gate.open();
        }
    });
    pending->timeout.start(timeout);
    if (!send()) {
        pending->timeout.stop();
        if (m_pending == pending) {
            clear();
        }
        co_return std::nullopt;
    }
    QPointer<OtaReplyWait> self(this);
    co_await pending->gate.wait();
    if (!self) {
        co_return std::nullopt;
    }
    if (m_pending == pending) {
        clear();
    }
    co_return pending->reply;
}

QCoro::Task<> OtaReplyWait::pause(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace tarvex::target::firmware

#include "moc_ota_reply_wait.cpp"
