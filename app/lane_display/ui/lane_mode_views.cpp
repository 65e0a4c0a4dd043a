/*
 * Keeps what a solo mode brings to the shooting screen in four tables keyed by the mode's kind,
 * with one shared rule for replacing or dropping an entry.
 */
#include "lane_display/ui/lane_mode_views.h"

namespace tarvex::lane_display
{

namespace
{

// Dropping the key instead of storing an empty callable keeps hasPresenter, which looks at the key
// alone, from answering true for nothing.
template <typename Entry> void putOrRemove(QHash<QString, Entry>& table, const QString& kind, Entry entry)
{
    if (entry) {
        table.insert(kind, std::move(entry));
    } else {
        table.remove(kind);
    }
}

} // namespace

void LaneModeViews::setOverlay(const QString& kind, ModeOverlayFactory factory)
{
    putOrRemove(m_overlays, kind, std::move(factory));
}

void LaneModeViews::setStatusPanel(const QString& kind, ModeStatusPanelFactory factory)
{
    putOrRemove(m_statusPanels, kind, std::move(factory));
}

void LaneModeViews::setTargetView(const QString& kind, ModeTargetViewFactory factory)
{
    putOrRemove(m_targetViews, kind, std::move(factory));
}

void LaneModeViews::setPresenter(const QString& kind, ModeKindPresenter presenter)
{
    putOrRemove(m_presenters, kind, std::move(presenter));
}

} // namespace tarvex::lane_display
