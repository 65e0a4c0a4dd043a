/*
 * Draws an arc whose angle comes from an animation clock; each new clock value schedules a
 * repaint. The clock runs between the show and hide events. The widget and the still picture share
 * one static paint function, so both look the same.
 */
#include "shell/ui/progress_spinner.h"

#include "shell/ui/animation_clock.h"
#include "shell/ui/frame_ticker.h"
#include "shell/ui/real_time_ticker.h"

#include <QPainter>

namespace tarvex::shell
{

ProgressSpinner::ProgressSpinner(Look look, FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setFixedSize(m_look.size, m_look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The spinner's own ticker starts muted and runs only while the widget is shown. A ticker
    // passed in is never muted here, since other views may be using it.
    if (ticker == nullptr) {
        m_ownTicker = new RealTimeTicker(this);
        m_ownTicker->setMuted(true);
        ticker = m_ownTicker;
    }
    m_ticker = ticker;
    m_clock = new AnimationClock(ticker, kTurnMs, this);
    connect(m_clock, &AnimationClock::valueChanged, this, qOverload<>(&QWidget::update));
}

double ProgressSpinner::turn() const
{
    return m_clock->value();
}

bool ProgressSpinner::isSpinning() const
{
    return m_clock->isAnimating();
}

void ProgressSpinner::paint(QPainter& painter, const QRectF& square, const Look& look, double turn)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(look.colour, look.stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = square.adjusted(look.inset, look.inset, -look.inset, -look.inset);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The minus
    // makes the turn clockwise and the 90 degrees put its start at the top: at turn 0.25 the arc
    // starts at three o'clock.
    const int start = int(-turn * 360.0 * 16);
    painter.drawArc(ring, start + 90 * 16, -look.spanDegrees * 16);
    painter.restore();
}

QPixmap ProgressSpinner::picture(const Look& look, double turn, double devicePixelRatio)
{
    // The pixmap is sized in device pixels but painted in logical ones: size 18 at ratio 2 gives
    // 36 by 36 pixels.
    QPixmap pixmap(QSize(look.size, look.size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, look.size, look.size), look, turn);
    return pixmap;
}

// The own ticker is unmuted before the clock starts. With a ticker at 2250 ms the clock starts at
// 0.25, a quarter turn in.
void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(false);
    }
    // The phase of the ticker's own time: spinners on one ticker turn as one.
    m_clock->repeat(m_ticker != nullptr ? double(m_ticker->elapsedMs() % kTurnMs) / double(kTurnMs) : 0.0);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock->reset();
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(true);
    }
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_look, m_clock->value());
}

} // namespace tarvex::shell

#include "moc_progress_spinner.cpp"
