/*
 * Turns a seat's match shots or the final standings into a PDF, reports the result in a snack bar
 * and shares the file. Both public functions differ in the data they gather and the texts they
 * pass; exportFinalsPdf runs the shared sequence of write, snack, share. It takes the writing step
 * as a callback so that an exception from the PDF service ends in the same failure message for
 * both.
 */
#include "modes/range_simulation/ui/tx_finals_pdf_export.h"

#include "range/controller/lane_manager.h"
#include "modes/range_simulation/documents/academy_finals_pdf_service.h"
#include "shell/system_actions.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarvex::simulation
{

namespace
{

const QColor kFinalsExportSaved { 0x2E, 0x7D, 0x32 };
const QColor kFinalsExportFailed { 0xC6, 0x28, 0x28 };

// Without a messenger for this screen the text is dropped silently.
void showFinalsExportSnack(QWidget* screen, const QString& text, const QColor& colour, int ms)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen)) {
        messenger->showSnackBar(text, colour, ms);
    }
}

// Writes the file, then says where it went and shares it under the subject; a failure while the
// screen is shown is said with the failure prefix.
void exportFinalsPdf(QWidget* screen, const std::function<QString()>& write, const QString& savedPrefix,
    const QString& failedPrefix, const QString& subject, const std::shared_ptr<shell::SystemActions>& actions)
{
    // Becomes null if the screen is destroyed while write() runs; the raw pointer would dangle.
    // Sharing is then skipped as well as the snack.
    QPointer<QWidget> shown(screen);
    try {
        const QString path = write();
        if (!shown) {
            return;
        }
        showFinalsExportSnack(shown, savedPrefix + path, kFinalsExportSaved, 3000);
        shell::orDesktopSystemActions(actions)->share(path, subject);
    } catch (const std::exception& error) {
        if (shown) {
            showFinalsExportSnack(shown, failedPrefix + QString::fromUtf8(error.what()), kFinalsExportFailed, 5000);
        }
    }
}

} // namespace

void shareAcademyFinalsScoresheet(QWidget* screen, const range::LaneManager* lanes, const AcademyCatalogEvent& event,
    const TxFinalsSeat& seat, int finalPlace, std::shared_ptr<shell::SystemActions> actions)
{
    if (lanes == nullptr) {
        return;
    }
    // One read of the lane: slots, total, diagram and count all come from this list.
    QList<training::Shot> shots;
    // A lane the manager doesn't know leaves the list empty, and the scoresheet is still
    // generated.
    if (const std::optional<range::LaneState> state = lanes->getLane(seat.lane)) {
        for (const training::Shot& shot : state->matchShots) {
            shots.append(shot);
        }
    }
    // The lambda may capture locals by reference because exportFinalsPdf calls it before returning
    // and doesn't keep it.
    exportFinalsPdf(
        screen,
        [&] { return simulation::AcademyFinalsPdfService().generateAcademyFinalsScoresheet(event, finalPlace, seat, shots); },
        QStringLiteral("Scoresheet saved: "), QStringLiteral("Scoresheet PDF failed: "),
        QStringLiteral("TX Finals — ") + seat.name, actions);
}

void shareAcademyFinalsStandings(QWidget* screen, const AcademyCatalogEvent& event,
    const QList<TxFinalsStanding>& standings, std::shared_ptr<shell::SystemActions> actions)
{
    exportFinalsPdf(
        screen,
        [&] {
            using simulation::AcademyFinalsPdfService;
            // The caller may pass the standings in any order; inFinalOrder arranges them before
            // they are written.
            return AcademyFinalsPdfService().generateAcademyFinalsStandings(
                event, AcademyFinalsPdfService::inFinalOrder(standings));
        },
        QStringLiteral("PDF saved: "), QStringLiteral("PDF generation failed: "),
        QStringLiteral("TX Finals — ") + event.id, actions);
}

} // namespace tarvex::simulation
