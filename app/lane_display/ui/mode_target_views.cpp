/*
 * Shows either the plain target face or the current mode's own view in the same rectangle. Each
 * setInputs first calls follow, which matches the held view to the service's adapter, and then
 * feeds and shows one of the two while the other stays hidden. A leaving mode takes its view down
 * at once through a signal, without waiting for the next inputs.
 */
#include "lane_display/ui/mode_target_views.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"

namespace tarvex::lane_display
{

ModeTargetMount::ModeTargetMount(QWidget* host, LaneTargetView* face)
    : QObject(host)
    , m_host(host)
    , m_face(face)
{
}

ModeTargetMount::~ModeTargetMount()
{
    drop();
}

void ModeTargetMount::drop()
{
    delete m_held.data();
    // Releases the update function too, so nothing it captured outlives the widget.
    m_view = {};
}

void ModeTargetMount::follow(DisplayStateService* service, const LaneModeViews* views)
{
    if (service != m_followed) {
        // Drops the link to the former service; on the first call the connection is empty and this
        // does nothing.
        QObject::disconnect(m_leaving);
        m_followed = service;
        if (service != nullptr) {
            // The mode's view goes while the mode still exists: it must not be drawn after it.
            m_leaving = connect(service, &DisplayStateService::modeLeaving, this, [this] {
                drop();
                m_adapter = nullptr;
                m_life.reset();
                m_face->show();
            });
        }
    }
    LaneModeAdapter* adapter = service != nullptr ? service->modeAdapter() : nullptr;
    // A disposed mode is treated like no mode, which brings the face back.
    if (adapter != nullptr && adapter->isDisposed()) {
        adapter = nullptr;
    }
    const bool same = adapter == m_adapter && (adapter == nullptr || !m_life.expired());
    if (same && (m_held || adapter == nullptr)) {
        return;
    }
    if (!same) {
        drop();
        m_adapter = adapter;
        m_life = adapter != nullptr ? adapter->lifetime() : std::weak_ptr<const void>();
    }
    if (adapter == nullptr) {
        return;
    }
    const ModeTargetViewFactory factory
        = views != nullptr ? views->targetView(adapter->soloModeKey()) : ModeTargetViewFactory();
    if (!factory) {
        return;
    }
    m_view = factory(*service, *adapter, m_host);
    m_held = m_view.widget;
    // A view needs both its widget and its update function; otherwise it is dropped and the face
    // stays in use.
    if (!m_held || !m_view.update) {
        drop();
        return;
    }
    // The rectangle may have been set before this view existed, so the stored one is applied.
    m_held->setGeometry(m_rect);
}

void ModeTargetMount::setInputs(const BodyInputs& inputs, target::ZoomableTargetView::Inputs face)
{
    follow(inputs.service, inputs.modeViews);
    if (m_held) {
        m_view.update({ inputs.state, std::move(face) });
        m_held->show();
        m_face->hide();
        return;
    }
    m_face->setInputs(std::move(face));
    m_face->show();
}

void ModeTargetMount::setGeometry(const QRect& rect)
{
    m_rect = rect;
    m_face->setGeometry(rect);
    if (m_held) {
        m_held->setGeometry(rect);
    }
}

} // namespace tarvex::lane_display

#include "moc_mode_target_views.cpp"
