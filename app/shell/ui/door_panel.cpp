/*
 * Keeps the changeable state of a door panel and turns it into one painted picture. The setters
 * and the ambient clock store a new value and ask for a repaint only when something to be drawn
 * has changed; the glow animation asks for one at each step. paintEvent then applies opacity and
 * scale to the painter and hands an unscaled size to paintPanel, which measures the text column
 * from the foot upwards and draws it over the background, illustration and glow. Layout is worked
 * out afresh in each paint, so no cached geometry can go stale.
 */
#include "shell/ui/door_panel.h"

#include "shell/readable_ink.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/cubic.h"
#include "shell/ui/paint_helpers.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{


// Rounds to whole pixels and keeps at least 1, since QFont rejects a pixel size of zero or less.
// The font is taken by value, so the caller's copy stays as it was.
QFont sizedFont(QFont font, double pixels)
{
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

QFont displayFont(double pixels)
{
    QFont font;
    font.setFamilies({ QStringLiteral("ArmyBuster") });
    return sizedFont(font, pixels);
}

// spacingEm is a fraction of the font size, turned into absolute pixels here: 20 px at 0.32 adds
// 6.4 px after each letter.
QFont spacedFont(double pixels, QFont::Weight weight, double spacingEm)
{
    QFont font = sizedFont(QFont(), pixels);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacingEm * pixels);
    return font;
}

// A small range-target mark: two rings and a cross.
void drawTargetIcon(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const QPointF c = box.center();
    const double r = box.width() / 2;
    painter.setPen(QPen(colour, std::max(1.0, r * 0.16)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r * 0.82, r * 0.82);
    painter.drawEllipse(c, r * 0.42, r * 0.42);
    // The four strokes run from 0.55 r out to r, so they cross the outer ring at 0.82 r and leave
    // the inner ring at 0.42 r untouched. In a box 20 wide, r is 10 and each stroke covers 5.5 to
    // 10 from the centre.
    painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() - r * 0.55, c.y()));
    painter.drawLine(QPointF(c.x() + r * 0.55, c.y()), QPointF(c.x() + r, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() - r * 0.55));
    painter.drawLine(QPointF(c.x(), c.y() + r * 0.55), QPointF(c.x(), c.y() + r));
}

// One row of tags. The two lists run in parallel: texts[i] belongs in chips[i], so both must be
// appended to together.
struct ChipLine {
    QList<QRectF> chips;
    QStringList texts;
};

} // namespace

// The glow starts at its end value for the given hover state, so a panel created hovered is lit at
// once instead of fading in.
DoorPanel::DoorPanel(DoorSpec door, AnimationClock* ambient, FrameTicker* ticker, bool hovered,
    bool showEnter, QWidget* parent)
    : QWidget(parent)
    , m_spec(std::move(door))
    , m_ambient(ambient)
    , m_glow(new AnimatedValue(ticker, kGlowMs, curves::easeOut, hovered ? 1.0 : 0.0, this))
    , m_hovered(hovered)
    , m_showEnter(showEnter)
{
    // Mouse events pass through to what lies beneath, so the hover state has to be told to the
    // panel through setHovered.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(m_glow, &AnimatedValue::valueChanged, this, [this] { update(); });
    if (m_ambient) {
        connect(m_ambient, &AnimationClock::valueChanged, this, &DoorPanel::onAmbient);
    }
    // Builds the first illustration now rather than at the clock's next tick. Without a clock this
    // is the only call, and the picture stays at phase 0.
    onAmbient(m_ambient ? m_ambient->value() : 0.0);
}

DoorPanel::~DoorPanel() = default;

// Compares the unscaled height, as paintPanel does, so both agree on whether details appear. A
// widget 300 high at scale 1.2 counts as 250, below 260, and shows none.
bool DoorPanel::showsDetails() const
{
    return height() / m_scale >= kDetailsMinHeight;
}

double DoorPanel::glow() const
{
    return m_glow->value();
}

// The border and the ENTER fill switch at once with m_hovered, while the glow moves to its target
// over kGlowMs. The explicit update shows the first without waiting for an animation step.
void DoorPanel::setHovered(bool hovered)
{
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    m_glow->setTarget(hovered ? 1.0 : 0.0);
    update();
}

void DoorPanel::setShowEnter(bool show)
{
    if (show == m_showEnter) {
        return;
    }
    m_showEnter = show;
    update();
}

// A scale that is zero, negative or NaN becomes 1.0, because m_scale is a divisor in showsDetails
// and paintEvent. Both values are corrected before the comparison, so repeated out-of-range input
// causes no repaint.
void DoorPanel::setPresentation(double scale, double opacity)
{
    scale = scale > 0 ? scale : 1.0;
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (scale == m_scale && opacity == m_opacity) {
        return;
    }
    m_scale = scale;
    m_opacity = opacity;
    update();
}

// Does nothing when the door has no illustration factory. When the factory returns null, the
// previous picture is kept.
void DoorPanel::onAmbient(double phase)
{
    if (!m_spec.illustration) {
        return;
    }
    std::unique_ptr<DoorIllustration> next = m_spec.illustration(phase, m_spec.accent);
    if (!next) {
        return;
    }
    // The comparison must come before the move, which destroys the old illustration. The new one
    // is stored even when it looks the same, so the next tick is compared with the latest phase.
    const bool changed = !m_illustration || next->shouldRepaint(*m_illustration);
    m_illustration = std::move(next);
    if (changed) {
        update();
    }
}

// Dividing the size by the scale and scaling the painter cancel out, so the picture still fills
// the widget: 1200 x 900 at scale 1.5 is laid out as 800 x 600 and enlarged.
void DoorPanel::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0.0) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.scale(m_scale, m_scale);
    paintPanel(painter, QSizeF(width() / m_scale, height() / m_scale));
}

void DoorPanel::paintPanel(QPainter& painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    const QRectF area(QPointF(0, 0), size);
    const QColor& fg = m_spec.foreground;
    const QColor& accent = m_spec.accent;
    const QColor& bg = m_spec.background;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(area);

    painter.fillRect(area, bg);
    if (m_showEnter) {
        painter.setPen(QPen(withAlpha(fg, m_hovered ? 110 : 55), 2.0));
        painter.setBrush(Qt::NoBrush);
        // Half of the 2-wide pen falls on each side of its path, so an inset of 1 keeps the whole
        // stroke inside the clip.
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0.0, withAlpha(bg, 0));
    shade.setColorAt(0.35, withAlpha(bg, 0));
    shade.setColorAt(0.70, withAlpha(bg, 120));
    shade.setColorAt(1.0, withAlpha(bg, 230));
    painter.fillRect(area, shade);

    if (m_illustration) {
        // Save and restore keep changes the illustration makes to pen, clip or transform away from
        // the drawing that follows.
        painter.save();
        m_illustration->paint(painter, size);
        painter.restore();
    }

    if (const double glowAmount = m_glow->value(); glowAmount > 0.0) {
        painter.save();
        // Multiplied, not set, so the glow fades with the panel: a half-lit glow on a panel at
        // opacity 0.5 is drawn at 0.25.
        painter.setOpacity(painter.opacity() * glowAmount);
        QLinearGradient glow(area.topLeft(), area.bottomLeft());
        glow.setColorAt(0.0, withAlpha(fg, 8));
        glow.setColorAt(1.0, withAlpha(accent, 26));
        painter.fillRect(area, glow);
        painter.restore();
    }

    // Sizes follow the width within limits, and title and chips follow the badge size. A width of
    // 600 gives base 51, title 14.28, chips 11.22 and margin 42.
    const double base = std::clamp(0.085 * w, 28.0, 84.0);
    const double titleSize = std::clamp(0.28 * base, 11.0, 22.0);
    const double chipSize = std::clamp(0.22 * base, 10.0, 17.0);
    const double margin = std::clamp(0.07 * w, 20.0, 72.0);
    const bool details = h >= kDetailsMinHeight;

    // ENTER, bottom right; the content column keeps clear of it.
    const QFont enterFont = spacedFont(titleSize * 0.85, QFont::Bold, 0.32);
    const QFontMetricsF enterMetrics(enterFont);
    const QString enterText = QStringLiteral("ENTER");
    const double enterPadX = titleSize * 1.0;
    const double enterPadY = titleSize * 0.55;
    const QSizeF enterBox(
        enterMetrics.horizontalAdvance(enterText) + 2 * enterPadX, enterMetrics.height() + 2 * enterPadY);
    const QRectF enterRect(
        w - margin - enterBox.width(), h - margin - enterBox.height(), enterBox.width(), enterBox.height());
    // The room for ENTER is reserved even while it is hidden, so toggling it does not reflow the
    // column. The floor of 40 keeps the width positive on a very narrow panel.
    const double columnWidth = std::max(40.0, enterRect.left() - margin - margin * 0.4);

    // Lay the column out from the foot upwards.
    double bottom = h - margin;
    const QFont chipFont = sizedFont(QFont(), chipSize);
    const QFontMetricsF chipMetrics(chipFont);
    const double chipPadX = chipSize * 0.8;
    const double chipPadY = chipSize * 0.38;
    const double chipHeight = chipMetrics.height() + 2 * chipPadY;
    const double chipGap = chipSize * 0.5;

    QRectF targetsRect;
    QList<ChipLine> chipLines;
    if (details) {
        targetsRect = QRectF(margin, bottom - chipMetrics.height(), columnWidth, chipMetrics.height());
        bottom = targetsRect.top() - chipSize * 0.9;
        // Chips flow into as many lines as they need.
        ChipLine line;
        double x = 0;
        for (const QString& tag : m_spec.tags) {
            const double chipWidth = chipMetrics.horizontalAdvance(tag) + 2 * chipPadX;
            // The x > 0 test lets a chip wider than the column take a line of its own without
            // leaving an empty line before it. With a column of 200 and a gap of 5, chips of 90
            // and 80 share a line; one of 60 would reach 240 and starts the next.
            if (x > 0 && x + chipWidth > columnWidth) {
                chipLines.append(line);
                line = ChipLine {};
                x = 0;
            }
            line.chips.append(QRectF(x, 0, chipWidth, chipHeight));
            line.texts.append(tag);
            x += chipWidth + chipGap;
        }
        if (!line.chips.isEmpty()) {
            chipLines.append(line);
        }
        // Lines plus the gaps between them: three lines of 20 with a gap of 5 take 70. The max
        // stops a door without tags from counting minus one gap.
        const double chipsHeight
            = chipLines.size() * chipHeight + std::max<qsizetype>(0, chipLines.size() - 1) * chipGap;
        bottom -= chipsHeight;
        // The chips were placed with y at 0 because their top is known only once the number of
        // lines is; here they move to their final place.
        for (qsizetype i = 0; i < chipLines.size(); ++i) {
            for (QRectF& chip : chipLines[i].chips) {
                chip.translate(margin, bottom + double(i) * (chipHeight + chipGap));
            }
        }
        bottom -= chipSize * 1.1;
    }

    const QFont titleFont = spacedFont(titleSize, QFont::Bold, 0.14);
    const QFontMetricsF titleMetrics(titleFont);
    const QRectF titleRow(margin, bottom - titleMetrics.height(), columnWidth, titleMetrics.height());
    bottom = titleRow.top() - titleSize * 0.35;

    const QFont badgeFont = displayFont(base);
    const QFontMetricsF badgeMetrics(badgeFont);
    const QRectF badgeRect(margin, bottom - badgeMetrics.height(), columnWidth, badgeMetrics.height());
    bottom = badgeRect.top() - titleSize * 0.2;

    const QFont markFont = [&] {
        QFont font = displayFont(titleSize * 1.05);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.18 * titleSize);
        return font;
    }();
    const QFontMetricsF markMetrics(markFont);
    const QRectF markRow(margin, bottom - markMetrics.height(), columnWidth, markMetrics.height());

    // Product name with the logo in front of it.
    double markX = markRow.left();
    // Without a logo the product name starts at the left edge of the column. The height test also
    // guards the division that keeps the logo's proportions.
    if (const QImage* logo = DoorIllustration::logo(); logo != nullptr && logo->height() > 0) {
        const double logoHeight = markMetrics.height() * 1.1;
        const double logoWidth = logoHeight * logo->width() / logo->height();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(markX, markRow.center().y() - logoHeight / 2, logoWidth, logoHeight), *logo);
        painter.restore();
        markX += logoWidth + titleSize * 0.45;
    }
    painter.setFont(markFont);
    painter.setPen(withAlpha(fg, 220));
    painter.drawText(QRectF(markX, markRow.top(), markRow.right() - markX, markRow.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TARVEX"));

    painter.setFont(badgeFont);
    painter.setPen(fg);
    painter.drawText(badgeRect, Qt::AlignLeft | Qt::AlignVCenter,
        badgeMetrics.elidedText(m_spec.badge, Qt::ElideRight, badgeRect.width()));

    const double barWidth = titleSize * 1.6;
    const double barHeight = std::max(2.0, titleSize * 0.22);
    painter.fillRect(
        QRectF(titleRow.left(), titleRow.center().y() - barHeight / 2, barWidth, barHeight), accent);
    const QRectF titleText = titleRow.adjusted(barWidth + titleSize * 0.6, 0, 0, 0);
    painter.setFont(titleFont);
    // The range door's orange reads at 2.3 : 1 on its light face: its words take the least darkened
    // orange that reads there, and the hovered ENTER is filled with it.
    const QColor accentInk = readableInkOn(accent, bg);
    painter.setPen(accentInk);
    painter.drawText(titleText, Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_spec.title.toUpper(), Qt::ElideRight, titleText.width()));

    if (details) {
        painter.setFont(chipFont);
        for (const ChipLine& line : chipLines) {
            for (qsizetype i = 0; i < line.chips.size(); ++i) {
                const QRectF chip = line.chips[i];
                painter.setPen(QPen(withAlpha(fg, 40), 1.0));
                painter.setBrush(withAlpha(fg, 10));
                painter.drawRoundedRect(
                    chip.adjusted(0.5, 0.5, -0.5, -0.5), chip.height() / 2, chip.height() / 2);
                painter.setPen(withAlpha(fg, 200));
                painter.drawText(chip, Qt::AlignCenter, line.texts[i]);
            }
        }
        const QColor muted = readableInkOn(withAlpha(fg, 130), bg);
        const double iconSize = chipMetrics.height() * 0.95;
        drawTargetIcon(painter,
            QRectF(targetsRect.left(), targetsRect.center().y() - iconSize / 2, iconSize, iconSize), muted);
        const QRectF targetsText = targetsRect.adjusted(iconSize + chipSize * 0.5, 0, 0, 0);
        // The letter-spaced copy is used both to measure and to draw. Eliding with chipMetrics
        // would leave out the added spacing and let the text run past its rectangle.
        QFont targetsFont = chipFont;
        targetsFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.06 * chipSize);
        painter.setFont(targetsFont);
        painter.setPen(muted);
        painter.drawText(targetsText, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(targetsFont)
                .elidedText(
                    QStringLiteral("TARGETS  ") + m_spec.targets, Qt::ElideRight, targetsText.width()));
    }

    if (m_showEnter) {
        const QRectF box = enterRect.adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(QPen(accentInk, 1.5));
        painter.setBrush(m_hovered ? QBrush(accentInk) : QBrush(Qt::NoBrush));
        painter.drawRect(box);
        painter.setFont(enterFont);
        // On hover the word lies on the accentInk fill instead of the panel background, so its
        // colour is chosen to read against that fill.
        painter.setPen(m_hovered ? readableInkOn(bg, accentInk) : accentInk);
        // Letter spacing also trails the last letter; shift back half of it to centre the word.
        painter.drawText(enterRect.translated(enterFont.letterSpacing() / 2, 0), Qt::AlignCenter, enterText);
    }
}

} // namespace tarvex::shell

#include "moc_door_panel.cpp"
