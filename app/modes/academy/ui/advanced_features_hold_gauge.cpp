/*
 * Shows a long press as a ring that fills around a pulsing lightbulb. The constructor hands the
 * button, the screen and the unlock callback to a hold object, which from then on answers
 * holding() and progress(). A looping animation asks for a repaint at each change of its value.
 * paintEvent then reads the hold afresh and passes its state to the static paintGauge, so the
 * repaints that move the pulse also move the ring.
 */
#include "modes/academy/ui/advanced_features_hold_gauge.h"

#include "shell/ui/icon_kit.h"
#include "solo/views/advanced_unlock_hold.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tarvex::academy
{

AdvancedFeaturesHoldGauge::AdvancedFeaturesHoldGauge(int size, std::function<void()> unlocked, QWidget* screen,
    shell::AdvancedFeaturesService* service, QWidget* parent)
    : QToolButton(parent)
    , m_size(size)
{
    setObjectName(QStringLiteral("advancedFeaturesHoldGauge"));
    setFixedSize(size, size);
    setAutoRaise(true);
    setToolTip(QStringLiteral("Advanced features"));
    // The callback is moved into the hold, so nothing in this class calls it.
    m_hold = new solo::AdvancedUnlockHold(this, screen, std::move(unlocked), service);
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(1000);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pulseValue = value.toDouble();
        update();
    });
    // Turning the direction round before each restart takes the value from 0 to 1 and back to 0
    // without a jump; restarted in the same direction, the bulb would snap from its largest size
    // to its smallest.
    connect(m_pulse, &QVariantAnimation::finished, this, [this] {
        m_pulse->setDirection(m_pulse->direction() == QAbstractAnimation::Forward
                ? QAbstractAnimation::Backward
                : QAbstractAnimation::Forward);
        m_pulse->start();
    });
    m_pulse->start();
}

AdvancedFeaturesHoldGauge::~AdvancedFeaturesHoldGauge()
{
    // The handlers are cut before stop(), so a finished signal raised while stopping cannot start
    // the pulse again in a gauge that is being destroyed.
    m_pulse->disconnect(this);
    m_pulse->stop();
}

bool AdvancedFeaturesHoldGauge::holding() const
{
    return m_hold->holding();
}

double AdvancedFeaturesHoldGauge::progress() const
{
    return m_hold->progress();
}

QColor AdvancedFeaturesHoldGauge::ringColour(double progress)
{
    // Each bound belongs to the step above it: exactly 0.33 is already the second colour, and
    // exactly 0.9 the last one.
    if (progress < 0.33) {
        return QColor(QStringLiteral("#FF9800"));
    }
    if (progress < 0.66) {
        return QColor(QStringLiteral("#FFC107"));
    }
    if (progress < 0.9) {
        return QColor(QStringLiteral("#8BC34A"));
    }
    return QColor(QStringLiteral("#4CAF50"));
}

QString AdvancedFeaturesHoldGauge::percentText(double progress)
{
    // The small addend makes up for binary rounding: 0.29 * 100 comes out just under 29 and would
    // otherwise be floored to 28%.
    return QString::number(static_cast<int>(std::floor(progress * 100.0 + 1e-9))) + QLatin1Char('%');
}

QColor AdvancedFeaturesHoldGauge::bulbColour()
{
    return QColor(0xFF, 0xC1, 0x07);
}

QColor AdvancedFeaturesHoldGauge::unlockColour()
{
    return QColor(0x00, 0xE6, 0x76);
}

void AdvancedFeaturesHoldGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGauge(painter, m_size, holding(), progress(), m_pulseValue);
}

void AdvancedFeaturesHoldGauge::paintGauge(
    QPainter& painter, double edge, bool held, double value, double pulse)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, edge, edge);
    if (held && value > 0.0) {
        const double stroke = edge * 0.1;
        // A pen is centred on its outline, so the ring is drawn half a stroke inside the box. At
        // an edge of 40 the stroke is 4 and the inset 2.
        const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        QColor track(Qt::white);
        track.setAlphaF(0.3);
        painter.setPen(QPen(track, stroke));
        painter.drawEllipse(ring);
        painter.setPen(QPen(ringColour(value), stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at the top, and the
        // negative span runs clockwise. A value of 0.25 gives -1440, a quarter turn.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(value * 360.0 * 16));
    }
    // The kit's bulb and padlock: the range machine's fonts draw the picture characters in colour or
    // as empty boxes.
    const double bulb = edge * (0.8 + 0.05 * pulse);
    // The bulb grows from 80 to 85 % of the edge about the box's centre, so at an edge of 40 it
    // swings between 32 and 34 pixels.
    shell::paintKitIcon(painter, shell::KitIcon::lightbulb,
        QRectF(box.center().x() - bulb / 2, box.center().y() - bulb / 2, bulb, bulb), bulbColour());
    if (held && value > 0.1) {
        QFont percent = painter.font();
        percent.setBold(true);
        // QFont takes only pixel sizes above zero, so a tiny edge is held at 1.
        percent.setPixelSize(std::max(1, static_cast<int>(edge * 0.3)));
        painter.setFont(percent);
        painter.setPen(QColor(0, 0, 0, 160));
        // A translucent black copy one pixel down and right goes first, so the white figures stand
        // out from the yellow bulb.
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, percentText(value));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, percentText(value));
    }
    if (held && value > 0.9) {
        const QRectF corner(box.right() - edge * 0.4, box.top(), edge * 0.4, edge * 0.4);
        shell::paintKitIcon(painter, shell::KitIcon::unlock, corner.translated(1, 1), QColor(0, 0, 0, 160));
        shell::paintKitIcon(painter, shell::KitIcon::unlock, corner, unlockColour());
    }
}

} // namespace tarvex::academy

#include "moc_advanced_features_hold_gauge.cpp"
