#include "platform/object_pause.h"

#include <algorithm>
#include <utility>

namespace tarvex
{

// A child of the owner: the owner's end deletes it with its other children, and that ends the
// pause.
class ObjectPause::Anchor : public QObject
{
public:
    Anchor(QObject* owner, ObjectPause* pause)
        : QObject(owner)
        , m_pause(pause)
    {
    }
    ~Anchor() override
    {
        if (m_pause != nullptr) {
            std::exchange(m_pause, nullptr)->end(false);
        }
    }
    void release() { m_pause = nullptr; }

private:
    ObjectPause* m_pause;
};

ObjectPause::ObjectPause(QObject* owner, std::chrono::milliseconds duration)
    : m_owner(owner)
    , m_duration(std::max(duration, std::chrono::milliseconds::zero()))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { end(true); });
}

ObjectPause::~ObjectPause()
{
    // A frame destroyed while it waits leaves nothing behind on the owner.
    if (m_anchor != nullptr) {
        m_anchor->release();
        delete std::exchange(m_anchor, nullptr);
    }
}

void ObjectPause::await_suspend(std::coroutine_handle<> waiter)
{
    m_waiter = waiter;
    m_anchor = new Anchor(m_owner.data(), this);
    m_timer.start(m_duration);
}

void ObjectPause::end(bool timeUp)
{
    m_timer.stop();
    if (Anchor* anchor = std::exchange(m_anchor, nullptr)) {
        if (timeUp) {
            anchor->release();
            delete anchor;
        }
        // Otherwise the anchor is the one being destroyed, by its owner.
    }
    m_timeUp = timeUp;
    // The resumed coroutine may finish and free this pause with its frame: nothing after this.
    std::exchange(m_waiter, nullptr).resume();
}

} // namespace tarvex
