/*
 * Draws the operations log as a side panel, and as a button with a badge for the app bar. Both
 * listen to OpsLog::changed and take their figures from the log: the panel throws its rows away
 * and builds them again in rebuild, while the button stores the badge's state in refresh and draws
 * from that in paintEvent. The helper functions ahead of the classes each make one section or row
 * from the data they are given and keep nothing. Exporting goes from the panel to the log, and the
 * outcome is told through the notice callback.
 */
#include "range/dashboard/ui/ops_monitor_panel.h"

#include "range/ops/ops_log.h"
#include "range/ops/ops_monitor_model.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/own_font.h"
#include "shell/ui/paint_helpers.h"
#include "shell/ui/readable_text.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

constexpr int kOpsNoticeMs = 4000;
const QColor kOpsExportGreen(0x3F, 0xB9, 0x50);
const QColor kOpsExportRed(0xF8, 0x51, 0x49);

// A colour of the log as it is drawn on the panel's dark list: its own hue, lightened as far as it
// takes to read there (the log's grey alone reads at 4.1 : 1 on it).
QString opsInk(const QColor& colour)
{
    return shell::readableInkOn(colour, shell::palette::background).name();
}

// The first rule ends in a semicolon, so more rules can be appended as they are, for example "
// font-size: 11px;".
QString opsGreyStyle(const QString& more = {})
{
    return QStringLiteral("color: %1;").arg(opsInk(opsColours::neutral)) + more;
}

// The log's times and lines in the fixed face at its own size: the application's sheet gives every
// label the body size, which a font set in code does not beat.
void setOpsMonospace(QLabel* label)
{
    shell::setOwnFont(label, QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// A label with its own style sheet and, where one is given, an object name by which it can be
// found. The parent owns it.
QLabel* opsLabel(const QString& text, const QString& style, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

// A label showing the kit's sign, side pixels square, in ink; sign (its value) is kept for lookup.
// The range machine's fonts draw the warning, check and heart characters in colour or as boxes.
QLabel* opsSign(shell::KitIcon sign, const QColor& ink, int side, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(parent);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    // The icon is painted and fetched at the same size as the label is fixed to, so the sign is
    // not scaled.
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    label->setFixedSize(side, side);
    label->setProperty("sign", static_cast<int>(sign));
    return label;
}

// A box's heading: the kit's warning sign before the words, both in the heading's red.
// A layout of the box's own, so the box's tint shows behind it.
QHBoxLayout* warningHeading(const QString& text, QWidget* box, const QString& name)
{
    const QColor red(0xF8, 0x51, 0x49);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(opsSign(shell::KitIcon::warning, red, 14, box, name + QStringLiteral("Sign")));
    line->addWidget(opsLabel(text, QStringLiteral("color: #F85149; font-weight: bold;"), box, name));
    line->addStretch(1);
    return line;
}

// One cell per counter, the number above its caption. The cells are plain layouts, but their
// labels are children of the row, so deleting the row removes them too.
QWidget* countersRow(const OpsSummary& figures, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("opsCounters"));
    auto* grid = new QHBoxLayout(row);
    const QList<QPair<QString, int>> cells { { QStringLiteral("Disconnects"), figures.disconnections },
        { QStringLiteral("Synced"), figures.shotsRecovered },
        { QStringLiteral("ACK Fails"), figures.ackFailures },
        { QStringLiteral("Rejected"), figures.sensorRejections } };
    for (const auto& [label, value] : cells) {
        auto* cell = new QVBoxLayout;
        // The caption gives the object name, without its spaces: "ACK Fails" becomes
        // opsCounter_ACKFails. Changing a caption therefore changes the name too. remove works in
        // place, hence the copy of the constant caption.
        auto* number = opsLabel(QString::number(value),
            QStringLiteral("color: white; font-size: 20px; font-weight: bold;"), row,
            QStringLiteral("opsCounter_") + QString(label).remove(u' '));
        number->setAlignment(Qt::AlignCenter);
        auto* name = opsLabel(label, opsGreyStyle(QStringLiteral(" font-size: 11px;")), row);
        name->setAlignment(Qt::AlignCenter);
        cell->addWidget(number);
        cell->addWidget(name);
        grid->addLayout(cell);
    }
    return row;
}

QWidget* alertsBox(const QList<OpsEvent>& alerts, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("opsAlertsBox"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The rule names the box by its id. Without the selector the labels inside would take the tint
    // as well and lay it on a second time.
    box->setStyleSheet(
        QStringLiteral("#opsAlertsBox { background: rgba(248, 81, 73, 30); border-radius: 6px; }"));
    auto* column = new QVBoxLayout(box);
    // The heading counts all the alerts passed in, while the lines below stop at kOpsAlertRows, so
    // the number can be higher than the lines shown.
    column->addLayout(warningHeading(
        QStringLiteral("ALERTS (%1)").arg(alerts.size()), box, QStringLiteral("opsAlertsHeading")));
    for (qsizetype i = 0; i < std::min<qsizetype>(kOpsAlertRows, alerts.size()); ++i) {
        const OpsEvent& event = alerts[i];
        // The critical alerts get the reddish ink and every other severity the amber one.
        auto* line = opsLabel(alertLine(event),
            event.severity == OpsEventSeverity::critical ? QStringLiteral("color: #FF9B94;")
                                                         : QStringLiteral("color: #F0B86E;"),
            box, QStringLiteral("opsAlertLine"));
        setOpsMonospace(line);
        column->addWidget(line);
    }
    return box;
}

// One line per kind of device with its connected and total numbers. opsHealthCell decides the
// text, the colour and the status; this function only lays them out.
QWidget* healthSection(const OpsSummary& figures, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("opsHealth"));
    auto* column = new QVBoxLayout(section);
    column->addWidget(
        opsLabel(QStringLiteral("HEALTH"), opsGreyStyle(QStringLiteral(" font-weight: bold;")), section));
    const struct {
        QString label;
        QString icon;
        int connected;
        int total;
    } rows[] = { { QStringLiteral("Targets"), QStringLiteral("▦"), figures.esp32Connected,
                     figures.esp32Total },
        { QStringLiteral("Displays"), QStringLiteral("▭"), figures.displayConnected, figures.displayTotal },
        { QStringLiteral("TVs"), QStringLiteral("▢"), figures.tvConnected, figures.tvTotal } };
    for (const auto& entry : rows) {
        const OpsHealthCell cell = opsHealthCell(entry.connected, entry.total);
        auto* line = new QHBoxLayout;
        const QString tone = QStringLiteral("color: %1;").arg(opsInk(cell.colour));
        // With none of this kind known, the icon takes the tone of the value; otherwise it has the
        // same light ink as the label beside it.
        line->addWidget(
            opsLabel(entry.icon, entry.total == 0 ? tone : QStringLiteral("color: #C9D1D9;"), section));
        line->addWidget(opsLabel(entry.label, QStringLiteral("color: #C9D1D9;"), section));
        line->addStretch(1);
        auto* value = opsLabel(cell.value, tone + QStringLiteral(" font-weight: bold;"), section,
            QStringLiteral("opsHealth_") + entry.label);
        // The properties keep the cell's own colour and status. The colour on screen can differ,
        // as opsInk may have lightened it.
        value->setProperty("colour", cell.colour.name());
        value->setProperty("status", static_cast<int>(cell.status));
        line->addWidget(value);
        // A status of none gets no sign at all, so the value ends the line.
        if (cell.status != OpsHealthCell::Status::none) {
            line->addWidget(opsSign(
                cell.status == OpsHealthCell::Status::ok ? shell::KitIcon::check : shell::KitIcon::warning,
                QColor(opsInk(cell.colour)), 14, section, QStringLiteral("opsHealthStatus_") + entry.label));
        }
        column->addLayout(line);
    }
    return section;
}

// One line of the log: time, source, a dot in the colour of the severity between them, and the
// message. The first columns have set widths so that they line up from row to row, though each row
// has a layout of its own.
QWidget* eventRow(const OpsEvent& event, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("opsEventRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 1, 8, 1);
    const QString colour = opsInk(severityColour(event.severity));
    auto* time = opsLabel(eventTimeLabel(event), opsGreyStyle(), row);
    // The face is set before the width is measured below; the other way round the width would be
    // that of another font.
    setOpsMonospace(time);
    // The column is as wide as a whole time in this font (its size is a sheet rule, drawn once the
    // label is polished): a fixed 64 pixels cut the last digit.
    time->ensurePolished();
    time->setFixedWidth(std::max(64, time->sizeHint().width()));
    line->addWidget(time);
    line->addWidget(
        opsLabel(QStringLiteral("●"), QStringLiteral("color: %1; font-size: 8px;").arg(colour), row));
    auto* source = opsLabel(eventSourceLabel(event),
        QStringLiteral("color: %1; font-weight: bold;").arg(colour), row, QStringLiteral("opsEventSource"));
    // One width for every row, as wide as the longest of the fixed labels, "System", in the bold
    // face the theme gives it: a fixed 56 pixels cut its last letter.
    source->ensurePolished();
    source->setFixedWidth(std::max(56,
        source->fontMetrics().horizontalAdvance(QStringLiteral("System")) + source->contentsMargins().left()
            + source->contentsMargins().right() + 2));
    line->addWidget(source);
    auto* message
        = opsLabel(event.message, QStringLiteral("color: #C9D1D9;"), row, QStringLiteral("opsEventMessage"));
    // The message alone has a stretch, so it takes whatever width the set columns leave.
    line->addWidget(message, 1);
    return row;
}

} // namespace

// The panel keeps a pointer to the log, which rebuild and exportCsv test before use. onClose and
// notice may be empty and are tested as well.
OpsMonitorPanel::OpsMonitorPanel(OpsLog& log, std::function<void()> onClose, Notice notice, QWidget* parent)
    : QWidget(parent)
    , m_log(&log)
    , m_onClose(std::move(onClose))
    , m_notice(std::move(notice))
{
    setObjectName(QStringLiteral("opsMonitorPanel"));
    setFixedWidth(kWidth);
    // A QWidget subclass without a paintEvent of its own draws the background of its style sheet
    // only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#opsMonitorPanel, #opsMonitorList { background: #0A0C10; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 4, 8);
    header->addWidget(opsSign(
        shell::KitIcon::heartMonitor, QColor(0xF8, 0x51, 0x49), 18, this, QStringLiteral("opsMonitorSign")));
    header->addWidget(opsLabel(QStringLiteral("Operations"),
        QStringLiteral("color: white; font-weight: 600; font-size: 15px;"), this,
        QStringLiteral("opsMonitorTitle")));
    header->addStretch(1);
    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("opsExportCsv"));
    exportButton->setText(QStringLiteral("⇩"));
    exportButton->setToolTip(QStringLiteral("Export CSV"));
    exportButton->setAutoRaise(true);
    // exportCsv also returns the path, for callers in code; a click drops it and relies on the
    // notice.
    connect(exportButton, &QToolButton::clicked, this, [this] { exportCsv(); });
    header->addWidget(exportButton);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("opsMonitorClose"));
    close->setIcon(shell::kitIcon(shell::KitIcon::close, shell::palette::text, 18));
    close->setIconSize(QSize(18, 18));
    close->setToolTip(QStringLiteral("Close"));
    // The button shows only an icon, so a screen reader gets its name from the tooltip's text.
    close->setAccessibleName(close->toolTip());
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose) {
            m_onClose();
        }
    });
    header->addWidget(close);
    column->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, as setWidget below hands it to the scroll area. Its layout is
    // installed before that call, which QScrollArea asks for.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("opsMonitorList"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(4, 0, 4, 8);
    m_rows->setSpacing(6);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    connect(&log, &OpsLog::changed, this, &OpsMonitorPanel::rebuild);
    // The signal covers later changes only, so the first rows are built here.
    rebuild();
}

// Empties the list and builds it again from the log. Whatever is added to m_rows must be a widget
// or a stretch: the loop below deletes the widget of each item, and a bare layout would leave its
// labels behind in m_list.
void OpsMonitorPanel::rebuild()
{
    if (!m_log) {
        return;
    }
    // takeAt gives null once the layout is empty, which ends the loop. The taken item belongs to
    // the caller and is deleted too. The stretch at the end has no widget, and deleting null does
    // nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Read once and used for both the counters and the health section, so the two describe the
    // same state of the log.
    const OpsSummary figures = m_log->logFigures();
    m_rows->addWidget(countersRow(figures, m_list));
    const QList<OpsEvent> alerts = m_log->recentOpsEvents();
    // The alerts box, like the one for recurring issues, is left out when it would be empty; the
    // counters and the health section are there even for an empty log.
    if (!alerts.isEmpty()) {
        m_rows->addWidget(alertsBox(alerts, m_list));
    }
    m_rows->addWidget(healthSection(figures, m_list));
    const QMap<int, QList<int>> recurring = m_log->recurringIssues();
    if (!recurring.isEmpty()) {
        auto* box = new QWidget(m_list);
        box->setObjectName(QStringLiteral("opsRecurringBox"));
        box->setAttribute(Qt::WA_StyledBackground, true);
        box->setStyleSheet(
            QStringLiteral("#opsRecurringBox { background: rgba(248, 81, 73, 30); border-radius: 6px; }"));
        auto* column = new QVBoxLayout(box);
        column->addLayout(
            warningHeading(QStringLiteral("RECURRING ISSUES"), box, QStringLiteral("opsRecurringHeading")));
        // QMap runs in ascending key order, so the lines keep their order from one rebuild to the
        // next.
        for (auto it = recurring.cbegin(); it != recurring.cend(); ++it) {
            auto* line = opsLabel(recurringIssueLine(it.key(), it.value()), QStringLiteral("color: #FF9B94;"),
                box, QStringLiteral("opsRecurringLine"));
            setOpsMonospace(line);
            column->addWidget(line);
        }
        m_rows->addWidget(box);
    }
    // The heading gives the size of this whole list, while the rows further down are those
    // newestOpsEvents picks from it.
    const QList<OpsEvent> all = m_log->allOpsEvents();
    // In a widget of its own, so that the next rebuild removes it with the rows.
    auto* headerRow = new QWidget(m_list);
    auto* header = new QHBoxLayout(headerRow);
    header->setContentsMargins(8, 4, 8, 0);
    header->addWidget(opsLabel(
        QStringLiteral("EVENT LOG"), opsGreyStyle(QStringLiteral(" font-weight: bold;")), headerRow));
    header->addWidget(opsLabel(eventLogCount(static_cast<int>(all.size())), opsGreyStyle(), headerRow,
        QStringLiteral("opsEventCount")));
    header->addStretch(1);
    m_rows->addWidget(headerRow);
    if (all.isEmpty()) {
        m_rows->addWidget(
            opsLabel(QStringLiteral("No events yet"), opsGreyStyle(), m_list, QStringLiteral("opsNoEvents")));
    }
    // Added even when there are no events, so opsEventList can be found in either case.
    auto* events = new QWidget(m_list);
    events->setObjectName(QStringLiteral("opsEventList"));
    auto* eventColumn = new QVBoxLayout(events);
    eventColumn->setContentsMargins(0, 0, 0, 0);
    eventColumn->setSpacing(0);
    for (const OpsEvent& event : newestOpsEvents(all)) {
        eventColumn->addWidget(eventRow(event, events));
    }
    m_rows->addWidget(events);
    // Takes the spare height, so a short log stays at the top instead of being spread over the
    // panel.
    m_rows->addStretch(1);
}

// Writes the log to a CSV file and returns its path, or none when there is no log or the export
// failed. The caller gets the result in any case; the notice is an extra for someone looking at
// the panel.
std::optional<QString> OpsMonitorPanel::exportCsv()
{
    if (!m_log) {
        return std::nullopt;
    }
    // Counted before the export, so the notice gives the size of the log at the moment the export
    // was asked for.
    const int count = static_cast<int>(m_log->allOpsEvents().size());
    const std::optional<QString> path = m_log->exportOpsCsv();
    // A hidden panel exports without a notice, as does one that was given no callback.
    if (!m_notice || !isVisible()) {
        return path;
    }
    if (path) {
        // The path goes in last: a percent sign followed by a digit in a file name is then left
        // alone, where a later arg would take it for a place marker.
        m_notice(
            QStringLiteral("Exported %1 events to %2").arg(count).arg(*path), kOpsExportGreen, kOpsNoticeMs);
    } else {
        // Read straight after the failed export, while it still tells of this attempt.
        m_notice(QStringLiteral("Export failed: ") + m_log->lastExportError(), kOpsExportRed, kOpsNoticeMs);
    }
    return path;
}

// Wires the button to the log: each change refreshes the badge, and a press acknowledges the
// critical events. onPressed may be empty; the press then only acknowledges.
OpsButton::OpsButton(OpsLog& log, std::function<void()> onPressed, QWidget* parent)
    : QToolButton(parent)
    , m_log(&log)
    , m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("opsButton"));
    // The kit's heart in the app bar's icon ink: the range machine's fonts draw the heart character
    // in colour or as an empty box.
    const QColor barIconInk(0xC9, 0xD1, 0xD9);
    setIcon(shell::kitIcon(shell::KitIcon::heart, barIconInk, 18));
    setIconSize(QSize(18, 18));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setProperty("sign", static_cast<int>(shell::KitIcon::heart));
    setToolTip(QStringLiteral("Operations"));
    setAccessibleName(toolTip());
    setAutoRaise(true);
    // Only the height is held: a set minimum width below the face's own would let a full app bar
    // squeeze the button under its glyph.
    setMinimumHeight(32);
    connect(&log, &OpsLog::changed, this, &OpsButton::refresh);
    connect(this, &QToolButton::clicked, this, [this] {
        // Acknowledged before the callback runs, so whatever m_onPressed opens finds the log
        // already in that state.
        if (m_log) {
            m_log->acknowledgeCritical();
        }
        if (m_onPressed) {
            m_onPressed();
        }
    });
    refresh();
}

// The three getters return what the last refresh stored, which is also what paintEvent draws; they
// do not ask the log again.
QString OpsButton::badgeText() const
{
    return m_text;
}

bool OpsButton::badgeShown() const
{
    return m_shown;
}

bool OpsButton::badgeCritical() const
{
    return m_critical;
}

// Works out the badge from the count of critical events and the number of recent ones, and stores
// it. Painting is left to update, so several changes in a row can end in one repaint. Without a
// log the last badge stays.
void OpsButton::refresh()
{
    if (!m_log) {
        return;
    }
    const OpsBadge badge
        = opsBadge(m_log->criticalCount(), static_cast<int>(m_log->recentOpsEvents().size()));
    m_shown = badge.shown;
    m_critical = badge.critical;
    m_text = badge.text;
    update();
}

void OpsButton::paintEvent(QPaintEvent* event)
{
    // The button paints itself first, so that the badge lies on top of the icon.
    QToolButton::paintEvent(event);
    if (!m_shown) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_critical) {
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        // At least 14 wide, which with the height of 14 and the radius of 7 makes a circle. Longer
        // text stretches it: 12 pixels of text give 18, with 3 to spare on each side.
        const int width = std::max(14, painter.fontMetrics().horizontalAdvance(m_text) + 6);
        // Sits in the top right corner, one pixel in: on a button 34 wide, a badge of 14 runs from
        // 19 to 33. The local width hides the widget's function of that name, hence this->.
        const QRectF badge(this->width() - width - 1, 1, width, 14);
        // White reads at 3.4 : 1 on the red.
        shell::paintWordBadge(
            painter, badge, 7, opsColours::critical, shell::readableTextOn(opsColours::critical), m_text);
    } else {
        // Without critical events the badge is a plain dot and m_text is not drawn. It is 8 pixels
        // across and keeps 2 clear of the top and right edges.
        painter.setPen(Qt::NoPen);
        painter.setBrush(opsColours::partial);
        painter.drawEllipse(QRectF(width() - 10, 2, 8, 8));
    }
}

} // namespace tarvex::range

#include "moc_ops_monitor_panel.cpp"
