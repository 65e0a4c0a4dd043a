/*
 * Lays out the thin status strip of focus mode: connection dot, target name, notice, series, zoom
 * controls and clock. Data comes in as a whole through setInputs, while the clock refreshes itself
 * from a timer. Zoom actions are passed on as the strip's own signals. A press and release are
 * turned into a vertical speed, and a fast enough downward swipe emits swipedDown.
 */
#include "solo/views/focus_strip.h"

#include "solo/views/compact_zoom_controls.h"
#include "solo/views/header_clock.h"
#include "solo/views/panel_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tarvex::solo
{

namespace
{

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 16);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 50);"));
    return line;
}

} // namespace

FocusStrip::FocusStrip(QWidget* parent)
    : QWidget(parent)
    , m_dot(new QWidget(this))
    , m_name(new QLabel(this))
    , m_notice(new QLabel(this))
    , m_series(new QLabel(this))
    , m_zoom(new CompactZoomControls(this))
    , m_clock(new QLabel(this))
{
    setObjectName(QStringLiteral("focusStrip"));
    // A QWidget subclass needs this attribute to paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    m_dot->setFixedSize(8, 8);
    m_dot->setAttribute(Qt::WA_StyledBackground);
    m_name->setObjectName(QStringLiteral("focusStripTarget"));
    m_notice->setObjectName(QStringLiteral("focusStripNotice"));
    m_series->setObjectName(QStringLiteral("focusStripSeries"));
    m_clock->setObjectName(QStringLiteral("focusStripClock"));
    // The name's text width is ignored in the layout, so a long name cannot push the other items
    // out. It takes the space left over through its stretch of 1, but at least 40 pixels; the
    // tooltip carries the full name.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(40);
    styleLabel(m_name, 12, 600, soloColours::text);
    styleLabel(m_notice, 10, 500, soloColours::amber);
    styleLabel(m_series, 12, 600, soloColours::text);
    styleLabel(m_clock, 12, 600, soloColours::text);
    row->addWidget(m_dot);
    row->addWidget(m_name, 1);
    row->addWidget(m_notice);
    row->addWidget(divider(this));
    row->addWidget(styledLabel(QStringLiteral("\u2039"), 14, 400, soloColours::muted, this));
    row->addWidget(m_series);
    row->addWidget(styledLabel(QStringLiteral("\u203A"), 14, 400, soloColours::muted, this));
    row->addWidget(divider(this));
    row->addWidget(m_zoom);
    row->addWidget(divider(this));
    row->addWidget(m_clock);
    connect(m_zoom, &CompactZoomControls::autoZoomToggled, this, &FocusStrip::autoZoomToggled);
    connect(m_zoom, &CompactZoomControls::zoomPicked, this, &FocusStrip::zoomPicked);
    // The shown time can lag behind the real one by up to 30 seconds.
    m_clockTimer.setInterval(30000);
    connect(&m_clockTimer, &QTimer::timeout, this, &FocusStrip::refreshClock);
    m_clockTimer.start();
    // The timer first fires after a whole interval, so the label is filled here.
    refreshClock();
    setInputs({});
}

void FocusStrip::setInputs(const Inputs& inputs)
{
    // The id selector keeps the tint on the strip itself and off its child widgets.
    setStyleSheet(QStringLiteral("#focusStrip { background: %1; }")
                      .arg(inputs.connected ? QStringLiteral("rgba(63, 185, 80, 46)")
                                            : QStringLiteral("rgba(139, 148, 158, 46)")));
    m_dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                             .arg(inputs.connected ? QStringLiteral("#3FB950") : QStringLiteral("#F85149")));
    // The text depends on targetName alone and the colours on connected alone, so the caller must
    // keep the two consistent.
    const QString name = inputs.targetName.value_or(QStringLiteral("Disconnected"));
    m_name->setText(name);
    m_name->setToolTip(name);
    m_notice->setText(inputs.notice.value_or(QString()));
    // A hidden label takes no room in the row, so the name gets the space back.
    m_notice->setVisible(inputs.notice.has_value());
    m_series->setText(inputs.seriesLabel);
    m_zoom->setZoom(inputs.zoom, inputs.autoZoom);
}

QString FocusStrip::targetText() const
{
    return m_name->text();
}

QString FocusStrip::seriesText() const
{
    return m_series->text();
}

QString FocusStrip::clockText() const
{
    return m_clock->text();
}

void FocusStrip::refreshClock()
{
    m_clock->setText(stripClockText(QDateTime::currentDateTime()));
}

void FocusStrip::endVerticalDrag(double velocity)
{
    // Positive speed means downward. Upward swipes and speeds equal to the limit do nothing.
    if (velocity > kSwipeVelocity) {
        Q_EMIT swipedDown();
    }
}

void FocusStrip::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->globalPosition();
    m_pressClock.start();
}

void FocusStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a recorded press has no start point to measure from.
    if (!m_pressAt) {
        return;
    }
    // At least 1 ms is counted, so a press and release within the same millisecond does not divide
    // by zero.
    const double seconds = std::max<qint64>(1, m_pressClock.elapsed()) / 1000.0;
    const double dy = event->globalPosition().y() - m_pressAt->y();
    m_pressAt.reset();
    // The speed is the average over the whole press, in pixels per second: 120 pixels down in 200
    // ms gives 600. A long hold before a quick flick therefore lowers it.
    endVerticalDrag(dy / seconds);
}

} // namespace tarvex::solo

#include "moc_focus_strip.cpp"
