#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace tarvex::shell
{

class AnimationClock;
class FrameTicker;
class RealTimeTicker;

// A 10 × 10 status dot that breathes (opacity 0.4 to 1, one second each way)
// while active. Stopping leaves it at full opacity.
class PulseDot : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 10;
    static constexpr qint64 kHalfCycleMs = 1000;

    // ticker: drives the clock; null for the view's own wall clock.
    PulseDot(const QColor& colour, bool active, FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    double opacity() const;
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_colour;
    bool m_active;
    RealTimeTicker* m_ownTicker = nullptr;
    AnimationClock* m_clock;
};

} // namespace tarvex::shell
