/*
 * Swaps a child widget over the screen as the service's current mode changes. The constructor and
 * three service signals all lead into one refresh, which compares the adapter with the one it last
 * saw, deletes the old overlay and asks the factory of the mode's kind for a new one. An event
 * filter on the screen carries its size over to the overlay.
 */
#include "lane_display/ui/mode_overlay_mount.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"

#include <QEvent>

namespace tarvex::lane_display
{

ModeOverlayMount::ModeOverlayMount(QWidget* screen, DisplayStateService& service, const LaneModeViews* views)
    : QObject(screen)
    , m_screen(screen)
    , m_service(service)
    , m_views(views)
{
    screen->installEventFilter(this);
    connect(&m_service, &DisplayStateService::changed, this, &ModeOverlayMount::refresh);
    connect(&m_service, &DisplayStateService::stateChanged, this, &ModeOverlayMount::refresh);
    connect(&m_service, &DisplayStateService::modeLeaving, this, &ModeOverlayMount::refresh);
    // The signals report only later changes, so a mode already attached is picked up here.
    refresh();
}

ModeOverlayMount::~ModeOverlayMount()
{
    delete m_overlay.data();
}

void ModeOverlayMount::refresh()
{
    LaneModeAdapter* adapter = m_service.modeAdapter();
    // An equal address with an expired life counts as a change; null after null does not.
    const bool same = adapter == m_adapter && (adapter == nullptr || !m_life.expired());
    // A known mode still without an overlay falls through, so its factory is looked up again on
    // each signal.
    if (same && (m_overlay || adapter == nullptr)) {
        if (m_overlay) {
            m_overlay->raise();
        }
        return;
    }
    if (!same) {
        delete m_overlay.data();
        m_adapter = adapter;
        m_life = adapter != nullptr ? adapter->lifetime() : std::weak_ptr<const void>();
    }
    if (adapter == nullptr || adapter->isDisposed()) {
        return;
    }
    const ModeOverlayFactory factory
        = m_views != nullptr ? m_views->overlay(adapter->soloModeKey()) : ModeOverlayFactory();
    if (!factory) {
        return;
    }
    m_overlay = factory(m_service, *adapter, m_screen);
    if (m_overlay) {
        m_overlay->setGeometry(m_screen->rect());
        m_overlay->raise();
    }
}

bool ModeOverlayMount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Resize && m_overlay) {
        m_overlay->setGeometry(m_screen->rect());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvex::lane_display

#include "moc_mode_overlay_mount.cpp"
