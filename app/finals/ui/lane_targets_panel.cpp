/*
 * Shares ownership of the finals session for as long as the panel lives and stores the auto-zoom
 * switch that autoZoom() reads back.
 */
#include "finals/ui/lane_targets_panel.h"

#include "finals/finals_session_service.h"

namespace tarvex::finals
{

LaneTargetsPanel::LaneTargetsPanel(std::shared_ptr<FinalsSessionService> session, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
{
    setObjectName(QStringLiteral("finalsLaneTargetsPanel"));
}

LaneTargetsPanel::~LaneTargetsPanel() = default;

void LaneTargetsPanel::setAutoZoom(bool on)
{
    m_autoZoom = on;
}

} // namespace tarvex::finals
