#include "modes/range_simulation/ui/academy_match_export.h"

#include "range/controller/lane_manager.h"
#include "shell/system_actions.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::simulation
{

namespace
{

const QColor kExportSaved { 0x2E, 0x7D, 0x32 };
const QColor kExportFailed { 0xC6, 0x28, 0x28 };

QList<training::Shot> copiedShots(const range::ShotList& shots)
{
    QList<training::Shot> copy;
    for (const training::Shot& shot : shots) {
        copy.append(shot);
    }
    return copy;
}

} // namespace

reports::academy::AcademyMatchPdfScope academyPdfScopeFor(AcademyMatchCompleteAction action)
{
    switch (action) {
    case AcademyMatchCompleteAction::leaderboardOnly:
        return reports::academy::AcademyMatchPdfScope::leaderboardOnly;
    case AcademyMatchCompleteAction::perPlayerOnly:
        return reports::academy::AcademyMatchPdfScope::perPlayerOnly;
    case AcademyMatchCompleteAction::both:
    case AcademyMatchCompleteAction::later:
        break;
    }
    return reports::academy::AcademyMatchPdfScope::both;
}

QList<reports::academy::AcademyMatchPdfPlayer> academyPdfPlayersFromLanes(
    const SimulationLineup& lineup, const range::LaneManager& lanes)
{
    QList<reports::academy::AcademyMatchPdfPlayer> players;
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        const std::optional<range::LaneState> state = lanes.getLane(assignment.lane);
        if (!state) {
            continue;
        }
        players.append(reports::academy::AcademyMatchPdfPlayer { .player = *assignment.player,
            .lane = assignment.lane,
            .matchShots = copiedShots(state->matchShots),
            .sightingShots = copiedShots(state->sightingShots) });
    }
    return players;
}

void shareAcademyMatchPdf(QWidget* screen, const SimulationLineup& lineup,
    const QList<reports::academy::AcademyMatchPdfPlayer>& players, qint64 elapsedMs, bool inProgress,
    reports::academy::AcademyMatchPdfScope scope, std::shared_ptr<shell::SystemActions> actions)
{
    QPointer<QWidget> shown(screen);
    try {
        const QString path
            = reports::academy::AcademyMatchPdfService().generateAcademyMatchPdf(elapsedMs, inProgress, lineup, players, scope);
        if (!shown) {
            return;
        }
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(shown)) {
            messenger->showSnackBar(QStringLiteral("PDF saved: ") + path, kExportSaved, 3000);
        }
        shell::orDesktopSystemActions(actions)->share(path, QStringLiteral("TX Academy match — ") + lineup.event.id);
    } catch (const std::exception& error) {
        if (!shown) {
            return;
        }
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(shown)) {
            messenger->showSnackBar(QStringLiteral("PDF generation failed: ") + QString::fromUtf8(error.what()),
                kExportFailed, 5000);
        }
    }
}

} // namespace tarvex::simulation
