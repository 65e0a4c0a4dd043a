/*
 * Shows the state of the lane connections in a one-row strip and opens a log of connection events
 * when it is clicked. Signals from LaneManager and ConnectionHealth lead to refresh(), which
 * derives a HealthStripState and copies it into the labels. Ordinary lane changes pass through a
 * delayed call, while changed lane counts are shown at once. The log dialog has its own connection
 * to ConnectionHealth and rebuilds its body through fillConnectionLog on each change.
 */
#include "range/dashboard/ui/connection_health_strip.h"

#include "platform/coalesced_call.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/connection_health_summary.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection_health.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// Ten chips in rows of four fill two rows and leave two chips in a third.
constexpr int kMaxProblemChips = 10;
constexpr int kProblemChipsPerRow = 4;

// Rebuilds the whole log body from the current events. The body must already have a QVBoxLayout,
// because the cast below is used without a null check.
void fillConnectionLog(QWidget* body, target::ConnectionHealth& health)
{
    auto* column = qobject_cast<QVBoxLayout*>(body->layout());
    // takeAt only detaches the item from the layout; the widget remains a child of the body and
    // would stay visible, so both are deleted.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<target::ConnectionEvent> events = health.events();
    if (events.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No connection events yet"), body);
        none->setObjectName(QStringLiteral("connectionLogEmpty"));
        none->setAlignment(Qt::AlignCenter);
        // The stretch lets the label take the full body height, which centres the text vertically
        // too.
        column->addWidget(none, 1);
        return;
    }
    const QList<ProblemLane> problems = problemLanes(health);
    if (!problems.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("PROBLEM LANES"), body);
        heading->setStyleSheet(QStringLiteral("color: #8B949E; font-weight: bold;"));
        column->addWidget(heading);
        auto* chips = new QWidget(body);
        chips->setObjectName(QStringLiteral("connectionLogProblemLanes"));
        auto* grid = new QGridLayout(chips);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < std::min<int>(kMaxProblemChips, static_cast<int>(problems.size())); ++i) {
            auto* chip = new QLabel(problems[i].chipText(), chips);
            chip->setObjectName(QStringLiteral("problemLaneChip"));
            chip->setProperty("downNow", problems[i].downNow);
            chip->setStyleSheet(problems[i].downNow
                    ? QStringLiteral(
                        "color: white; background: #DA3633; border-radius: 10px; padding: 2px 8px;")
                    : QStringLiteral(
                        "color: #E6EDF3; background: #30363D; border-radius: 10px; padding: 2px 8px;"));
            // Integer division gives the row and the remainder the column: index 5 lands in row 1,
            // column 1.
            grid->addWidget(chip, i / kProblemChipsPerRow, i % kProblemChipsPerRow);
        }
        column->addWidget(chips);
        auto* divider = new QFrame(body);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
    }
    auto* logHeading = new QLabel(QStringLiteral("EVENT LOG"), body);
    logHeading->setStyleSheet(QStringLiteral("color: #8B949E; font-weight: bold;"));
    column->addWidget(logHeading);
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows widget follow the viewport's width instead of keeping its size hint.
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("connectionLogEvents"));
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Walks from the last entry to the first, so the entry at the end of the list is shown on top.
    // The index is signed because the loop ends when it drops below zero.
    for (qsizetype i = events.size() - 1; i >= 0; --i) {
        const target::ConnectionEvent& event = events[i];
        // Any event type other than disconnected is shown as RECONNECTED.
        const bool down = event.eventType == target::ConnectionEventType::disconnected;
        auto* row = new QWidget(rows);
        row->setObjectName(QStringLiteral("connectionLogRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* time = new QLabel(connectionEventTime(event.timestamp), row);
        time->setFont(fixed);
        line->addWidget(time);
        line->addWidget(new QLabel(QStringLiteral("Lane %1").arg(event.laneNumber), row));
        auto* icon = new QLabel(down ? QStringLiteral("⊘") : QStringLiteral("▂▄▆"), row);
        icon->setStyleSheet(down ? QStringLiteral("color: #F85149;") : QStringLiteral("color: #3FB950;"));
        line->addWidget(icon);
        line->addWidget(
            new QLabel(down ? QStringLiteral("DISCONNECTED") : QStringLiteral("RECONNECTED"), row));
        auto* detail = new QLabel(connectionEventDetail(event), row);
        detail->setObjectName(QStringLiteral("connectionLogDetail"));
        detail->setStyleSheet(QStringLiteral("color: #8B949E;"));
        line->addWidget(detail, 1);
        rowColumn->addWidget(row);
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    rowColumn->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
}

} // namespace

// The strip keeps referring to the lane manager, which must therefore outlive it. An empty clock
// is replaced by the system time; passing one makes the uptime text predictable.
ConnectionHealthStrip::ConnectionHealthStrip(
    LaneManager& lanes, target::ConnectionHealth& health, Clock now, QWidget* parent)
    : QWidget(parent)
    , m_lanes(lanes)
    , m_health(&health)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); }))
{
    setObjectName(QStringLiteral("connectionHealthStrip"));
    // A QWidget subclass does not paint a style sheet background without this attribute, and the
    // tone's background colour would be missing.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    m_icon = new QLabel(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("connectionHealthText"));
    m_uptime = new QLabel(this);
    m_uptime->setObjectName(QStringLiteral("connectionHealthUptime"));
    m_uptime->setStyleSheet(QStringLiteral("color: #8B949E;"));
    m_dropsSign = new QLabel(this);
    m_dropsSign->setObjectName(QStringLiteral("connectionHealthDropsSign"));
    m_dropsSign->setFixedSize(14, 14);
    m_drops = new QLabel(this);
    m_drops->setObjectName(QStringLiteral("connectionHealthDrops"));
    row->addWidget(m_icon);
    row->addWidget(m_status);
    row->addStretch(1);
    row->addWidget(m_uptime);
    row->addWidget(m_dropsSign);
    row->addWidget(m_drops);
    connect(&health, &target::ConnectionHealth::changed, this, &ConnectionHealthStrip::refresh);
    // Must exist before the lane signal is connected, since the handler below calls request() on
    // it without a check.
    m_laneRefresh = new CoalescedCall(std::chrono::milliseconds(250), [this] { refresh(); }, this);
    connect(&lanes, &LaneManager::changed, this, [this] {
        // A lane added, removed, connected or disconnected changes one of these two counts and is
        // shown immediately. Other lane changes can wait for the delayed call.
        if (m_lanes.laneCount() != m_shownLanes || m_lanes.connectedLaneCount().value() != m_shownConnected) {
            refresh();
        } else {
            m_laneRefresh->request();
        }
    });
    // Fills the labels before any signal arrives; it needs all of the child widgets created above.
    refresh();
}

QString ConnectionHealthStrip::statusText() const
{
    return m_status->text();
}

// Brings each label, the cursor and the visibility in line with the current lanes and health. It
// can be called at any time, and repeated calls with unchanged state skip the costly styling.
void ConnectionHealthStrip::refresh()
{
    // Runs a waiting delayed call now, so the same update does not follow a second time. That call
    // enters refresh() again, which depends on runNow() no longer reporting itself as pending by
    // then.
    if (m_laneRefresh != nullptr && m_laneRefresh->isPending()) {
        m_laneRefresh->runNow();
        return;
    }
    if (!m_health) {
        return;
    }
    // Remembered for the lane handler, which compares the next change with what is shown here.
    m_shownLanes = m_lanes.laneCount();
    m_shownConnected = m_lanes.connectedLaneCount().value();
    const HealthStripState state = healthStripState(m_lanes, *m_health);
    // With no lanes the strip hides altogether.
    setVisible(state.laneCount > 0);
    // One flag governs the drop count, its sign, the hand cursor and whether a click opens the
    // log.
    m_tappable = state.tappable();
    m_status->setText(state.text);
    // These green values stay for a tone that is neither down nor weak.
    QString background = QStringLiteral("#161B22");
    QString colour = QStringLiteral("#3FB950");
    QString icon = QStringLiteral("▂▄▆");
    if (state.tone == HealthStripTone::down) {
        background = QStringLiteral("rgba(248, 81, 73, 40)");
        colour = QStringLiteral("#F85149");
        icon = QStringLiteral("⊘");
    } else if (state.tone == HealthStripTone::weak) {
        background = QStringLiteral("rgba(210, 153, 34, 40)");
        colour = QStringLiteral("#D29922");
        icon = QStringLiteral("↘");
    }
    m_icon->setText(icon);
    // A style sheet is parsed and the widgets polished when it is set: only a new tone sets them.
    if (m_styledTone != static_cast<int>(state.tone)) {
        m_styledTone = static_cast<int>(state.tone);
        setStyleSheet(QStringLiteral("#connectionHealthStrip { background: %1; }").arg(background));
        m_icon->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        m_status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colour));
    }
    m_status->setProperty("tone", static_cast<int>(state.tone));
    m_uptime->setText(uptimeText(m_health->startedAt(), m_now()));
    m_dropsSign->setVisible(m_tappable);
    m_drops->setVisible(m_tappable);
    m_drops->setText(QStringLiteral("%1 ›").arg(state.drops));
    // The colour depends on whether any lane is down, not on how many. Going from three down lanes
    // to one keeps the value at 1 and skips the styling, while the count text above is still
    // updated.
    if (const int down = state.downLanes.isEmpty() ? 0 : 1; m_styledDrops != down) {
        m_styledDrops = down;
        // The broken link is the kit's painted sign in the count's own colour: the range machine's
        // fonts draw the chain character in colour or as an empty box.
        const QColor ink = down == 0 ? QColor(0xD2, 0x99, 0x22) : QColor(0xF8, 0x51, 0x49);
        m_drops->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
        m_dropsSign->setProperty("kitSign", static_cast<int>(shell::KitIcon::linkOff));
        // The size matches the 14 by 14 label set up in the constructor.
        m_dropsSign->setPixmap(shell::kitIcon(shell::KitIcon::linkOff, ink, 14).pixmap(14, 14));
    }
    setCursor(m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ConnectionHealthStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release inside the strip, so moving the pointer away before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && m_tappable && rect().contains(event->position().toPoint())) {
        openConnectionLog();
    }
    QWidget::mouseReleaseEvent(event);
}

void ConnectionHealthStrip::openConnectionLog()
{
    // The dialog's callbacks capture this guarded pointer rather than the strip, and each tests it
    // before use because the health object may be destroyed while the log is open.
    QPointer<target::ConnectionHealth> health = m_health;
    shell::openAppDialog(
        this,
        [health](shell::ModalOverlay* overlay) -> QWidget* {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("connectionLogDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(20, 20, 20, 12);
            auto* titleRow = new QHBoxLayout;
            titleRow->addWidget(new QLabel(QStringLiteral("⌕"), content));
            auto* title = new QLabel(QStringLiteral("Connection Log"), content);
            title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            titleRow->addWidget(title);
            titleRow->addStretch(1);
            auto* clear = new QPushButton(QStringLiteral("Clear"), content);
            clear->setObjectName(QStringLiteral("connectionLogClear"));
            clear->setFlat(true);
            titleRow->addWidget(clear);
            column->addLayout(titleRow);
            auto* body = new QWidget(content);
            body->setObjectName(QStringLiteral("connectionLogBody"));
            // A fixed size keeps the dialog steady when events come or go; longer logs scroll
            // inside it.
            body->setFixedSize(500, 400);
            // The layout installs itself on the body and has to be there before the first redraw,
            // which looks it up.
            new QVBoxLayout(body);
            column->addWidget(body);
            auto* close = new QPushButton(QStringLiteral("CLOSE"), content);
            close->setObjectName(QStringLiteral("connectionLogClose"));
            close->setFlat(true);
            column->addWidget(close, 0, Qt::AlignRight);
            const auto redraw = [health, body, clear] {
                if (!health) {
                    return;
                }
                // Clear is offered only while there are events to remove.
                clear->setVisible(!health->events().isEmpty());
                fillConnectionLog(body, *health);
            };
            redraw();
            if (health) {
                // With the body as context, Qt drops the connection when the dialog's content is
                // deleted, so redraw does not run on a deleted body.
                QObject::connect(health, &target::ConnectionHealth::changed, body, redraw);
            }
            QObject::connect(close, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
            QObject::connect(clear, &QPushButton::clicked, overlay, [overlay, health] {
                if (health) {
                    health->clearAll();
                }
                // Closes even if the health object has gone, and passes true where the CLOSE
                // button passes false.
                overlay->close(true);
            });
            return content;
        },
        true);
}

} // namespace tarvex::range

#include "moc_connection_health_strip.cpp"
