/*
 * Builds the working area of a running final once and afterwards only refills it. The constructor
 * creates the child widgets and hands the session to the targets panel and the command bar;
 * refresh() then reads the engine's state and derives what the clock, the banner and the standings
 * show from that one state. The class connects to no signal of the session, so its owner has to
 * call refresh() after a change.
 */
#include "range/finals_ui/finals_console.h"

#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_session_service.h"
#include "range/finals_ui/command_line_banner.h"
#include "range/finals_ui/finals_clock_tile.h"
#include "range/finals_ui/finals_command_bar.h"
#include "range/finals_ui/finals_standings_list.h"
#include "range/finals_ui/lane_targets_panel.h"
#include "shell/responsive_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

FinalsConsole::FinalsConsole(std::shared_ptr<finals::FinalsSessionService> session, LaneTargetsServices targets,
    bool autoZoom, std::function<QList<int>()> connectedLanes, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
{
    setObjectName(QStringLiteral("finalsConsole"));
    const int gap = int(shell::ResponsiveMetrics::of(this).cardPadding());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    auto* top = new QHBoxLayout;
    top->setSpacing(gap);
    m_clock = new FinalsClockTile(this);
    m_banner = new CommandLineBanner(this);
    top->addWidget(m_clock);
    top->addWidget(m_banner, 1);
    column->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(gap);
    m_standings = new FinalsStandingsList(this);
    // The member is passed because the session parameter was already moved from in the initialiser
    // list and is empty here.
    m_targets = new LaneTargetsPanel(m_session, std::move(targets), this);
    m_targets->setAutoZoom(autoZoom);
    middle->addWidget(m_standings, 3);
    middle->addWidget(m_targets, 2);
    column->addLayout(middle, 1);
    m_bar = new FinalsCommandBar(m_session, std::move(connectedLanes), this);
    column->addWidget(m_bar);
    // Both calls use the child widgets without null checks, so they stay below the last of the
    // creations above.
    fitClockTile();
    refresh();
}

void FinalsConsole::refresh()
{
    // Without a session or an engine the widgets keep what they last showed.
    if (!m_session || !m_session->engine()) {
        return;
    }
    const finals::FinalsEngineState& state = m_session->engine()->state();
    m_clock->setView(finalsClockView(state, m_session->countdownRemaining(), m_session->countdownLabel()));
    m_banner->setCommand(finals::finalsCommandLine(state), state.isPaused);
    m_standings->setRows(finalsStandingsRows(state, m_session->shootOffRows()));
    m_bar->setState(state);
}

void FinalsConsole::setAutoZoom(bool on)
{
    m_targets->setAutoZoom(on);
}

// The clock tile has a fixed width, which the layout does not adapt, so it is set anew on every
// resize.
void FinalsConsole::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitClockTile();
}

void FinalsConsole::fitClockTile()
{
    m_clock->setFixedWidth(int(shell::ResponsiveMetrics::of(this).scaleByWidth(0.22, 180, 420)));
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_console.cpp"
