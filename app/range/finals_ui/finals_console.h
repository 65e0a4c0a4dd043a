#pragma once

#include "range/finals_ui/lane_targets_panel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarvex::finals
{
class FinalsSessionService;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

class CommandLineBanner;
class FinalsClockTile;
class FinalsCommandBar;
class FinalsStandingsList;
class LaneTargetsPanel;

// The range officer's working area of a running final: clock, range command, standings, the
// finalists' targets and the command bar. Built once; refresh() refills it from the session.
class FinalsConsole : public QWidget
{
    Q_OBJECT

public:
    FinalsConsole(std::shared_ptr<finals::FinalsSessionService> session, LaneTargetsServices targets, bool autoZoom,
        std::function<QList<int>()> connectedLanes, QWidget* parent = nullptr);

    void refresh();
    void setAutoZoom(bool on);

    FinalsClockTile* clockTile() const { return m_clock; }
    CommandLineBanner* banner() const { return m_banner; }
    FinalsStandingsList* standings() const { return m_standings; }
    LaneTargetsPanel* laneTargets() const { return m_targets; }
    FinalsCommandBar* commandBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitClockTile();

    std::shared_ptr<finals::FinalsSessionService> m_session;
    FinalsClockTile* m_clock;
    CommandLineBanner* m_banner;
    FinalsStandingsList* m_standings;
    LaneTargetsPanel* m_targets;
    FinalsCommandBar* m_bar;
};

} // namespace tarvex::range::finals_ui
