#pragma once

#include "lane_display/academy_session_context.h"
#include "modes/mode_timers.h"

#include <QHash>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::shell
{
class Navigator;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::historical
{
struct LaneHistoricalStarts;
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::modes
{

// A lane Academy mode's chooser: opens its page on the navigator and completes when it closed, true
// when the mode was played.
using AcademyModePage = std::function<QCoro::Task<bool>(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context)>;

// The lane display's launcher of the eight Academy keys. Each mode adds its key's page; a key
// without one opens the shell's not-available page with the mode's label.
class AcademyModeLauncher
{
public:
    // Adds the key's page, replacing an earlier one.
    void registerPage(const QString& key, AcademyModePage page);
    bool hasPage(const QString& key) const { return m_pages.contains(key); }

    QCoro::Task<bool> launch(
        shell::Navigator& navigator, lane_display::AcademySessionContext context, QString key) const;

private:
    QHash<QString, AcademyModePage> m_pages;
};

// Adds the pages of the modes built so far, one line per key; each page takes its services from the
// locator when it opens, a historical chooser runs the start the lane starts hold when a choice is
// made, a chooser's track record opens the page the history hooks hold then, and the challenge runs
// it starts take their clocks from the source.
void registerAcademyModePages(AcademyModeLauncher& launcher, shell::ServiceLocator& locator,
    const historical::LaneHistoricalStarts& starts, const historical::ModeHistoryHooks& history,
    ModeTimerSource& timers = loopTimerSource());

// Puts a launcher with every registered page into the lane's mode views, which own it.
void installAcademyModeLauncher(shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews,
    const historical::LaneHistoricalStarts& starts, const historical::ModeHistoryHooks& history,
    ModeTimerSource& timers = loopTimerSource());

} // namespace tarvex::modes
