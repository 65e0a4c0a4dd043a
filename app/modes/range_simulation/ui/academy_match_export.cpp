/*
 * Collects the players and shots of a lineup, has the match document generated from them and
 * reports the outcome on the screen that asked. The user's choice is first mapped to a document
 * scope and the lanes' shots are copied into player records; sharing then works on those records
 * and no longer reads the lanes. Success leads to a message and the share sheet, an exception to a
 * failure message.
 */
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

// Copies shot by shot into the list type that the document's player record takes.
QList<training::Shot> copiedShots(const range::ShotList& shots)
{
    QList<training::Shot> copy;
    for (const training::Shot& shot : shots) {
        copy.append(shot);
    }
    return copy;
}

} // namespace

simulation::AcademyMatchPdfScope academyPdfScopeFor(AcademyMatchCompleteAction action)
{
    switch (action) {
    case AcademyMatchCompleteAction::leaderboardOnly:
        return simulation::AcademyMatchPdfScope::leaderboardOnly;
    case AcademyMatchCompleteAction::perPlayerOnly:
        return simulation::AcademyMatchPdfScope::perPlayerOnly;
    case AcademyMatchCompleteAction::both:
    case AcademyMatchCompleteAction::later:
        // Not only `both` but also `later` leaves the switch here and gets the full scope, so a
        // caller that wants no document for `later` must check for it beforehand.
        break;
    }
    return simulation::AcademyMatchPdfScope::both;
}

QList<simulation::AcademyMatchPdfPlayer> academyPdfPlayersFromLanes(
    const SimulationLineup& lineup, const range::LaneManager& lanes)
{
    QList<simulation::AcademyMatchPdfPlayer> players;
    // Players keep the order of the lineup. A known lane without shots still gives a player, with
    // empty lists.
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        const std::optional<range::LaneState> state = lanes.getLane(assignment.lane);
        if (!state) {
            continue;
        }
        players.append(simulation::AcademyMatchPdfPlayer { .player = *assignment.player,
            .lane = assignment.lane,
            .matchShots = copiedShots(state->matchShots),
            .sightingShots = copiedShots(state->sightingShots) });
    }
    return players;
}

void shareAcademyMatchPdf(QWidget* screen, const SimulationLineup& lineup,
    const QList<simulation::AcademyMatchPdfPlayer>& players, qint64 elapsedMs, bool inProgress,
    simulation::AcademyMatchPdfScope scope, std::shared_ptr<shell::SystemActions> actions)
{
    // Follows the screen's lifetime, so both the success and the failure path can tell whether it
    // still exists before using it.
    QPointer<QWidget> shown(screen);
    try {
        const QString path
            = simulation::AcademyMatchPdfService().generateAcademyMatchPdf(elapsedMs, inProgress, lineup, players, scope);
        // The document has been written by now; without the screen it is neither announced nor
        // shared.
        if (!shown) {
            return;
        }
        // A screen without a messenger only loses the message; the document is still shared.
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
