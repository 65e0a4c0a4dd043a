/*
 * Paints a phase as a coloured pill with a glowing dot and a short label. setPhase() stores the
 * phase and size, then asks for a new layout and a repaint; label, colour and size hint are worked
 * out from these two when needed. sizeHint() and paintEvent() must use the same font, paddings and
 * dot measures, or the label would be cut off or sit off balance.
 */
#include "solo/views/course_status_chip.h"

#include "shell/ui/readable_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>

namespace tarvex::solo
{

using target::CompetitionPhase25m;

namespace
{

constexpr int kChipDot = 8;
constexpr int kChipGap = 6;

} // namespace

QString courseChipLabel(CompetitionPhase25m phase)
{
    switch (phase) {
    case CompetitionPhase25m::idle:
    case CompetitionPhase25m::ready:
        return QStringLiteral("READY");
    case CompetitionPhase25m::load:
        return QStringLiteral("LOAD");
    case CompetitionPhase25m::red:
        return QStringLiteral("RED");
    case CompetitionPhase25m::green:
        return QStringLiteral("GREEN");
    case CompetitionPhase25m::seriesComplete:
        return QStringLiteral("DONE");
    case CompetitionPhase25m::stageComplete:
        return QStringLiteral("STAGE");
    case CompetitionPhase25m::matchComplete:
        return QStringLiteral("END");
    case CompetitionPhase25m::stopped:
        return QStringLiteral("STOP");
    }
    // The switch has no default, which lets a compiler warn of an unhandled enumerator; a value
    // outside the enum lands here.
    return QStringLiteral("READY");
}

// Idle, ready, load and stopped share the grey default, so only the label tells them apart.
QColor courseChipColour(CompetitionPhase25m phase)
{
    switch (phase) {
    case CompetitionPhase25m::red:
        return QColor(0xF8, 0x51, 0x49);
    case CompetitionPhase25m::green:
        return QColor(0x3F, 0xB9, 0x50);
    case CompetitionPhase25m::seriesComplete:
    case CompetitionPhase25m::stageComplete:
    case CompetitionPhase25m::matchComplete:
        return QColor(0x58, 0xA6, 0xFF);
    default:
        return QColor(0x8B, 0x94, 0x9E);
    }
}

CourseStatusChip::CourseStatusChip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courseStatusChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPhase(CompetitionPhase25m::idle);
}

void CourseStatusChip::setPhase(CompetitionPhase25m phase, bool compact)
{
    // The name test lets the constructor's call through: idle and not compact are already the
    // members' defaults, and without it the accessible name would stay empty.
    if (phase == m_phase && compact == m_compact && !accessibleName().isEmpty()) {
        return;
    }
    m_phase = phase;
    m_compact = compact;
    setAccessibleName(label());
    // The size policy is fixed, so the layout must hear that the hint changed, for example when
    // "RED" becomes "GREEN".
    updateGeometry();
    update();
}

QFont CourseStatusChip::labelFont() const
{
    QFont font = this->font();
    font.setPixelSize(m_compact ? 11 : 13);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Padding, dot, gap, text, padding: a 40 px label takes 20 + 8 + 6 + 40 = 74 px, or 70 px when
// compact.
QSize CourseStatusChip::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const int padding = m_compact ? 8 : 10;
    return { padding * 2 + kChipDot + kChipGap + metrics.horizontalAdvance(label()),
        std::max(kChipDot, metrics.height()) + (m_compact ? 8 : 12) };
}

void CourseStatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour());
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(chip, chip.height() / 2.0, chip.height() / 2.0);

    const int padding = m_compact ? 8 : 10;
    const QPointF centre(padding + kChipDot / 2.0, chip.center().y());
    // The glow: white at 60 %, blurred 4 and spread 1 beyond the dot.
    const double glow = kChipDot / 2.0 + 1.0 + 4.0;
    QRadialGradient halo(centre, glow);
    halo.setColorAt(0.0, QColor(255, 255, 255, 153));
    // The halo's radius is 4 + 1 + 4 = 9 px. It keeps its full strength up to 5 px, at stop 5/9,
    // and fades to nothing at the rim. It is painted before the dot, which would otherwise be
    // veiled.
    halo.setColorAt((kChipDot / 2.0 + 1.0) / glow, QColor(255, 255, 255, 153));
    halo.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(halo);
    painter.drawEllipse(centre, glow, glow);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, kChipDot / 2.0, kChipDot / 2.0);

    // White reads at 2.5 to 3.4 : 1 on the grey, green, blue and red faces.
    painter.setPen(shell::readableTextOn(colour()));
    painter.setFont(labelFont());
    const QRectF text(padding + kChipDot + kChipGap, 0, width() - padding - kChipDot - kChipGap, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label());
}

} // namespace tarvex::solo

#include "moc_course_status_chip.cpp"
