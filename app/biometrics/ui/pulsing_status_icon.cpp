/*
 * Draws a sign whose scale follows an endlessly looping animation. The animation serves as a
 * clock: a value change asks for a repaint, and paintEvent() takes the scale from the elapsed
 * time, not from the animated value. The widget's own size is fixed at construction, so the pulse
 * does not disturb the layout around it.
 */
#include "biometrics/ui/pulsing_status_icon.h"

#include <QEasingCurve>
#include <QPainter>

#include <cmath>

namespace tarvex::biometrics
{

namespace
{

QEasingCurve pulseEase()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

PulsingStatusIcon::PulsingStatusIcon(shell::KitIcon sign, double size, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_sign(sign)
    , m_size(size)
    , m_colour(std::move(colour))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Forward then back is one 3 s loop; the ease is applied per half in scale().
    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(2.0);
    m_pulse.setDuration(3000);
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_pulse.start();
    setFixedSize(sizeHint());
}

void PulsingStatusIcon::setSign(shell::KitIcon sign)
{
    if (sign != m_sign) {
        m_sign = sign;
        update();
    }
}

double PulsingStatusIcon::scale() const
{
    return scaleAt(m_pulse.currentTime());
}

double PulsingStatusIcon::scaleAt(int elapsedMs)
{
    static const QEasingCurve ease = pulseEase();
    // The second modulo brings a negative time into 0 to 2999: -1 becomes 2999.
    const int phase = ((elapsedMs % 3000) + 3000) % 3000;
    // Rises, then falls: 750 and 2250 ms both give 0.5, which the symmetric ease leaves at 0.5, so
    // the scale is 0.9.
    const double t = phase <= 1500 ? phase / 1500.0 : (3000 - phase) / 1500.0;
    return 0.8 + 0.2 * ease.valueForProgress(std::clamp(t, 0.0, 1.0));
}

QSize PulsingStatusIcon::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return { side, side };
}

void PulsingStatusIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // With the origin at the centre, the sign shrinks towards its middle instead of the top left
    // corner.
    painter.translate(centre);
    painter.scale(scale(), scale());
    // The kit's painted sign: the machine's fonts draw picture characters in colour or as boxes.
    const double side = m_size * 0.8;
    shell::paintKitIcon(painter, m_sign, QRectF(-side / 2, -side / 2, side, side), m_colour);
}

} // namespace tarvex::biometrics

#include "moc_pulsing_status_icon.cpp"
