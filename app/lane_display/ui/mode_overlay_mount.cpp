#include "lane_display/ui/mode_overlay_mount.h"

#include "lane_display/display_state_service.h"

#include <QEvent>
#include <QHash>

namespace tarvex::lane_display
{

namespace
{

QHash<QString, ModeOverlayFactory>& modeOverlayFactories()
{
    static QHash<QString, ModeOverlayFactory> factories;
    return factories;
}

} // namespace

void setModeOverlayFactory(const QString& kind, ModeOverlayFactory factory)
{
    if (factory) {
        modeOverlayFactories().insert(kind, std::move(factory));
    } else {
        modeOverlayFactories().remove(kind);
    }
}

ModeOverlayMount::ModeOverlayMount(QWidget* screen, DisplayStateService& service)
    : QObject(screen)
    , m_screen(screen)
    , m_service(service)
{
    screen->installEventFilter(this);
    connect(&m_service, &DisplayStateService::changed, this, &ModeOverlayMount::refresh);
    connect(&m_service, &DisplayStateService::stateChanged, this, &ModeOverlayMount::refresh);
    connect(&m_service, &DisplayStateService::modeLeaving, this, &ModeOverlayMount::refresh);
    refresh();
}

ModeOverlayMount::~ModeOverlayMount()
{
    delete m_overlay.data();
}

void ModeOverlayMount::refresh()
{
    LaneModeAdapter* adapter = m_service.modeAdapter();
    const bool same = adapter == m_adapter && (adapter == nullptr || !m_life.expired());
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
    const ModeOverlayFactory factory = modeOverlayFactories().value(adapter->soloModeKey());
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
