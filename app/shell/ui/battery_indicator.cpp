/*
 * Shows the battery as a chip with an icon and a percentage. Charging state arrives by signal,
 * while the level is read once at the start and then by a poll that schedules its own successor on
 * the ticker. Each polled level is stored, redrawn and checked against the warning thresholds. All
 * sizes come from responsive metrics, so the chip also watches its window for resizes.
 */
#include "shell/ui/battery_indicator.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/frame_ticker.h"
#include "shell/ui/real_time_ticker.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::shell
{

namespace
{

const QColor kChargingBlue { 0x21, 0x96, 0xF3 };
const QColor kLowRed { 0xF4, 0x43, 0x36 };
const QColor kMidOrange { 0xFF, 0x98, 0x00 };
const QColor kGoodGreen { 0x4C, 0xAF, 0x50 };

struct ChipMetrics {
    double radius;
    double sidePadding;
    double verticalPadding;
    double iconSize;
    double gap;
    double fontSize;
};

// sizeHint() and paintEvent() both take their sizes from here; they must agree or the text would
// not fit the chip.
ChipMetrics chipMetrics(const QWidget* view)
{
    const ResponsiveMetrics m = ResponsiveMetrics::of(view);
    return { 0.4 * m.squareSize(), 0.8 * m.spacing(), 0.4 * m.spacing(), 0.8 * m.iconSize(),
        0.4 * m.spacing(), m.captionFontSize() };
}

QFont chipFont(const QFont& ambient, double size)
{
    QFont font = ambient;
    font.setFamilies({ kArialFamily });
    font.setWeight(QFont::Medium);
    // setPixelSize() needs a positive size, so a tiny window still gets 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

} // namespace

BatteryIndicator::BatteryIndicator(
    BatteryService* battery, Warnings warnings, FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_battery(battery)
    , m_warnings(std::move(warnings))
    , m_ticker(ticker != nullptr ? ticker : new RealTimeTicker(this))
{
    setObjectName(QStringLiteral("batteryIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(toolTipFor(m_level, m_state));
    readAtStart();
    // The slot is connected before the watch is acquired, so a state reported during the acquiring
    // is not missed.
    if (m_battery) {
        m_stateSubscription
            = connect(m_battery, &BatteryService::batteryStateChanged, this, &BatteryIndicator::storeState);
        m_battery->acquireStateWatch();
        m_watching = true;
    }
    // The first poll comes one interval later. Warnings are checked only in poll(), so a battery
    // already low at the start is not announced until then.
    schedulePoll();
}

BatteryIndicator::~BatteryIndicator()
{
    // Disconnected before the release, so no state change reaches a view that is being destroyed.
    // The watch is given back only if it was taken.
    disconnect(m_stateSubscription);
    if (m_watching && m_battery) {
        m_battery->releaseStateWatch();
    }
    // The pending poll has this view as its context and goes with it.
}

QString BatteryIndicator::text() const
{
    return QString::number(m_level) + QLatin1Char('%');
}

// Charging outranks the level. Each limit belongs to the next icon up: 59 gives five bars, 60 to
// 89 six, and 90 or more full.
BatteryIcon BatteryIndicator::iconFor(int level, BatteryState state)
{
    if (state == BatteryState::charging) {
        return BatteryIcon::chargingFull;
    }
    if (level < 10) {
        return BatteryIcon::empty;
    }
    if (level < 20) {
        return BatteryIcon::oneBar;
    }
    if (level < 30) {
        return BatteryIcon::twoBars;
    }
    if (level < 40) {
        return BatteryIcon::threeBars;
    }
    if (level < 50) {
        return BatteryIcon::fourBars;
    }
    if (level < 60) {
        return BatteryIcon::fiveBars;
    }
    if (level < 90) {
        return BatteryIcon::sixBars;
    }
    return BatteryIcon::full;
}

// These limits are not those of the icon: 20 is red though it shows two bars, 21 and 50 are
// orange, and 51 is green.
QColor BatteryIndicator::iconColourFor(int level, BatteryState state)
{
    if (state == BatteryState::charging) {
        return kChargingBlue;
    }
    if (level < 21) {
        return kLowRed;
    }
    if (level <= 50) {
        return kMidOrange;
    }
    return kGoodGreen;
}

QString BatteryIndicator::toolTipFor(int level, BatteryState state)
{
    QString tip = QStringLiteral("Battery: ") + QString::number(level) + QLatin1Char('%');
    if (state == BatteryState::charging) {
        tip += QStringLiteral(" (Charging)");
    }
    return tip;
}

void BatteryIndicator::readAtStart()
{
    if (!m_battery) {
        return;
    }
    try {
        // Both readings are taken before either is stored, so an exception from the second leaves
        // level and state as they were. An unknown level keeps the default, but the state is still
        // taken over.
        const std::optional<int> level = m_battery->batteryLevel();
        const BatteryState state = m_battery->batteryState();
        if (level) {
            m_level = *level;
        }
        m_state = state;
        setToolTip(toolTipFor(m_level, m_state));
        update();
    } catch (...) {
        // The chip keeps what it shows.
    }
}

void BatteryIndicator::schedulePoll()
{
    if (!m_ticker) {
        return;
    }
    // Asks for a single call; it is poll() that keeps the chain going.
    m_ticker->callAfter(kPollMs, this, [this] { poll(); });
}

void BatteryIndicator::poll()
{
    // Scheduled ahead of the reading, so that neither an early return nor an exception ends the
    // polling.
    schedulePoll();
    if (!m_battery) {
        return;
    }
    try {
        const std::optional<int> level = m_battery->batteryLevel();
        if (!level) {
            return;
        }
        // Stored before the check, so the chip already holds the new level when a warning callback
        // runs.
        store(*level);
        checkWarnings(*level);
    } catch (...) {
        // A failed reading leaves the chip as it is.
    }
}

void BatteryIndicator::checkWarnings(int level)
{
    // The three warnings are rearmed together, and only here; below this level none of them is
    // given twice.
    if (level >= kRearmLevel) {
        m_warned20 = m_warned10 = m_warned5 = false;
        return;
    }
    if (level <= 5 && !m_warned5) {
        // Marked before the call, so a poll that runs while the callback is still busy, say in a
        // nested event loop, does not give the same warning again. A missing callback counts as
        // given.
        m_warned5 = true;
        if (m_warnings.at5) {
            m_warnings.at5();
        }
    } else if (level <= 10 && !m_warned10) {
        m_warned10 = true;
        if (m_warnings.at10) {
            m_warnings.at10();
        }
    } else if (level <= 20 && !m_warned20) {
        m_warned20 = true;
        if (m_warnings.at20) {
            m_warnings.at20();
        }
    }
}

void BatteryIndicator::store(int level)
{
    m_level = level;
    setToolTip(toolTipFor(m_level, m_state));
    // The text changes width with the number of digits, as from 9% to 10%, so the layout has to
    // ask for the size again.
    updateGeometry();
    update();
}

// The state alters colour, icon and tool tip but not the text, so a repaint is enough.
void BatteryIndicator::storeState(BatteryState state)
{
    m_state = state;
    setToolTip(toolTipFor(m_level, m_state));
    update();
}

QSize BatteryIndicator::sizeHint() const
{
    const ChipMetrics m = chipMetrics(this);
    const QFontMetricsF fm(chipFont(font(), m.fontSize));
    const double width = 2 * m.sidePadding + m.iconSize + m.gap + fm.horizontalAdvance(text());
    const double height = 2 * m.verticalPadding + std::max(m.iconSize, fm.height());
    // Rounded up, so the fractional text width is not cut off.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void BatteryIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sizes follow the window, so a window resize changes the chip.
    if (window() != m_watchedWindow) {
        // The chip can be shown in another window than before, so the filter moves along with it.
        // A chip that is its own window installs none on itself.
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = window();
        if (m_watchedWindow != this) {
            m_watchedWindow->installEventFilter(this);
        }
    }
    updateGeometry();
}

// Only listens: the event is passed to the base class and still reaches the window.
bool BatteryIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void BatteryIndicator::paintEvent(QPaintEvent*)
{
    const ChipMetrics m = chipMetrics(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Inset by half the pen width, so the one-pixel border falls wholly inside the widget.
    const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 77), 1.0));
    painter.setBrush(QColor(255, 255, 255, 26));
    painter.drawRoundedRect(chip, m.radius, m.radius);

    const double centreY = height() / 2.0;
    // The order from the left is padding, icon, gap and text, the same sum that sizeHint() makes.
    const QRectF iconSquare(m.sidePadding, centreY - m.iconSize / 2, m.iconSize, m.iconSize);
    paintBatteryIcon(painter, iconSquare, iconFor(m_level, m_state), iconColourFor(m_level, m_state));

    painter.setFont(chipFont(font(), m.fontSize));
    painter.setPen(Qt::white);
    const QRectF textRect(iconSquare.right() + m.gap, 0, width() - iconSquare.right() - m.gap, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

// Everything scales from the square's width. At 20 the body is 9.2 by 15.6, the cap 4.4 by 1.6 and
// the stroke 1.5, with the body's top 3 below the square's. The stroke never gets thinner than 1,
// so small icons keep a visible outline.
void paintBatteryIcon(QPainter& painter, const QRectF& square, BatteryIcon icon, const QColor& colour)
{
    const double s = square.width();
    const double bodyWidth = 0.46 * s;
    const double bodyHeight = 0.78 * s;
    const double capWidth = 0.22 * s;
    const double capHeight = 0.08 * s;
    const double stroke = std::max(1.0, 0.075 * s);
    const double left = square.center().x() - bodyWidth / 2;
    const double top = square.top() + (s - bodyHeight - capHeight) / 2 + capHeight;
    const QRectF body(left, top, bodyWidth, bodyHeight);
    // The cap reaches half a stroke into the body, which leaves no gap between it and the outline.
    const QRectF cap(square.center().x() - capWidth / 2, top - capHeight, capWidth, capHeight + stroke / 2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(cap, stroke / 2, stroke / 2);
    painter.setPen(QPen(colour, stroke));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the inset keeps the outline within the body.
    painter.drawRoundedRect(body.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), stroke, stroke);

    // The inside holds seven steps: six bars, then full.
    int steps = 0;
    switch (icon) {
    case BatteryIcon::empty:
        steps = 0;
        break;
    case BatteryIcon::oneBar:
        steps = 1;
        break;
    case BatteryIcon::twoBars:
        steps = 2;
        break;
    case BatteryIcon::threeBars:
        steps = 3;
        break;
    case BatteryIcon::fourBars:
        steps = 4;
        break;
    case BatteryIcon::fiveBars:
        steps = 5;
        break;
    case BatteryIcon::sixBars:
        steps = 6;
        break;
    case BatteryIcon::full:
    // Charging draws a full body whatever the level; the number beside it carries the real value.
    case BatteryIcon::chargingFull:
        steps = 7;
        break;
    }
    // Leaves 0.8 of a stroke free between outline and filling. In a very small icon nothing
    // remains inside, and the filling is skipped.
    const QRectF inside = body.adjusted(1.8 * stroke, 1.8 * stroke, -1.8 * stroke, -1.8 * stroke);
    if (steps > 0 && !inside.isEmpty()) {
        // Filled from the bottom up: at size 20 the inside is 10.2 high, so four bars fill about
        // 5.8 of it.
        const double filled = inside.height() * steps / 7.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(QRectF(inside.left(), inside.bottom() - filled, inside.width(), filled));
    }
    if (icon == BatteryIcon::chargingFull) {
        const QPointF c = body.center();
        const double w = 0.5 * bodyWidth;
        const double h = 0.62 * bodyHeight;
        QPainterPath bolt;
        // Six points, each mirrored through the body's centre by another, make the bolt. It is
        // drawn last, in white, to stand out on the filled body.
        bolt.moveTo(c.x() + 0.15 * w, c.y() - h / 2);
        bolt.lineTo(c.x() - 0.45 * w, c.y() + 0.08 * h);
        bolt.lineTo(c.x() - 0.02 * w, c.y() + 0.08 * h);
        bolt.lineTo(c.x() - 0.15 * w, c.y() + h / 2);
        bolt.lineTo(c.x() + 0.45 * w, c.y() - 0.08 * h);
        bolt.lineTo(c.x() + 0.02 * w, c.y() - 0.08 * h);
        bolt.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(bolt);
    }
    painter.restore();
}

} // namespace tarvex::shell

#include "moc_battery_indicator.cpp"
