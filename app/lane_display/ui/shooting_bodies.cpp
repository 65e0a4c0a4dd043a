/*
 * Shows a running session in the phone, tablet and desktop bodies and in the full view. The
 * widgets are made once in the constructors; after that each setInputs() call pushes a BodyInputs
 * down through the target, the overlays and the series area, which take what they need from the
 * state it points to. That pointer is dereferenced without a check, so it must be set. Overlays
 * lie outside any layout: they size themselves to their text, and their owner then calls place().
 * On the desktop the target and series widgets move between the columns and the outer row as focus
 * changes.
 */
#include "lane_display/ui/shooting_bodies.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/mode_target_views.h"
#include "lane_display/ui/series_shot_list.h"
#include "lane_display/ui/shot_table_panel.h"
#include "shell/shared_formatters.h"
#include "solo/views/panel_style.h"
#include "target/ui/zoomable_target_view.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace tarvex::lane_display
{

using training::MatchPhase;
using training::Shot;

namespace
{

// Leaves a label alone when its text stands, as setInputs() runs again with mostly unchanged
// figures.
void setLabelText(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
    }
}

// Restyles only when the colour changed: style sheets are dear to apply on every shot.
void colourLabel(QLabel* label, double size, int weight, const QColor& colour, bool monospace = false)
{
    // The key covers colour with alpha, size and weight, so a change of scale restyles too. The
    // monospace flag is not part of it, so a label has to be passed the same flag on each call, as
    // both clocks are. A label without a key yet is styled on its first call.
    const QString key = colour.name(QColor::HexArgb) + QString::number(size) + QString::number(weight);
    if (label->property("styleKey").toString() != key) {
        label->setProperty("styleKey", key);
        if (monospace) {
            styleMonospaceLabel(label, size, weight, colour);
        } else {
            solo::styleLabel(label, size, weight, colour);
        }
    }
}

// The selector by name keeps the border on the box; a bare rule would pass down to the labels
// inside and frame them as well.
QWidget* tintedBox(const QColor& colour, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                           .arg(name, laneCss(colour, 0.12), laneCss(colour, 0.35)));
    return box;
}

// Returns the value label rather than the box, since the figure is what later updates write to.
// The box belongs to the parent and is placed in the given layout.
QLabel* statTile(const QString& label, const QColor& colour, const QString& name, double s, QWidget* parent,
    QBoxLayout* into)
{
    QWidget* box = tintedBox(colour, name, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(qRound(8 * s), qRound(4 * s), qRound(8 * s), qRound(4 * s));
    column->setSpacing(0);
    QLabel* value = solo::styledLabel({}, 18 * s, 800, colour, box, name + QStringLiteral("Value"));
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    QLabel* caption = solo::styledLabel(label, 10 * s, 600, laneSurface::muted, box);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    into->addWidget(box);
    return value;
}

// Shared by TargetPart and FullView, so both show the same shots for a state. The shots, the
// sighting badge and the number offset come from one targetViewShots() result and belong together.
target::ZoomableTargetView::Inputs targetInputs(const BodyInputs& in)
{
    const DisplayState& state = *in.state;
    const TargetViewShots shots = targetViewShots(state);
    target::ZoomableTargetView::Inputs inputs;
    inputs.shots = shots.shots;
    inputs.event = state.displayEventType();
    inputs.zoom = state.options.zoom;
    inputs.interactive = true;
    inputs.showSightingBadge = shots.sighting;
    inputs.shotNumberOffset = shots.shotNumberOffset;
    inputs.onZoomChanged = in.onZoomChanged;
    return inputs;
}

// The angle from the centre to the shot, in degrees for QPainter::rotate(), which turns clockwise
// on screen: x = 3, y = 3 gives 45 and an arrow to the lower right. A shot at the exact centre, or
// one with a coordinate that is not finite, gives 0, an arrow to the right.
double arrowDegreesOf(const Shot& shot)
{
    return std::isfinite(shot.x) && std::isfinite(shot.y)
        ? std::atan2(shot.y, shot.x) * 180.0 / std::numbers::pi
        : 0.0;
}

} // namespace

// ---- score chip ----

ScoreChip::ScoreChip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scoreChip"));
    // A QWidget subclass doesn't draw its style sheet background without this.
    setAttribute(Qt::WA_StyledBackground);
    // Dark enough that the orange total and the grey count read over the target's white paper too
    // (at 65 % they read at 2.3-2.9 : 1 there before the view zoomed into the black).
    setStyleSheet(QStringLiteral("#scoreChip { background: rgba(0, 0, 0, 0.85); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    m_total = solo::styledLabel({}, 18, 800, laneColours::orange, this, QStringLiteral("scoreChipTotal"));
    m_count = solo::styledLabel({}, 10, 600, laneSurface::muted, this, QStringLiteral("scoreChipCount"));
    column->addWidget(m_total);
    column->addWidget(m_count);
}

void ScoreChip::setValues(int count, bool decimal, int integerTotal, double decimalTotal)
{
    setLabelText(m_total, shell::formatScoreLabel(integerTotal, decimal, decimalTotal));
    setLabelText(m_count, QString::number(count) + QStringLiteral(" shots"));
    // The chip is in no layout, so it has to take its new size itself when the figures get longer
    // or shorter.
    adjustSize();
}

// ---- last-shot card ----

LastShotCard::LastShotCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lastShotCard"));
    auto* row = new QHBoxLayout(this);
    // The wide right margin is the arrow's room. The arrow is centred 18 from the right edge and
    // reaches 8 either way, so it ends 26 in, and the text stops at 34.
    row->setContentsMargins(10, 6, 34, 6);
    row->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(solo::styledLabel(QStringLiteral("LAST"), 10, 700, laneSurface::muted, this));
    auto* line = new QHBoxLayout;
    m_score = solo::styledLabel({}, 20, 800, Qt::white, this, QStringLiteral("lastShotCardScore"));
    m_x = solo::styledLabel(
        QStringLiteral("X"), 16, 900, laneColours::gold, this, QStringLiteral("lastShotCardX"));
    line->addWidget(m_score);
    line->addWidget(m_x);
    column->addLayout(line);
    row->addLayout(column);
}

// Keeps the colour and angle for paintEvent() and updates the labels. The card's width can change
// here, so the owner has to place it again afterwards.
void LastShotCard::setShot(const Shot& shot, bool decimal, std::optional<double> minimum)
{
    m_colour = lastShotColour(shot, minimum, false);
    setLabelText(m_score, shell::formatScoreLabel(shot.score, decimal, shot.decimalScore));
    colourLabel(m_score, decimal ? 24 : 18, 800, m_colour);
    m_x->setVisible(shot.isInnerTen);
    m_degrees = arrowDegreesOf(shot);
    // Comes after the X is shown or hidden, as that changes the width needed.
    adjustSize();
    // The frame and arrow are painted from members, so a change in them has to ask for a repaint.
    update();
}

QString LastShotCard::scoreText() const
{
    return m_score->text();
}

void LastShotCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colour.isValid() ? m_colour : QColor(Qt::white), 1));
    painter.setBrush(QColor(0, 0, 0, 170));
    // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the frame sharp
    // and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // From here on the origin is the arrow's centre, with the tip at (8, 0), and the rotation
    // turns shaft and head together. The frame is drawn before this so that it stays upright; an
    // angle of 90 points the arrow down.
    painter.translate(width() - 18, height() / 2.0);
    painter.rotate(m_degrees);
    painter.setPen(QPen(m_colour, 2));
    painter.drawLine(QPointF(-8, 0), QPointF(8, 0));
    painter.drawLine(QPointF(8, 0), QPointF(3, -4));
    painter.drawLine(QPointF(8, 0), QPointF(3, 4));
}

// ---- target part ----

TargetPart::TargetPart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("targetPart"));
    m_view = new LaneTargetView({}, this);
    m_view->setObjectName(QStringLiteral("laneTargetView"));
    m_mount = new ModeTargetMount(this, m_view);
    m_chip = new ScoreChip(this);
    m_card = new LastShotCard(this);
    m_card->hide();
}

// Without overlays the chip and card are hidden and not refilled. The desktop asks for that
// outside focus, where its totals block and banner carry the same figures.
void TargetPart::setInputs(const BodyInputs& in, bool withOverlays)
{
    const DisplayState& state = *in.state;
    m_mount->setInputs(in, targetInputs(in));
    const bool decimal = displayUsesDecimal(state);
    m_chip->setVisible(withOverlays);
    if (withOverlays) {
        const MatchTotals totals = matchTotals(state.matchShots);
        m_chip->setValues(totals.count, decimal, totals.integerTotal, totals.decimalTotal);
    }
    const std::optional<Shot> last = lastShotOf(state);
    m_card->setVisible(withOverlays && last.has_value());
    if (withOverlays && last) {
        m_card->setShot(*last, decimal, in.minimumPerShot);
    }
    // The calls above may have changed the overlays' widths, and the card is placed from its right
    // edge.
    place();
}

void TargetPart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The mount fills the part and the overlays are raised over it. A part 400 wide with a card 90
// wide puts the card at 400 - 90 - 4 = 306.
void TargetPart::place()
{
    m_mount->setGeometry(rect());
    m_chip->move(4, 4);
    m_chip->raise();
    m_card->move(width() - m_card->width() - 4, 4);
    m_card->raise();
}

// ---- series area ----

SeriesArea::SeriesArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("seriesArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("seriesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, which is why the horizontal bar can be off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list = new SeriesShotList(m_scroll);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll);
    // Shares the column with the scroll area; setInputs() shows one of the two at a time.
    m_standings = new FinalsStandingsPanel(this);
    m_standings->hide();
    column->addWidget(m_standings);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(300);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // One curve from (0, 0) to (1, 1) that sets off quickly and slows towards the end, so the list
    // settles on the last row.
    easeOut.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_animation->setEasingCurve(easeOut);
    // The animation knows nothing of the scroll bar; each step's value is written to it here.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });
}

// Shows the standings in place of the shots when there are some and the final is between series.
// The list isn't updated meanwhile; it gets the current shots with the first call after the
// standings go.
void SeriesArea::setInputs(const BodyInputs& in, bool compact)
{
    const DisplayState& state = *in.state;
    const bool standings = !state.finalsStandings.isEmpty() && state.finalsBetweenSeries;
    m_standings->setVisible(standings);
    m_scroll->setVisible(!standings);
    if (standings) {
        m_standings->setEntries(state.finalsStandings, false);
        return;
    }
    SeriesShotList::Inputs inputs;
    inputs.matchShots = state.matchShots;
    inputs.sightingShots = state.sightingShots;
    inputs.eventType = state.displayEventType();
    inputs.matchMode = state.displayMatchMode();
    inputs.phase = state.phase;
    inputs.decimalDisplay = displayUsesDecimal(state);
    inputs.compact = compact;
    // The compact form has a fixed scale; the caller's scale counts in the full form, which the
    // desktop uses outside focus.
    inputs.scale = compact ? 1.0 : in.scale;
    inputs.shootOffEntries = state.shootOffs;
    m_list->setInputs(std::move(inputs));
}

void SeriesArea::jumpToTop()
{
    QPointer<SeriesArea> self(this);
    // Put off to the next turn of the event loop, so that pending changes to the list come first.
    // By then the area may be gone or showing the standings, hence the checks.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_scroll->isVisible()) {
            // A running animation would move the bar away from the top again with its next step.
            self->m_animation->stop();
            self->m_scroll->verticalScrollBar()->setValue(0);
        }
    });
}

// Deferred like jumpToTop(), here so that the end is read after the list has had a chance to grow
// for a new shot.
void SeriesArea::animateToEnd()
{
    QPointer<SeriesArea> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_scroll->isVisible()) {
            return;
        }
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        self->m_animation->stop();
        // Starts from where the bar is now, so a second shot during the movement carries on from
        // there instead of jumping back.
        self->m_animation->setStartValue(bar->value());
        self->m_animation->setEndValue(bar->maximum());
        self->m_animation->start();
    });
}

// ---- bodies ----

ShootingBody::ShootingBody(LayoutTier tier, QWidget* parent)
    : QWidget(parent)
    , m_tier(tier)
{
    setObjectName(tier == LayoutTier::desktop ? QStringLiteral("desktopBody")
            : tier == LayoutTier::tablet      ? QStringLiteral("tabletBody")
                                              : QStringLiteral("phoneBody"));
    m_row
        = new QBoxLayout(tier == LayoutTier::phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(8, 8, 8, 8);
    m_row->setSpacing(8);
    m_target = new TargetPart(this);
    m_series = new SeriesArea(this);
    // Phone and tablet have just two items in the row, the target at index 0 and the series at 1;
    // setInputs() sets their stretch by these indices. The desktop widgets below are not made for
    // them, so code that uses those must stay behind the tier check.
    if (tier != LayoutTier::desktop) {
        m_row->addWidget(m_target, 5);
        m_row->addWidget(m_series, 3);
        return;
    }
    // Desktop: shot table | totals, target, last shot | phase banner, series.
    m_table = new ShotTablePanel(this);
    m_row->addWidget(m_table, 0);
    m_centre = new QWidget(this);
    auto* centre = new QVBoxLayout(m_centre);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(8);
    m_totals = new QWidget(m_centre);
    m_totals->setObjectName(QStringLiteral("totalsBlock"));
    auto* totals = new QHBoxLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    auto* totalColumn = new QVBoxLayout;
    totalColumn->setSpacing(0);
    totalColumn->addWidget(solo::styledLabel(QStringLiteral("TOTAL"), 11, 700, laneSurface::muted, m_totals));
    m_totalValue
        = solo::styledLabel({}, 28, 900, laneColours::orange, m_totals, QStringLiteral("totalsTotal"));
    totalColumn->addWidget(m_totalValue);
    totals->addLayout(totalColumn);
    totals->addSpacing(12);
    m_shotsValue = statTile(
        QStringLiteral("Shots"), laneColours::blue, QStringLiteral("statShots"), 1.0, m_totals, totals);
    m_innerValue = statTile(QStringLiteral("Inner 10s"), laneColours::gold, QStringLiteral("statInnerTens"),
        1.0, m_totals, totals);
    m_tensValue = statTile(
        QStringLiteral("10s"), laneColours::green, QStringLiteral("statTens"), 1.0, m_totals, totals);
    // Takes up the free width, which keeps the average at the right edge.
    totals->addStretch(1);
    m_average = new QWidget(m_totals);
    m_average->setObjectName(QStringLiteral("totalsAverage"));
    auto* averageColumn = new QVBoxLayout(m_average);
    averageColumn->setContentsMargins(0, 0, 0, 0);
    averageColumn->setSpacing(0);
    averageColumn->addWidget(
        solo::styledLabel(QStringLiteral("AVG"), 11, 700, laneSurface::muted, m_average));
    m_averageValue
        = solo::styledLabel({}, 20, 800, Qt::white, m_average, QStringLiteral("totalsAverageValue"));
    averageColumn->addWidget(m_averageValue);
    totals->addWidget(m_average);
    centre->addWidget(m_totals);
    // Adding the target to this layout also makes it a child of the centre column, so hiding the
    // column would hide the target with it.
    centre->addWidget(m_target, 1);
    m_banner = new QWidget(m_centre);
    m_banner->setObjectName(QStringLiteral("lastShotBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(12, 6, 12, 6);
    banner->addWidget(solo::styledLabel(QStringLiteral("LAST SHOT"), 12, 700, laneSurface::muted, m_banner));
    m_bannerScore
        = solo::styledLabel({}, 22, 900, Qt::white, m_banner, QStringLiteral("lastShotBannerScore"));
    banner->addWidget(m_bannerScore);
    m_bannerInner = solo::styledLabel(
        QStringLiteral("INNER"), 11, 800, Qt::black, m_banner, QStringLiteral("lastShotBannerInner"));
    // A widget's style sheet is replaced as a whole, so the size and weight are given again along
    // with the badge's background.
    m_bannerInner->setStyleSheet(
        QStringLiteral("color: black; background: %1; border-radius: 4px; padding: 1px 6px; "
                       "font-size: 11px; font-weight: 800;")
            .arg(laneCss(laneColours::gold)));
    banner->addWidget(m_bannerInner);
    banner->addStretch(1);
    centre->addWidget(m_banner);
    m_row->addWidget(m_centre, 3);

    m_right = new QWidget(this);
    auto* right = new QVBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    auto* phase = new QWidget(m_right);
    phase->setObjectName(QStringLiteral("phaseBanner"));
    auto* phaseRow = new QHBoxLayout(phase);
    phaseRow->setContentsMargins(8, 4, 8, 4);
    m_phaseSign = kitSignLabel(
        shell::KitIcon::flag, laneColours::green, 16, phase, QStringLiteral("phaseBannerSign"));
    phaseRow->addWidget(m_phaseSign);
    m_phaseTitle
        = solo::styledLabel({}, 15, 800, laneColours::green, phase, QStringLiteral("phaseBannerTitle"));
    phaseRow->addWidget(m_phaseTitle);
    phaseRow->addStretch(1);
    m_phaseClock = solo::styledLabel({}, 15, 700, Qt::white, phase, QStringLiteral("phaseBannerClock"));
    phaseRow->addWidget(m_phaseClock);
    right->addWidget(phase);
    m_row->addWidget(m_right, 2);
    // In focus the series area leaves the right column for the row itself.
    right->addWidget(m_series, 1);
}

void ShootingBody::setInputs(const BodyInputs& in)
{
    const DisplayState& state = *in.state;
    const bool focus = in.focus;
    if (m_tier == LayoutTier::tablet) {
        m_row->setDirection(in.landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // Target to series is 7 : 2 in focus, 6 : 4 in landscape and 5 : 3 in portrait.
        m_row->setStretch(0, focus ? 7 : in.landscape ? 6 : 5);
        m_row->setStretch(1, focus ? 2 : in.landscape ? 4 : 3);
    } else if (m_tier == LayoutTier::phone) {
        m_row->setStretch(0, focus ? 7 : 5);
        m_row->setStretch(1, focus ? 2 : 3);
    }
    if (m_tier != LayoutTier::desktop) {
        // These tiers have no totals block or banner, so the overlays are on in focus and out of
        // it.
        m_target->setInputs(in, true);
        m_series->setInputs(in, true);
        return;
    }

    // The desktop's focus form: the target part beside the series area.
    const double s = in.scale;
    // The index doubles as the record of the current form: it is -1 while the target sits in the
    // centre column. The moves below therefore run only when the form changes, not with each
    // update.
    const int targetIndex = m_row->indexOf(m_target);
    auto* centre = static_cast<QBoxLayout*>(m_centre->layout());
    auto* right = static_cast<QBoxLayout*>(m_right->layout());
    if (focus && targetIndex < 0) {
        centre->removeWidget(m_target);
        right->removeWidget(m_series);
        // The pair goes ahead of the table and the two columns, which stay in the row but are
        // hidden below and then take no space.
        m_row->insertWidget(0, m_target, 7);
        m_row->insertWidget(1, m_series, 2);
    } else if (!focus && targetIndex >= 0) {
        m_row->removeWidget(m_target);
        m_row->removeWidget(m_series);
        // Index 1 puts the target back between the totals block and the last-shot banner; the
        // series go back below the phase banner.
        centre->insertWidget(1, m_target, 1);
        right->addWidget(m_series, 1);
    }
    // Has to follow the moves above: in focus the target and series must be out of the two columns
    // before those are hidden.
    m_table->setVisible(!focus);
    m_centre->setVisible(!focus);
    m_right->setVisible(!focus);
    m_row->setSpacing(qRound(8 * s));
    m_target->setInputs(in, focus);
    m_series->setInputs(in, focus);
    // The hidden panels keep their old figures during focus; the first call without focus fills
    // them again.
    if (focus) {
        return;
    }

    // Only the sighting phase lists sighting shots; in any other phase, preparation included, the
    // table holds the match shots.
    const bool sighting = state.phase == MatchPhase::sighting;
    const bool decimal = displayUsesDecimal(state);
    ShotTablePanel::Inputs table;
    table.shots = sighting ? state.sightingShots : state.matchShots;
    table.title = sighting ? QStringLiteral("SIGHTING SHOTS") : QStringLiteral("MATCH SHOTS");
    table.decimalDisplay = decimal;
    table.scale = s;
    m_table->setInputs(std::move(table));

    // Totals count match shots even while the table beside them lists sighting shots.
    const MatchTotals totals = matchTotals(state.matchShots);
    setLabelText(m_totalValue, shell::formatScoreLabel(totals.integerTotal, decimal, totals.decimalTotal));
    // Shots fired against the session's length, as in "12 / 60".
    setLabelText(m_shotsValue,
        QString::number(totals.count) + QStringLiteral(" / ") + QString::number(sessionTotalShots(state)));
    setLabelText(m_innerValue, QString::number(totals.innerTens));
    setLabelText(m_tensValue, QString::number(totals.tens));
    // Without shots there is no average, and the division below would be by zero.
    m_average->setVisible(totals.count > 0);
    if (totals.count > 0) {
        // Taken from the decimal total whatever the scoring shown: 102.5 over 10 shots reads
        // "10.25", also when the total itself is in whole rings.
        setLabelText(m_averageValue, QString::number(totals.decimalTotal / totals.count, 'f', 2));
    }
    // A figure just shown or grown gets its room now rather than at the next layout pass, which a
    // paint can come before: it would be drawn clipped.
    if (QLayout* layout = m_totals->layout()) {
        layout->activate();
    }

    const std::optional<Shot> last = lastShotOf(state);
    m_banner->setVisible(last.has_value());
    if (last) {
        const QColor colour = lastShotColour(*last, in.minimumPerShot, true);
        setLabelText(m_bannerScore, shell::formatScoreLabel(last->score, decimal, last->decimalScore));
        // The size follows the scale, so a new scale restyles the score even if the colour stays.
        colourLabel(m_bannerScore, 22 * s, 900, colour);
        m_banner->setProperty("colour", colour.name());
        // The banner's sheet depends on the colour alone, so the colour's name is enough of a key
        // here.
        if (m_banner->property("styleKey").toString() != colour.name()) {
            m_banner->setProperty("styleKey", colour.name());
            m_banner->setStyleSheet(QStringLiteral("#lastShotBanner { background: %1; border: 1px solid %2; "
                                                   "border-radius: 8px; }")
                                        .arg(laneCss(colour, 0.12), laneCss(colour, 0.4)));
        }
        m_bannerInner->setVisible(last->isInnerTen);
    }

    const QString clock = state.displayTimerText(in.nowMs);
    // The phase's sign is the kit's eye or flag in the title's colour: the tablet's fonts draw the
    // eye and chequered flag characters in colour or as empty boxes.
    const QColor& phaseColour = sighting ? laneColours::steelBlue : laneColours::green;
    showKitSign(
        m_phaseSign, sighting ? shell::KitIcon::eye : shell::KitIcon::flag, phaseColour, qRound(16 * s));
    setLabelText(m_phaseTitle, sighting ? QStringLiteral("SIGHTING PHASE") : QStringLiteral("MATCH PHASE"));
    m_phaseTitle->setProperty(
        "title", sighting ? QStringLiteral("SIGHTING PHASE") : QStringLiteral("MATCH PHASE"));
    colourLabel(m_phaseTitle, 15 * s, 800, phaseColour);
    // An empty timer text means there is no clock to show, and hiding the label gives its room
    // back.
    m_phaseClock->setVisible(!clock.isEmpty());
    setLabelText(m_phaseClock, clock);
    // This label is passed true on each call, as colourLabel() doesn't notice a change of that
    // flag alone.
    colourLabel(m_phaseClock, 15 * s, 700, Qt::white, true);
}

// ---- full view ----

FullView::FullView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fullView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#fullView { background: %1; }").arg(laneCss(laneSurface::background)));
    // The same view and mount pairing as in TargetPart, but with a larger totals box, which adds
    // the clock, in place of the chip.
    m_view = new LaneTargetView({}, this);
    m_view->setObjectName(QStringLiteral("laneTargetView"));
    m_mount = new ModeTargetMount(this, m_view);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("fullViewTotals"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(
        QStringLiteral("#fullViewTotals { background: rgba(0, 0, 0, 0.6); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(10, 6, 10, 6);
    m_total = solo::styledLabel({}, 28, 900, laneColours::orange, m_box, QStringLiteral("fullViewTotal"));
    row->addWidget(m_total);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_shots = solo::styledLabel({}, 12, 600, laneSurface::text, m_box, QStringLiteral("fullViewShots"));
    m_clock = solo::styledLabel({}, 12, 700, laneColours::green, m_box, QStringLiteral("fullViewClock"));
    column->addWidget(m_shots);
    column->addWidget(m_clock);
    row->addLayout(column);
    m_card = new LastShotCard(this);
    m_card->hide();
}

// Fills the view much as TargetPart does, except that the totals box is shown throughout and the
// card depends just on there being a last shot.
void FullView::setInputs(const BodyInputs& in)
{
    const DisplayState& state = *in.state;
    m_mount->setInputs(in, targetInputs(in));
    const bool decimal = displayUsesDecimal(state);
    const MatchTotals totals = matchTotals(state.matchShots);
    setLabelText(m_total, shell::formatScoreLabel(totals.integerTotal, decimal, totals.decimalTotal));
    setLabelText(m_shots, QString::number(totals.count) + QStringLiteral(" shots"));
    const QString clock = state.displayTimerText(in.nowMs);
    m_clock->setVisible(!clock.isEmpty());
    setLabelText(m_clock, clock);
    // Preparation, sighting and match have a colour each; any other phase falls through to gold.
    const QColor clockColour = state.phase == MatchPhase::preparation ? laneColours::grey
        : state.phase == MatchPhase::sighting                         ? laneColours::blue
        : state.phase == MatchPhase::match                            ? laneColours::green
                                                                      : laneColours::gold;
    colourLabel(m_clock, 12, 700, clockColour, true);
    // After the texts and the clock's visibility are set, as both decide how large the box has to
    // be.
    m_box->adjustSize();
    const std::optional<Shot> last = lastShotOf(state);
    m_card->setVisible(last.has_value());
    if (last) {
        m_card->setShot(*last, decimal, in.minimumPerShot);
    }
    // Last, because the card's position depends on the width that setShot() has just given it.
    place();
}

void FullView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The mount is inset by 4 and the overlays by 12, so they lie 8 inside its edge. In a view 800
// wide, a card 100 wide goes to 800 - 100 - 12 = 688.
void FullView::place()
{
    m_mount->setGeometry(rect().adjusted(4, 4, -4, -4));
    m_box->move(12, 12);
    m_box->raise();
    m_card->move(width() - m_card->width() - 12, 12);
    m_card->raise();
}

} // namespace tarvex::lane_display

#include "moc_shooting_bodies.cpp"
