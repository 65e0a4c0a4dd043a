/*
 * Lays out the full-screen operations page and switches its body between a waiting panel and the
 * dashboard. The constructor builds header, stacked body and overlay, then subscribes to the
 * client's feed; an update that arrives while the page is visible goes to the monitor and brings
 * it to the front. Hiding the page drops the held update and turns the body back to waiting.
 * setInputs can swap the client later: it hands the new one to the badge and the overlay and
 * renews the subscription when needed.
 */
#include "tv/ui/tv_operations_view.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/readable_text.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_operations_monitor.h"
#include "tv/ui/tv_ui_kit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::tv
{

TvOperationsView::TvOperationsView(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const TvViewFrame frame = tvViewFrame(
        this, QStringLiteral("tv_operations_view"), QStringLiteral("tv_ops_header"), m_inputs.back);
    QVBoxLayout* column = frame.column;
    QWidget* header = frame.header;
    QHBoxLayout* headerRow = frame.headerRow;
    const int pad = qRound(m.cardPadding());
    tvPadViewHeader(headerRow, pad);
    headerRow->addWidget(
        tvOpsSymbolWidget(TvOpsGlyph::heartMonitor, qRound(m.iconSize()), tv_colours::blue, header));
    headerRow->addSpacing(qRound(m.spacing() / 2));
    m_title = tvLabel(QStringLiteral("OPERATIONS MONITOR"), Qt::white,
        tvTextFont(m.titleFontSize(), QFont::Bold), QStringLiteral("tv_title"), header);
    headerRow->addWidget(m_title);
    headerRow->addStretch(1);
    m_badge = new TvLinkBadge(m_inputs.client, header);
    headerRow->addWidget(m_badge);
    column->addWidget(header);

    m_body = new QStackedWidget(this);
    m_waiting = new QWidget(m_body);
    auto* waitColumn = new QVBoxLayout(m_waiting);
    waitColumn->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(
        tvOpsSymbolWidget(TvOpsGlyph::heartMonitor, 64, tvFaded(tv_colours::blue, 0.5), m_waiting), 0,
        Qt::AlignHCenter);
    waitColumn->addSpacing(qRound(m.spacing()));
    // The theme's quiet grey read at 4.1 : 1 on the TV's face.
    m_waitingText = tvLabel(QStringLiteral("Waiting for operations data..."),
        shell::readableInkOn(QColor(0x6E, 0x76, 0x81), tv_colours::background), tvTextFont(m.bodyFontSize()),
        QStringLiteral("tv_ops_waiting"), m_waiting);
    m_waitingText->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(m_waitingText);
    // The first page added to a QStackedWidget becomes the current one, so this panel shows until
    // onUpdate switches to the monitor.
    m_body->addWidget(m_waiting);
    m_monitor = new TvOperationsMonitor(m_body);
    m_body->addWidget(m_monitor);
    column->addWidget(m_body, 1);

    // Left out of the column on purpose: a child created last is stacked above its siblings, so it
    // can cover header and body.
    m_overlay = new TvReconnectOverlay(m_inputs.client, {}, this);
    subscribe();
}

TvOperationsView::~TvOperationsView() = default;

void TvOperationsView::setInputs(Inputs inputs)
{
    // Compared before the move below overwrites the old client.
    const bool sameClient = inputs.client == m_inputs.client;
    m_inputs = std::move(inputs);
    m_badge->setClient(m_inputs.client);
    m_overlay->setClient(m_inputs.client);
    // A connection handle that never connected tests false, so a view built without a client gets
    // its feed here too.
    if (!sameClient || !m_feed) {
        subscribe();
    }
}

void TvOperationsView::subscribe()
{
    // Dropping the old feed first keeps one connection at a time, otherwise an update would be
    // handled twice. Without a client nothing is connected, and the next setInputs tries again.
    disconnect(m_feed);
    if (m_inputs.client) {
        m_feed = connect(m_inputs.client, &TvWsClient::onOpsUpdate, this, &TvOperationsView::onUpdate);
    }
}

void TvOperationsView::onUpdate(const Json& update)
{
    // Updates for a hidden page are dropped, not stored; storing one would undo the waiting state
    // that hideEvent has just set.
    if (!isVisible()) {
        return;
    }
    m_update = update;
    m_monitor->setUpdate(update);
    m_body->setCurrentWidget(m_monitor);
}

void TvOperationsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Back on screen it waits for the controller's next push, as a freshly opened monitor does.
    if (!event->spontaneous()) {
        // A hide that comes from the window system, such as minimising, does not get here and
        // keeps the dashboard as it was.
        m_update.reset();
        m_body->setCurrentWidget(m_waiting);
    }
}

bool TvOperationsView::waitingShown() const
{
    return m_body->currentWidget() == m_waiting;
}

QString TvOperationsView::waitingText() const
{
    return m_waitingText->text();
}

QString TvOperationsView::titleText() const
{
    return m_title->text();
}

} // namespace tarvex::tv

#include "moc_tv_operations_view.cpp"
