#include "lane_display/ui/practice_entry_points.h"

#include "lane_display/lane_practice.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

void pushNotAvailable(QWidget* context, const QString& title)
{
    if (shell::Navigator* navigator = shell::Navigator::of(context)) {
        navigator->push(new shell::NotAvailablePage(title));
    }
}

} // namespace

QWidget* buildStandalonePanel(DisplayStateService&, const LaneDisplayEnvironmentPtr&, QWidget* parent)
{
    auto* panel = new QLabel(QStringLiteral("Practice setup is not available yet."), parent);
    panel->setObjectName(QStringLiteral("standalonePanelNotAvailable"));
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

void openPracticeSnapshots(QWidget* context, const LaneDisplayEnvironmentPtr&)
{
    pushNotAvailable(context, QStringLiteral("Practice Snapshots"));
}

void openPracticeProfilePicker(
    QWidget* context, const LaneDisplayEnvironmentPtr&, std::function<void(const PracticeShooter&)>)
{
    pushNotAvailable(context, QStringLiteral("Practice"));
}

} // namespace tarvex::lane_display
