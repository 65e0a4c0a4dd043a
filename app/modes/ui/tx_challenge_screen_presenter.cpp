/*
 * Supplies the desktop solo screen with callbacks that present the end of a spread or trainer run,
 * a certificate callback and a factory for the trainer badge. An outcome becomes a dialog parented
 * to the shooting widget; when it finishes, the run is reset in its service first and the
 * navigator is popped second. The certificate callback and the badge factory query the locator at
 * call time, so services may be registered after installation. Both the locator and the player
 * pages are captured by reference and must outlive the stored callbacks.
 */
#include "modes/ui/tx_challenge_screen_presenter.h"

#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/ui/challenge_certificate_page.h"
#include "modes/ui/tx_challenger_progress_badge.h"
#include "modes/ui/tx_spread_desktop_dialog.h"
#include "modes/ui/tx_trainer_desktop_dialog.h"
#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "training/stored_names.h"

#include <QPointer>

#include <functional>

namespace tarvex::modes
{

namespace
{

// Closing resets the run, then the shooting screen closes back to the page that opened it, or, with
// toFirstPage, every page above the application's first one closes.
void openTxResultDialog(solo::HomeScreenController& screen, ChallengeResultDialog* dialog,
    std::function<void()> reset, bool toFirstPage = false)
{
    // Turns null if the shooting widget is destroyed while the dialog is open. The reset below
    // still runs in that case and only the navigation is skipped.
    QPointer<QWidget> held(qobject_cast<QWidget*>(screen.parent()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [held, reset, toFirstPage] {
        reset();
        if (held) {
            // Pops only while the shooting widget is still the top page, so closing the dialog
            // cannot remove some other page that now lies above it.
            if (shell::Navigator* navigator = shell::Navigator::of(held);
                navigator && navigator->top() == held) {
                navigator->pop();
                // The short circuit keeps a plain close at one pop. With toFirstPage the loop goes
                // on until pop() reports that nothing more was closed.
                while (toFirstPage && navigator->pop()) {
                }
            }
        }
    });
    dialog->open();
}

std::optional<TXTrainerStage> selectedTrainerStage(const solo::HomeScreenController& screen)
{
    return screen.state.txTrainerStageName
        ? training::tryFromValueName<TXTrainerStage>(*screen.state.txTrainerStageName)
        : std::nullopt;
}

} // namespace

void installTxChallengeScreenPresenter(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    ChallengeDesktopPresenters& presenters, const players::PlayerPages& pages)
{
    // The certificate's share sheet is the registry's when the certificate opens.
    TxChallengeScreenPresenter presenter;
    presenter.showSpread = [](solo::HomeScreenController& screen, const SoloTxSpreadOutcome& outcome,
                               TXSpreadService& service) {
        QWidget* shooting = qobject_cast<QWidget*>(screen.parent());
        if (shooting == nullptr) {
            return;
        }
        // The closure holds a bare pointer, so the service has to live until the dialog has
        // finished.
        openTxResultDialog(screen, new TxSpreadDesktopDialog(outcome, shooting),
            [held = &service] { held->resetSession(); });
    };
    presenter.showTrainer = [](solo::HomeScreenController& screen, const SoloTxTrainerOutcome& outcome,
                                TXTrainerService& service) {
        QWidget* shooting = qobject_cast<QWidget*>(screen.parent());
        if (shooting == nullptr) {
            return;
        }
        TxTrainerDesktopView view;
        view.decimalScoring = screen.state.decimalScoring;
        view.shotCount = screen.preset().shotCount;
        view.selectedStage = selectedTrainerStage(screen);
        // An expired timer is the one trainer outcome that closes back to the first page; the
        // others leave just the shooting screen.
        openTxResultDialog(
            screen, new TxTrainerDesktopDialog(outcome, view, shooting),
            [held = &service] { held->clearTrainerSession(); },
            outcome.kind == SoloTxTrainerOutcomeKind::timerExpired);
    };
    presenter.openCertificate = [&locator, &pages](solo::HomeScreenController& screen,
                                    const TXTrainerCertificate& certificate, const QString& moduleKey) {
        openChallengeCertificatePage(screen, certificate, moduleKey, shell::registeredSystemActions(locator),
            &pages, players::ui::registeredMatchReportPages(locator));
    };
    presenters.txChallenges = std::move(presenter);
    engines.txChallengerBadge = [&locator](solo::HomeScreenController&, QWidget* parent) -> QWidget* {
        const std::shared_ptr<TXTrainerService> service
            = shell::lookupIfRegistered<TXTrainerService>(locator);
        if (!service) {
            return nullptr;
        }
        auto* badge = new TxChallengerProgressBadge(parent);
        // The badge takes no share in ownership: the local shared pointer ends here, and Qt drops
        // the connection when either side is destroyed.
        badge->follow(*service);
        return badge;
    };
}

} // namespace tarvex::modes
