/*
 * Shows a dashboard of device health, counters, alerts and an event log, and refills it from a
 * JSON update. The constructor builds the four cards once and keeps pointers to the labels that
 * change; setUpdate parses the message and writes into them. Device rows and counters are matched
 * to their figures by position alone, so the order in the build methods and in setUpdate must stay
 * the same. Alert lines are a fixed set that is shown or hidden, while event rows are deleted and
 * made anew on each update. The const methods at the end report what is currently shown.
 */
#include "tv/ui/tv_operations_monitor.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tv/ui/tv_ui_kit.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::tv
{

namespace
{

// The quiet grey of the cards' titles, names and idle counts, as light as it takes to read on the
// cards' face: the theme's #6E7681 read there at 3.3 : 1.
const QColor kOpsGrey = shell::readableInkOn(QColor(0x6E, 0x76, 0x81), tv_colours::surface);
// The colour of running text, namely device names and event messages; figures take near-white or a
// state colour.
const QColor kOpsGreyBlue { 0x8B, 0x94, 0x9E };
const QColor kOpsNearWhite { 0xF0, 0xF6, 0xFC };
const QColor kOpsGreen { 0x3F, 0xB9, 0x50 };
const QColor kOpsAmber { 0xD2, 0x99, 0x22 };
const QColor kOpsRed { 0xF8, 0x51, 0x49 };

// The alert labels are made once in this number. With 7 alerts the title reads "ALERTS (7)" above
// the first five.
constexpr int kOpsAlertLinesShown = 5;

// One of the dashboard's line symbols in its colour.
class TvOpsSymbol : public QWidget
{
public:
    TvOpsSymbol(TvOpsGlyph glyph, int side, QWidget* parent)
        : QWidget(parent)
        , m_glyph(glyph)
    {
        setFixedSize(side, side);
    }

    // Each update calls this for every device symbol, changed or not; the early return spares the
    // repaint.
    void setLook(TvOpsGlyph glyph, const QColor& colour)
    {
        if (glyph == m_glyph && colour == m_colour) {
            return;
        }
        m_glyph = glyph;
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        shell::paintKitIcon(painter, kitIconOf(m_glyph), QRectF(rect()), m_colour);
    }

private:
    static shell::KitIcon kitIconOf(TvOpsGlyph glyph)
    {
        // There is no default case, so a compiler can warn when a new glyph lacks an icon. The
        // return after the switch covers a value outside the enum.
        switch (glyph) {
        case TvOpsGlyph::heartMonitor:
            return shell::KitIcon::heartMonitor;
        case TvOpsGlyph::circuitBoard:
            return shell::KitIcon::circuitBoard;
        case TvOpsGlyph::tablet:
            return shell::KitIcon::tablet;
        case TvOpsGlyph::television:
            return shell::KitIcon::tv;
        case TvOpsGlyph::warning:
            return shell::KitIcon::warning;
        case TvOpsGlyph::tickedCircle:
            return shell::KitIcon::checkCircle;
        }
        return shell::KitIcon::warning;
    }

    TvOpsGlyph m_glyph;
    QColor m_colour = kOpsGrey;
};

// The cast is unchecked: pass only widgets created as TvOpsSymbol, as both symbols of a device row
// are.
TvOpsSymbol* opsSymbol(QWidget* widget)
{
    return static_cast<TvOpsSymbol*>(widget);
}

// The extra declarations come last in the rule, so they override the ones before them; the alerts
// card replaces the background this way.
QWidget* opsCard(const QString& name, QWidget* parent, const QString& extra = {})
{
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    // Makes the style draw the whole box for a plain QWidget, including the border and rounded
    // corners.
    card->setAttribute(Qt::WA_StyledBackground);
    // The #name selector limits the rule to the card itself; without it the labels inside would
    // get the same background and border.
    card->setStyleSheet(
        QStringLiteral("#%1 { background: #21262D; border-radius: 12px; %2 }").arg(name, extra));
    return card;
}

QLabel* opsCardTitle(const QString& text, const shell::ResponsiveMetrics& m, QWidget* parent)
{
    QFont font = tvTextFont(m.captionFontSize(), QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return tvLabel(text, kOpsGrey, font, {}, parent);
}

// Touches the label only when its tvColour property differs, so an update with the same state
// doesn't style it again.
void opsSetColour(QLabel* label, const QColor& colour)
{
    if (label->property("tvColour").value<QColor>() != colour) {
        tvSetColour(label, colour);
    }
}

} // namespace

// Grey means there are no such devices, green that all are connected. 3 of 3 is green and 2 of 3
// amber; the test is for equality, so 4 of 3 would be amber too.
QColor tvOpsDeviceColour(const TvOpsDevice& device)
{
    if (device.total <= 0) {
        return kOpsGrey;
    }
    return device.connected == device.total ? kOpsGreen : kOpsAmber;
}

// The match is exact and case-sensitive; every other severity, an empty one included, gets the
// quiet grey.
QColor tvOpsEventColour(const QString& severity)
{
    if (severity == QLatin1String("critical")) {
        return kOpsRed;
    }
    if (severity == QLatin1String("warning")) {
        return kOpsAmber;
    }
    return kOpsGrey;
}

// Takes milliseconds since the epoch and shows them in the time zone of the machine running the
// display. The text has the same eight-character form that fillEvents measures for its time
// column.
QString tvOpsTimeText(qint64 ts)
{
    return QDateTime::fromMSecsSinceEpoch(ts).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

// Returns a plain QWidget because TvOpsSymbol is known only inside this file. The colour goes
// through setLook, as the constructor always starts with grey.
QWidget* tvOpsSymbolWidget(TvOpsGlyph glyph, int side, const QColor& colour, QWidget* parent)
{
    auto* symbol = new TvOpsSymbol(glyph, side, parent);
    symbol->setLook(glyph, colour);
    return symbol;
}

TvOperationsMonitor::TvOperationsMonitor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_operations_monitor"));
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const int gap = qRound(m.spacing());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);
    auto* left = new QWidget(this);
    // The left column keeps its width; the event log has the only stretch in the row and takes the
    // rest.
    left->setFixedWidth(320);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(gap);
    leftColumn->addWidget(buildHealthCard());
    leftColumn->addWidget(buildCountersCard());
    leftColumn->addWidget(buildAlertsCard());
    // Holds the cards at the top and takes up the room when the alerts card is hidden.
    leftColumn->addStretch(1);
    row->addWidget(left, 0);
    row->addWidget(buildEventLogCard(), 1);
    // Has to follow the build calls, whose labels and lists it writes to. It gives the counts and
    // titles their text and colours before the first real update arrives.
    setUpdate(Json::object());
}

QWidget* TvOperationsMonitor::buildHealthCard()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    QWidget* card = opsCard(QStringLiteral("tv_ops_health"), this);
    auto* column = new QVBoxLayout(card);
    const int pad = qRound(m.cardPadding());
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(m.spacing() / 2));
    column->addWidget(opsCardTitle(QStringLiteral("SYSTEM HEALTH"), m, card));
    // The order targets, displays, TVs is repeated in the two arrays of setUpdate, which index by
    // row. A device added or moved here must be added or moved there as well.
    const struct {
        const char* label;
        const char* name;
        TvOpsGlyph glyph;
    } devices[] = {
        { "Tarvex Pro Targets", "tv_ops_count_targets", TvOpsGlyph::circuitBoard },
        { "Lane Displays", "tv_ops_count_displays", TvOpsGlyph::tablet },
        { "TV Displays", "tv_ops_count_tvs", TvOpsGlyph::television },
    };
    const int side = qRound(m.iconSize());
    for (const auto& [label, name, glyph] : devices) {
        auto* line = new QHBoxLayout;
        DeviceRow shown;
        shown.symbol = new TvOpsSymbol(glyph, side, card);
        shown.label
            = tvLabel(QString::fromUtf8(label), kOpsGreyBlue, tvTextFont(m.bodyFontSize() * 0.85), {}, card);
        shown.count = tvLabel(
            QString(), kOpsGrey, tvTextFont(m.bodyFontSize(), QFont::Bold), QString::fromLatin1(name), card);
        // Only a starting look; setUpdate picks the tick or the warning for each update.
        shown.mark = new TvOpsSymbol(TvOpsGlyph::warning, side, card);
        line->addWidget(shown.symbol);
        line->addWidget(shown.label);
        line->addStretch(1);
        line->addWidget(shown.count);
        line->addWidget(shown.mark);
        column->addLayout(line);
        m_devices.append(shown);
    }
    return card;
}

QWidget* TvOperationsMonitor::buildCountersCard()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    QWidget* card = opsCard(QStringLiteral("tv_ops_counters"), this);
    auto* line = new QHBoxLayout(card);
    const int pad = qRound(m.cardPadding());
    line->setContentsMargins(pad, pad, pad, pad);
    // The order must match the counters array in setUpdate: "Synced" shows shotsRecovered and
    // "Rejected" shows sensorRejections.
    for (const char* label : { "Disconnects", "Synced", "ACK Fails", "Rejected" }) {
        auto* column = new QVBoxLayout;
        QLabel* value = tvLabel(
            QStringLiteral("0"), kOpsNearWhite, tvTextFont(m.titleFontSize(), QFont::Bold), {}, card);
        QLabel* name = tvLabel(QString::fromUtf8(label), kOpsGrey, tvTextFont(m.captionFontSize()), {}, card);
        value->setAlignment(Qt::AlignCenter);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(value);
        column->addWidget(name);
        // Equal stretch gives the four counters equal widths, so a growing number doesn't push its
        // neighbours aside.
        line->addLayout(column, 1);
        m_counters.append(value);
    }
    return card;
}

QWidget* TvOperationsMonitor::buildAlertsCard()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    // The faded red background replaces the standard card colour, since the extra text ends the
    // style rule.
    m_alertsCard = opsCard(QStringLiteral("tv_ops_alerts"), this,
        QStringLiteral("background: %1; border: 1px solid %2;")
            .arg(tvCss(tvFaded(kOpsRed, 0.10)), tvCss(tvFaded(kOpsRed, 0.5))));
    m_alertLines = new QVBoxLayout(m_alertsCard);
    const int pad = qRound(m.cardPadding());
    m_alertLines->setContentsMargins(pad, pad, pad, pad);
    m_alertLines->setSpacing(qRound(m.spacing() / 3));
    auto* title = new QHBoxLayout;
    title->addWidget(tvOpsSymbolWidget(TvOpsGlyph::warning, qRound(m.iconSize()), kOpsRed, m_alertsCard));
    m_alertsTitle = tvLabel(QString(), kOpsRed, tvTextFont(m.bodyFontSize(), QFont::Bold), {}, m_alertsCard);
    title->addWidget(m_alertsTitle, 1);
    m_alertLines->addLayout(title);
    // The labels are created once and reused; fillAlerts sets the text of those it needs and hides
    // the rest.
    for (int i = 0; i < kOpsAlertLinesShown; ++i) {
        QLabel* line
            = tvLabel(QString(), tv_colours::orange, tvTextFont(m.bodyFontSize() * 0.85), {}, m_alertsCard);
        line->setWordWrap(true);
        m_alertLines->addWidget(line);
        m_alerts.append(line);
    }
    return m_alertsCard;
}

QWidget* TvOperationsMonitor::buildEventLogCard()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    QWidget* card = opsCard(QStringLiteral("tv_ops_events"), this);
    auto* column = new QVBoxLayout(card);
    const int pad = qRound(m.cardPadding());
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(m.spacing() / 2));
    m_eventsTitle = opsCardTitle(QString(), m, card);
    m_eventsTitle->setObjectName(QStringLiteral("tv_ops_events_title"));
    column->addWidget(m_eventsTitle);
    m_noEvents = tvLabel(QStringLiteral("No events yet"), kOpsGrey, tvTextFont(m.bodyFontSize()), {}, card);
    m_noEvents->setAlignment(Qt::AlignCenter);
    // Has the same stretch as the scroll area added below. fillEvents shows just one of the two,
    // so the message and the list fill the same space.
    column->addWidget(m_noEvents, 1);
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("tv_ops_event_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the width of the viewport. With the horizontal bar off, nothing could be
    // reached beyond that edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the widget that holds the rows would otherwise paint their own background
    // over the card.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto* rows = new QWidget;
    m_eventRowsLayout = new QVBoxLayout(rows);
    m_eventRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_eventRowsLayout->setSpacing(qRound(m.spacing() / 3));
    // This stretch must remain the last item: it keeps a short list at the top, and fillEvents
    // counts on it both when clearing and when inserting rows.
    m_eventRowsLayout->addStretch(1);
    scroll->setWidget(rows);
    m_eventList = scroll;
    column->addWidget(scroll, 1);
    return card;
}

void TvOperationsMonitor::setUpdate(const Json& update)
{
    const TvOpsFigures figures = tvOpsFiguresFromJson(update);
    // Same order as the rows made in buildHealthCard. A fourth row would read past the end of this
    // array and of glyphs below.
    const TvOpsDevice devices[] = { figures.targets, figures.displays, figures.tvs };
    for (int i = 0; i < m_devices.size(); ++i) {
        DeviceRow& row = m_devices[i];
        const TvOpsDevice& device = devices[i];
        row.colour = tvOpsDeviceColour(device);
        // The check for at least one device keeps 0/0 from earning a tick, though the two numbers
        // are equal. Such a row shows a warning sign in grey instead.
        row.markGlyph = device.total >= 1 && device.connected == device.total ? TvOpsGlyph::tickedCircle
                                                                              : TvOpsGlyph::warning;
        row.count->setText(QStringLiteral("%1/%2").arg(device.connected).arg(device.total));
        opsSetColour(row.count, row.colour);
        // The left symbol's shape stays the same and only its colour follows the state, but
        // setLook needs both.
        const TvOpsGlyph glyphs[] = { TvOpsGlyph::circuitBoard, TvOpsGlyph::tablet, TvOpsGlyph::television };
        opsSymbol(row.symbol)->setLook(glyphs[i], row.colour);
        opsSymbol(row.mark)->setLook(row.markGlyph, row.colour);
    }
    // Same order as the labels in buildCountersCard, because the values are assigned by index.
    const int counters[]
        = { figures.disconnections, figures.shotsRecovered, figures.ackFailures, figures.sensorRejections };
    for (int i = 0; i < m_counters.size(); ++i) {
        m_counters.at(i)->setText(QString::number(counters[i]));
    }
    fillAlerts(figures.alerts);
    fillEvents(figures.events);
}

void TvOperationsMonitor::fillAlerts(const QList<TvOpsAlert>& alerts)
{
    // Without alerts the whole card goes, not just its lines.
    m_alertsCard->setVisible(!alerts.isEmpty());
    m_alertsTitle->setText(QStringLiteral("ALERTS (%1)").arg(alerts.size()));
    for (int i = 0; i < m_alerts.size(); ++i) {
        QLabel* line = m_alerts.at(i);
        // Hides labels left over from a longer list: after five alerts, an update with two hides
        // the last three.
        if (i >= alerts.size()) {
            line->hide();
            continue;
        }
        const TvOpsAlert& alert = alerts.at(i);
        // The two-argument form of arg fills both places in one pass, so a "%1" inside the message
        // stays as it is. An alert for lane 4 starts with "L4"; one without a lane shows only its
        // message.
        line->setText(alert.lane ? QStringLiteral("L%1  %2").arg(*alert.lane, alert.message) : alert.message);
        // Unlike the events, where an unknown severity is grey, every alert that isn't critical is
        // orange.
        opsSetColour(line, alert.severity == QLatin1String("critical") ? kOpsRed : tv_colours::orange);
        line->show();
    }
}

void TvOperationsMonitor::fillEvents(const QList<TvOpsEvent>& events)
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    m_eventsTitle->setText(QStringLiteral("EVENT LOG (%1)").arg(events.size()));
    m_noEvents->setVisible(events.isEmpty());
    m_eventList->setVisible(!events.isEmpty());
    // Pushed every two minutes: the rows are simply laid out again.
    while (m_eventRowsLayout->count() > 1) {
        // takeAt only detaches the item, so the row widget and the layout item must both be
        // deleted here. Deleting the widget takes its labels with it, and stopping at one item
        // spares the trailing stretch.
        QLayoutItem* item = m_eventRowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Cleared together with the widgets, so that eventRows always describes the rows on screen.
    m_eventRows.clear();
    QWidget* rows = m_eventRowsLayout->parentWidget();
    const double small = m.bodyFontSize() * 0.8;
    // The columns keep their widths of 70 and 40 unless the TV's text size needs more: at 1920 x 1080
    // the clock figures take 72, and a time ran into its dot. One width for every row keeps them aligned.
    const int timeWidth = std::max(70,
        QFontMetrics(tvClockFont(small)).horizontalAdvance(QStringLiteral("00:00:00"))
            + qRound(m.spacing() / 2));
    // Needs its own pass before any row is made, because the width is fixed per row and the widest
    // lane name may come last. Starting from 40, a name whose text and gap need 52 widens the
    // column to 52 for all rows.
    int laneWidth = 40;
    for (const TvOpsEvent& event : events) {
        if (event.lane) {
            laneWidth = std::max(laneWidth,
                QFontMetrics(tvTextFont(small, QFont::Bold))
                        .horizontalAdvance(QStringLiteral("L") + *event.lane)
                    + qRound(m.spacing() / 2));
        }
    }
    for (const TvOpsEvent& event : events) {
        // The row is built from this record, and the same record is stored for eventRows, so the
        // two can't drift apart.
        EventRowShown shown { tvOpsTimeText(event.ts),
            event.lane ? QStringLiteral("L") + *event.lane : QString(), event.message,
            tvOpsEventColour(event.severity) };
        auto* row = new QWidget(rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        QLabel* time = tvLabel(shown.time, kOpsGrey, tvClockFont(small), {}, row);
        time->setFixedWidth(timeWidth);
        line->addWidget(time);
        auto* dot = new QWidget(row);
        // With a radius of 3 on 7 x 7 pixels the square appears as a round dot.
        dot->setFixedSize(7, 7);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(tvCss(shown.colour)));
        line->addWidget(dot, 0, Qt::AlignVCenter);
        line->addSpacing(8);
        QLabel* lane = tvLabel(shown.lane, shown.colour, tvTextFont(small, QFont::Bold), {}, row);
        // An event without a lane gets an empty label of the same width, which keeps its message
        // in line with the others.
        lane->setFixedWidth(laneWidth);
        line->addWidget(lane);
        QLabel* message = tvLabel(shown.message, kOpsGreyBlue, tvTextFont(small), {}, row);
        // An unwrapped label otherwise demands the width of its whole text. This explicit minimum
        // lets a long message shrink to the room that is left instead of widening all rows past
        // the viewport.
        message->setMinimumWidth(40);
        line->addWidget(message, 1);
        // Inserts just before the trailing stretch, so the rows keep the order of the update.
        m_eventRowsLayout->insertWidget(m_eventRowsLayout->count() - 1, row);
        m_eventRows.append(shown);
    }
}

// The texts are read back from the labels; the colour and mark come from the values setUpdate
// stored in the row.
QList<TvOperationsMonitor::DeviceRowShown> TvOperationsMonitor::deviceRows() const
{
    QList<DeviceRowShown> rows;
    for (const DeviceRow& row : m_devices) {
        rows.append({ row.label->text(), row.count->text(), row.colour, row.markGlyph });
    }
    return rows;
}

QStringList TvOperationsMonitor::counterValues() const
{
    QStringList values;
    for (const QLabel* label : m_counters) {
        values.append(label->text());
    }
    return values;
}

QString TvOperationsMonitor::alertsTitle() const
{
    // Tests isHidden rather than isVisible: isVisible is also false while a parent or the window
    // isn't shown, whereas isHidden reflects the choice made in fillAlerts. The other read-back
    // methods rely on the same distinction.
    return m_alertsCard->isHidden() ? QString() : m_alertsTitle->text();
}

QStringList TvOperationsMonitor::alertLines() const
{
    QStringList lines;
    for (const QLabel* line : m_alerts) {
        if (!line->isHidden()) {
            lines.append(line->text());
        }
    }
    return m_alertsCard->isHidden() ? QStringList() : lines;
}

// Skips hidden lines just as alertLines does, so entry i here is the colour of line i there.
QList<QColor> TvOperationsMonitor::alertColours() const
{
    QList<QColor> colours;
    for (const QLabel* line : m_alerts) {
        if (!line->isHidden()) {
            colours.append(line->property("tvColour").value<QColor>());
        }
    }
    return m_alertsCard->isHidden() ? QList<QColor>() : colours;
}

QString TvOperationsMonitor::eventLogTitle() const
{
    return m_eventsTitle->text();
}

bool TvOperationsMonitor::noEventsShown() const
{
    return !m_noEvents->isHidden();
}

QList<TvOperationsMonitor::EventRowShown> TvOperationsMonitor::eventRows() const
{
    // Holds every event of the last update, also those scrolled out of view.
    return m_eventRows;
}

} // namespace tarvex::tv

#include "moc_tv_operations_monitor.cpp"
