#pragma once

#include "shell/ui/frame_ticker.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tarvex::shell
{

// Wall-clock ticker at about 60 frames a second. While muted (its view is
// not on screen) time goes on but no frames are emitted.
class RealTimeTicker : public FrameTicker
{
    Q_OBJECT

public:
    explicit RealTimeTicker(QObject* parent = nullptr);

    qint64 elapsedMs() const override;
    void callAfter(qint64 delayMs, QObject* context, std::function<void()> action) override;

    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }

protected:
    void framesWanted(bool wanted) override;

private:
    void updateTimer();

    QElapsedTimer m_clock;
    QTimer m_frameTimer;
    bool m_wanted = false;
    bool m_muted = false;
};

} // namespace tarvex::shell
