/*
 * Opens the practice parts of the tablet for other screens: the setup panel, the list of snapshots
 * and the profile picker. The environment decides which sources and services they get, and pages
 * are pushed on the Navigator found from the calling widget. It is dereferenced without a check,
 * so callers must pass a set pointer.
 */
#include "lane_display/ui/practice_entry_points.h"

#include "lane_display/lane_practice.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "lane_display/ui/practice_snapshots_screen.h"
#include "lane_display/ui/standalone_panel.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

// An environment without a practiceProfiles function falls back to the tablet's own stored
// shooters.
PracticeProfileSources practiceSources(const LaneDisplayEnvironmentPtr& environment)
{
    return environment->practiceProfiles ? environment->practiceProfiles()
                                         : PracticeProfileSources::standalone();
}

QWidget* buildStandalonePanel(
    DisplayStateService& service, const LaneDisplayEnvironmentPtr& environment, QWidget* parent)
{
    // The panel takes the preferences by dereferencing the pointer, so without them a placeholder
    // page is returned. The caller gets a widget in both cases.
    if (environment->preferences == nullptr) {
        return new shell::NotAvailablePage(QStringLiteral("Practice setup"), parent);
    }
    return new StandalonePanel(service, *environment->preferences, practiceSources(environment), parent);
}

void openPracticeSnapshots(QWidget* context, const LaneDisplayEnvironmentPtr& environment)
{
    if (shell::Navigator* navigator = shell::Navigator::of(context)) {
        navigator->push(new PracticeSnapshotsScreen(environment->actions, environment->snapshotsFolder));
    }
}

namespace
{

// Both context and sources are taken by value, since the caller has returned long before the pick
// is made. The QPointer turns null if the calling widget is destroyed meanwhile.
QCoro::Task<> pickThenRun(QPointer<QWidget> context, PracticeProfileSources sources,
    std::function<void(const PracticeShooter&)> picked)
{
    shell::Navigator* navigator = context ? shell::Navigator::of(context) : nullptr;
    if (navigator == nullptr) {
        co_return;
    }
    const std::optional<PracticeShooter> shooter
        = co_await pickPracticeProfile(*navigator, std::move(sources));
    // A pick for a screen that has gone is dropped.
    if (!shooter || !context || !picked) {
        co_return;
    }
    picked(*shooter);
}

} // namespace

void openPracticeProfilePicker(QWidget* context, const LaneDisplayEnvironmentPtr& environment,
    std::function<void(const PracticeShooter&)> picked)
{
    PracticeProfileSources sources = environment->practiceProfiles ? environment->practiceProfiles()
                                                                   : PracticeProfileSources::standalone();
    // The task is not kept; the coroutine runs on by itself and reports only through picked.
    pickThenRun(QPointer<QWidget>(context), std::move(sources), std::move(picked));
}

} // namespace tarvex::lane_display
