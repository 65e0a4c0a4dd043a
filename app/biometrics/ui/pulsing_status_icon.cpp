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

PulsingStatusIcon::PulsingStatusIcon(QString glyph, double size, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_glyph(std::move(glyph))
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

void PulsingStatusIcon::setGlyph(const QString& glyph)
{
    if (glyph != m_glyph) {
        m_glyph = glyph;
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
    const int phase = ((elapsedMs % 3000) + 3000) % 3000;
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
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale(), scale());
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(m_size * 0.8)));
    painter.setFont(font);
    painter.setPen(m_colour);
    painter.drawText(QRectF(-m_size / 2, -m_size / 2, m_size, m_size), Qt::AlignCenter, m_glyph);
}

} // namespace tarvex::biometrics

#include "moc_pulsing_status_icon.cpp"
