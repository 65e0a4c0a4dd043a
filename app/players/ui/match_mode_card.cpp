/*
 * Paints one session card and reports a left click on it through the tap callback. Selection
 * drives two animations: m_highlight eases between 0 and 1, and m_pulse repeats while the card is
 * selected. Neither draws anything; each change requests a repaint, and paintEvent reads both
 * values at that moment. Geometry is recomputed from the widget's size for each paint, so nothing
 * has to be refreshed after a resize.
 */
#include "players/ui/match_mode_card.h"

#include "shell/readable_ink.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/elided_lines.h"
#include "shell/ui/paint_helpers.h"
#include "shell/ui/real_time_ticker.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvex::players::ui
{

namespace
{

// Margin on each side between the widget's edge and the card's face. The outermost glow ring
// reaches 3 * 1.8 = 5.4 px beyond the face, so a wider glow needs a larger margin or it is cut off
// at the widget's edge.
constexpr double kCardGlowRoom = 6.0;
constexpr double kCardRadius = 14.0;
const QColor kCardFace(0xFF, 0xFF, 0xFF);
const QColor kPlainBorder(0xC9, 0xCE, 0xD6);
const QColor kTitle(0x1F, 0x23, 0x28);
const QColor kSubtitle(0x57, 0x60, 0x6A);


// Blends each channel linearly, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped
// here.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

// Without a ticker the card creates its own as a child. m_ticker must stay declared before
// m_highlight and m_pulse, because members are initialised in declaration order and both
// animations take the ticker.
MatchModeCard::MatchModeCard(
    training::MatchMode mode, MatchModeCardData data, shell::FrameTicker* ticker, QWidget* parent)
    : shell::TappableCard(parent)
    , m_mode(mode)
    , m_data(std::move(data))
    , m_ticker(ticker != nullptr ? ticker : new shell::RealTimeTicker(this))
    , m_highlight(new shell::AnimatedValue(m_ticker, kHighlightMs, shell::curves::easeInOut, 0.0, this))
    , m_pulse(new shell::AnimationClock(m_ticker, kPulseMs, this))
{
    setObjectName(QStringLiteral("matchModeCard_") + training::valueName(mode));
    setAccessibleName(m_data.title);
    setMinimumSize(60, 40);
    // update() only schedules a paint and Qt merges pending requests, so both animations changing
    // in one frame don't cost two paints.
    connect(m_highlight, &shell::AnimatedValue::valueChanged, this, [this] { update(); });
    connect(m_pulse, &shell::AnimationClock::valueChanged, this, [this] { update(); });
}

void MatchModeCard::setSelected(bool selected)
{
    // The panel calls this on its cards at each selection change; those whose state stays the same
    // leave here with their animations untouched.
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    // m_selected has to be stored before updatePulse(), which decides by it.
    m_highlight->setTarget(selected ? 1.0 : 0.0);
    updatePulse();
    update();
}

void MatchModeCard::setLead(bool lead)
{
    // The lead flag changes font sizes, the icon's size and the subtitle's line limit, hence the
    // repaint.
    m_lead = lead;
    update();
}

void MatchModeCard::setFirst(bool first)
{
    // Affects nothing that is drawn; showEvent reads it the next time the card is shown.
    m_first = first;
}

double MatchModeCard::highlight() const
{
    return m_highlight->value();
}

bool MatchModeCard::isPulsing() const
{
    return m_pulse->isAnimating();
}

void MatchModeCard::updatePulse()
{
    if (m_selected) {
        // A pulse already running is left alone, so it doesn't jump back to its start.
        if (!m_pulse->isAnimating()) {
            m_pulse->repeatReversing();
        }
    } else {
        m_pulse->reset();
    }
}

void MatchModeCard::activate()
{
    if (m_onTap) {
        m_onTap();
    }
}

void MatchModeCard::showEvent(QShowEvent* event)
{
    shell::TappableCard::showEvent(event);
    // Focus is taken once in the card's life. Hiding and showing it again doesn't pull the focus
    // away from where the user has moved it.
    if (m_first && !m_focusTaken) {
        m_focusTaken = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void MatchModeCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget cancels the tap. The test uses the whole widget, so the glow
    // margin around the face counts as part of the card.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QRectF MatchModeCard::faceRect() const
{
    return QRectF(rect()).adjusted(kCardGlowRoom, kCardGlowRoom, -kCardGlowRoom, -kCardGlowRoom);
}

QFont MatchModeCard::subtitleFont() const
{
    // Shared by subtitleLines() and paintEvent, so that lines are measured in the font they are
    // drawn in. A plain 200 x 160 card has a 188 x 148 face: min(12.2, 11.8) is within 11 to 20
    // and truncates to 11 px.
    QFont font(shell::kArialFamily);
    const QRectF face = faceRect();
    font.setPixelSize(
        int(std::clamp(std::min(face.width() * (m_lead ? 0.05 : 0.065), face.height() * 0.08), 11.0, 20.0)));
    return font;
}

QStringList MatchModeCard::subtitleLines() const
{
    const QRectF face = faceRect();
    // The padding and the 3 px stripe must match those in paintEvent, or lines would be elided for
    // another width than they are drawn in. A face 188 wide gives a pad of 13.16 and 158.68 px for
    // text.
    const double pad = std::clamp(face.width() * 0.07, 10.0, 24.0);
    return shell::elidedLines(m_data.subtitle, subtitleFont(), face.width() - 2 * pad - 3, subtitleMaxLines());
}

void MatchModeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accentColour = accent();
    const double h = m_highlight->value();
    const QRectF face = faceRect();

    // Glow of the selected card, pulsing gently; the others sit on a dark shadow.
    if (h > 0.0) {
        const double pulse = 0.6 + 0.4 * m_pulse->value();
        // Rings go from the outside in and overlap, so the glow thickens towards the card. At full
        // highlight and pulse their alphas are 13, 20 and 40. The corner radius grows with the
        // ring to keep the outlines parallel.
        for (int ring = 3; ring >= 1; --ring) {
            const double grow = ring * 1.8;
            painter.setPen(Qt::NoPen);
            painter.setBrush(shell::withAlpha(accentColour, int(h * pulse * 40 / ring)));
            painter.drawRoundedRect(face.adjusted(-grow, -grow, grow, grow), kCardRadius + grow, kCardRadius + grow);
        }
    }
    // The shadow fades out as the glow fades in; both are painted while the highlight is between 0
    // and 1.
    if (h < 1.0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shell::withAlpha(Qt::black, int((1.0 - h) * 40)));
        painter.drawRoundedRect(face.translated(0, 2.5), kCardRadius, kCardRadius);
    }

    QPainterPath shape;
    shape.addRoundedRect(face, kCardRadius, kCardRadius);
    // The opaque face covers the glow and shadow beneath it, so the translucent tint mixes with
    // white only.
    painter.fillPath(shape, kCardFace);
    painter.fillPath(shape, shell::withAlpha(accentColour, lit() ? 34 : 22));
    painter.save();
    // The clip makes the stripe follow the rounded corners. It is removed before the border is
    // drawn, since it would cut off the outer half of that line.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(face.left(), face.top(), 3, face.height()), accentColour);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mix(kPlainBorder, accentColour, h), 1.0 + h));
    painter.drawPath(shape);

    const double pad = std::clamp(face.width() * 0.07, 10.0, 24.0);
    const double left = face.left() + 3 + pad;
    const double textWidth = std::max(1.0, face.right() - pad - left);

    QFont title(shell::kArialFamily);
    title.setBold(true);

    if (!showsDetails()) {
        // A card 80 px high has a face of 68: the icon would be 30.6 and is held to 24, the title
        // 21.8 and is held to 18.
        const double icon = std::clamp(face.height() * 0.45, 14.0, 24.0);
        shell::paintHomeIcon(
            painter, m_data.icon, QRectF(left, face.center().y() - icon / 2, icon, icon), accentColour);
        title.setPixelSize(int(std::clamp(face.height() * 0.32, 11.0, 18.0)));
        painter.setFont(title);
        painter.setPen(kTitle);
        const QRectF titleBox(
            left + icon + 8, face.top(), std::max(1.0, textWidth - icon - 8), face.height());
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(title).elidedText(m_data.title, Qt::ElideRight, titleBox.width()));
        return;
    }

    // The width sets the size and the height caps it, though never below 24. On a plain 188 x 148
    // face the width gives 26.3, raised to 32, and the height then limits it to 29.6.
    const double iconBox = std::min(
        m_lead ? std::clamp(face.width() * 0.16, 44.0, 72.0) : std::clamp(face.width() * 0.14, 32.0, 48.0),
        std::max(24.0, face.height() * 0.2));
    const QRectF square(left, face.top() + pad, iconBox, iconBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shell::withAlpha(accentColour, 40));
    painter.drawRoundedRect(square, iconBox * 0.24, iconBox * 0.24);
    const double inset = iconBox * 0.2;
    shell::paintHomeIcon(painter, m_data.icon, square.adjusted(inset, inset, -inset, -inset), accentColour);

    double y = square.bottom() + pad * 0.6;
    title.setPixelSize(
        int(std::clamp(std::min(face.width() * (m_lead ? 0.08 : 0.09), face.height() * 0.13), 14.0, 30.0)));
    painter.setFont(title);
    painter.setPen(kTitle);
    const QFontMetricsF titleMetrics(title);
    painter.drawText(QRectF(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
        titleMetrics.elidedText(m_data.title, Qt::ElideRight, textWidth));
    y += titleMetrics.height() + pad * 0.3;

    const QFont subtitle = subtitleFont();
    const QFontMetricsF subtitleMetrics(subtitle);
    QFont pillFont(shell::kArialFamily);
    pillFont.setBold(true);
    pillFont.setPixelSize(11);
    const QFontMetricsF pillMetrics(pillFont);
    const double pillHeight = pillMetrics.height() + 8;
    // The pill hangs from the bottom edge and is measured before the subtitle is drawn, because
    // its top is where the subtitle has to end.
    const double pillTop = face.bottom() - pad - pillHeight;

    painter.setFont(subtitle);
    painter.setPen(kSubtitle);
    for (const QString& line : subtitleLines()) {
        // A line is drawn only if it fits whole with 4 px to spare above the pill; on a low card
        // the last lines are dropped.
        if (y + subtitleMetrics.height() > pillTop - 4) {
            break;
        }
        painter.drawText(
            QRectF(left, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignTop, line);
        y += subtitleMetrics.lineSpacing();
    }

    const QString enter = QStringLiteral("ENTER");
    const QRectF pill(left, pillTop, pillMetrics.horizontalAdvance(enter) + 20, pillHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accentColour);
    painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter.setFont(pillFont);
    // White reads at 2.8 to 3.3 : 1 on the modes' accents.
    painter.setPen(shell::readableInkOn(Qt::white, accentColour));
    painter.drawText(pill, Qt::AlignCenter, enter);
}

} // namespace tarvex::players::ui

#include "moc_match_mode_card.cpp"
