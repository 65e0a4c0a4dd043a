/*
 * Paints a filled circle whose opacity follows a clock running forwards and backwards. The active
 * flag decides whether the clock runs; showing and hiding only mute or unmute the dot's own
 * ticker, so the flag keeps its value while the dot is hidden.
 */
#include "shell/ui/pulse_dot.h"

#include "shell/ui/animation_clock.h"
#include "shell/ui/real_time_ticker.h"

#include <QPainter>

namespace tarvex::shell
{

PulseDot::PulseDot(const QColor& colour, bool active, FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_active(active)
{
    setObjectName(QStringLiteral("pulseDot"));
    setFixedSize(kSize, kSize);
    // The own ticker stays muted until the first show event. A ticker passed in is left alone, as
    // others may share it.
    if (ticker == nullptr) {
        m_ownTicker = new RealTimeTicker(this);
        m_ownTicker->setMuted(true);
        ticker = m_ownTicker;
    }
    m_clock = new AnimationClock(ticker, kHalfCycleMs, this);
    connect(m_clock, &AnimationClock::valueChanged, this, qOverload<>(&QWidget::update));
    if (m_active) {
        m_clock->repeatReversing();
    }
}

void PulseDot::setColour(const QColor& colour)
{
    if (colour == m_colour) {
        return;
    }
    m_colour = colour;
    update();
}

void PulseDot::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (m_active && !m_clock->isAnimating()) {
        m_clock->repeatReversing();
    } else if (!m_active && m_clock->isAnimating()) {
        // The clock is stopped before its value is set, so no later tick moves it off 1.
        m_clock->stop();
        m_clock->setValue(1.0);
    }
    update();
}

double PulseDot::opacity() const
{
    // Maps the clock's 0 to 1 onto 0.4 to 1, so the dot never vanishes: a value of 0.5 gives 0.7.
    return 0.4 + 0.6 * m_clock->value();
}

bool PulseDot::isPulsing() const
{
    return m_clock->isAnimating();
}

void PulseDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(false);
    }
}

void PulseDot::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(true);
    }
}

void PulseDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(opacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace tarvex::shell

#include "moc_pulse_dot.cpp"
