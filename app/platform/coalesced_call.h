#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tarvex
{

// A call run at most once per interval however often it is asked for: the first request starts
// the wait and later ones join it, so a burst makes one run at the wait's end and a steady stream
// one run per interval. Not a restarting debounce, which a busy range would starve.
class CoalescedCall : public QObject
{
    Q_OBJECT

public:
    CoalescedCall(std::chrono::milliseconds interval, std::function<void()> call, QObject* parent = nullptr);
    ~CoalescedCall() override;

    void request();
    // Runs at once, taking a pending request with it.
    void runNow();
    bool isPending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_call;
};

} // namespace tarvex
