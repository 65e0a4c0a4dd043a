/*
 * Fills the callbacks through which a desktop run opens its outcome views. Three of them build a
 * dialog content and pass it to openResultDialog(), the fourth opens the certificate page; the
 * tracker card goes among the engines as a factory. The callbacks run after installation has
 * returned, so what they capture by reference must still exist then.
 */
#include "modes/ui/catch_me_screen_presenter.h"

#include "modes/academy/ui/academy_mode_pages.h"
#include "modes/challenges/catch_me/catch_me_desktop.h"
#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/ui/catch_me_result_dialog.h"
#include "modes/ui/catch_me_tracker_card.h"
#include "modes/ui/challenge_certificate_page.h"
#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/solo_dialog.h"

#include <QPointer>
#include <QTimer>

namespace tarvex::modes
{

namespace
{

// Relies on the controller being a child of its shooting screen; gives null when the parent is
// absent or no widget, and then no result dialog opens.
QWidget* shootingScreenOf(solo::HomeScreenController& screen)
{
    return qobject_cast<QWidget*>(screen.parent());
}

// Leaving closes the dialog and then the shooting screen, back to the page that opened it.
void openResultDialog(solo::HomeScreenController& screen, const CatchMeResultDialog::Content& content)
{
    QWidget* shooting = shootingScreenOf(screen);
    if (shooting == nullptr) {
        return;
    }
    // The screen may be destroyed while the dialog is open, so the leave callback holds guarded
    // pointers that turn null.
    QPointer<QWidget> held(shooting);
    solo::openSoloDialog(
        shooting,
        [content, held](shell::ModalOverlay* overlay) {
            QPointer<shell::ModalOverlay> dialog(overlay);
            return new CatchMeResultDialog(content, [dialog, held] {
                if (dialog) {
                    dialog->close(QVariant());
                }
                if (held) {
                    // Pops only if the shooting screen is still the top page; otherwise some other
                    // page would be taken away.
                    if (shell::Navigator* navigator = shell::Navigator::of(held); navigator && navigator->top() == held) {
                        navigator->pop();
                    }
                }
            });
        },
        QStringLiteral("catchMeResultOverlay"), false);
}

void openCertificatePage(solo::HomeScreenController& screen, const TXTrainerCertificate& certificate,
    std::shared_ptr<shell::SystemActions> actions, const players::PlayerPages& pages,
    std::shared_ptr<const players::ui::MatchReportPages> reports)
{
    openChallengeCertificatePage(
        screen, certificate, QStringLiteral("catchMe"), std::move(actions), &pages, std::move(reports));
}

} // namespace

// Replaces any earlier catchMe presenter and tracker card factory. The certificate callback keeps
// references to locator and pages, so both must outlive the presenters; engines and presenters are
// just written to here.
void installCatchMeScreenPresenter(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    ChallengeDesktopPresenters& presenters, const players::PlayerPages& pages)
{
    CatchMeScreenPresenter presenter;
    presenter.showFail = [](solo::HomeScreenController& screen, int streakBefore, const CatchMeSession& run) {
        openResultDialog(screen, CatchMeResultDialog::failContent(streakBefore, run));
    };
    presenter.showSuccess = [](solo::HomeScreenController& screen, CatchMeStage stage, const CatchMeProgress& after,
                                const CatchMeSession& run, bool cleared, training::EventType event) {
        openResultDialog(screen, CatchMeResultDialog::successContent(stage, after, run, cleared, event));
    };
    // The session is left unnamed since this content shows no score.
    presenter.showNotRecorded = [](solo::HomeScreenController& screen, int streakBefore, const CatchMeSession&) {
        openResultDialog(screen, CatchMeResultDialog::notRecordedContent(streakBefore));
    };
    // The certificate's share sheet and report pages are the registry's when the certificate opens.
    presenter.openCertificate
        = [&locator, &pages](solo::HomeScreenController& screen, const TXTrainerCertificate& certificate) {
              openCertificatePage(screen, certificate, shell::registeredSystemActions(locator), pages,
                  players::ui::registeredMatchReportPages(locator));
          };
    presenters.catchMe = std::move(presenter);
    // Makes a new card on every call, for the screen and parent given then.
    engines.catchMeTrackerCard = [](solo::HomeScreenController& screen, QWidget* parent) -> QWidget* {
        return new CatchMeTrackerCard(screen, parent);
    };
}

} // namespace tarvex::modes
