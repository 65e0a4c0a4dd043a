/*
 * Puts a mode's panel and a spacer widget into the bar's box layout and takes both out together
 * when the mode changes. The constructor and the service's signals all call refresh, which
 * rebuilds only when the adapter differs from the last one or has no panel yet.
 */
#include "lane_display/ui/mode_status_panel_mount.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"

#include <QBoxLayout>

namespace tarvex::lane_display
{

namespace
{

constexpr int kStatusPanelGap = 12;

} // namespace

ModeStatusPanelMount::ModeStatusPanelMount(
    QWidget* bar, QWidget* before, DisplayStateService& service, const LaneModeViews* views)
    : QObject(bar)
    , m_bar(bar)
    , m_before(before)
    , m_service(service)
    , m_views(views)
{
    connect(&m_service, &DisplayStateService::changed, this, &ModeStatusPanelMount::refresh);
    connect(&m_service, &DisplayStateService::stateChanged, this, &ModeStatusPanelMount::refresh);
    connect(&m_service, &DisplayStateService::modeLeaving, this, &ModeStatusPanelMount::refresh);
    refresh();
}

ModeStatusPanelMount::~ModeStatusPanelMount()
{
    drop();
}

void ModeStatusPanelMount::drop()
{
    // Both pointers turn null when their widget is destroyed elsewhere, so deleting them again is
    // harmless.
    delete m_panel.data();
    delete m_gap.data();
}

void ModeStatusPanelMount::refresh()
{
    LaneModeAdapter* adapter = m_service.modeAdapter();
    const bool same = adapter == m_adapter && (adapter == nullptr || !m_life.expired());
    if (same && (m_panel || adapter == nullptr)) {
        return;
    }
    if (!same) {
        drop();
        m_adapter = adapter;
        m_life = adapter != nullptr ? adapter->lifetime() : std::weak_ptr<const void>();
    }
    if (adapter == nullptr || adapter->isDisposed()) {
        return;
    }
    const ModeStatusPanelFactory factory
        = m_views != nullptr ? m_views->statusPanel(adapter->soloModeKey()) : ModeStatusPanelFactory();
    // Without a box layout there is no place to insert, so the factory is not even called.
    auto* row = qobject_cast<QBoxLayout*>(m_bar->layout());
    if (!factory || row == nullptr) {
        return;
    }
    m_panel = factory(m_service, *adapter, m_bar);
    if (!m_panel) {
        return;
    }
    m_gap = new QWidget(m_bar);
    m_gap->setFixedWidth(kStatusPanelGap);
    // Gives -1 when the control is gone or not in this row; the panel then goes to the end.
    const int at = m_before ? row->indexOf(m_before.data()) : -1;
    row->insertWidget(at < 0 ? row->count() : at, m_panel);
    // With the control at index 2, the panel takes 2 and pushes it to 3; the gap then takes 3 and
    // the control ends at 4.
    row->insertWidget(row->indexOf(m_panel.data()) + 1, m_gap);
}

} // namespace tarvex::lane_display

#include "moc_mode_status_panel_mount.cpp"
