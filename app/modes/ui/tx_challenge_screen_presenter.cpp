#include "modes/ui/tx_challenge_screen_presenter.h"

#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/ui/challenge_certificate_page.h"
#include "modes/ui/tx_spread_result_dialog.h"
#include "modes/ui/tx_trainer_result_dialog.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"

#include <QPointer>

#include <functional>

namespace tarvex::modes
{

namespace
{

// Closing resets the run, then the shooting screen closes back to the page that opened it.
void openTxResultDialog(
    solo::HomeScreenController& screen, ChallengeResultDialog* dialog, std::function<void()> reset)
{
    QPointer<QWidget> held(qobject_cast<QWidget*>(screen.parent()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [held, reset] {
        reset();
        if (held) {
            if (shell::Navigator* navigator = shell::Navigator::of(held);
                navigator && navigator->top() == held) {
                navigator->pop();
            }
        }
    });
    dialog->open();
}

} // namespace

void installTxChallengeScreenPresenter()
{
    TxChallengeScreenPresenter presenter;
    presenter.showSpread = [](solo::HomeScreenController& screen, const SoloTxSpreadOutcome& outcome) {
        QWidget* shooting = qobject_cast<QWidget*>(screen.parent());
        if (shooting == nullptr) {
            return;
        }
        openTxResultDialog(screen, new TxSpreadResultDialog(outcome, shooting), [] {
            if (TXSpreadService* service = desktopTxSpreadService()) {
                service->resetSession();
            }
        });
    };
    presenter.showTrainer = [](solo::HomeScreenController& screen, const SoloTxTrainerOutcome& outcome) {
        QWidget* shooting = qobject_cast<QWidget*>(screen.parent());
        if (shooting == nullptr) {
            return;
        }
        openTxResultDialog(screen, new TxTrainerResultDialog(outcome, shooting), [] {
            if (TXTrainerService* service = desktopTxTrainerService()) {
                service->clearTrainerSession();
            }
        });
    };
    presenter.openCertificate
        = [](solo::HomeScreenController& screen, const TXTrainerCertificate&, const QString& moduleKey) {
              openChallengeCertificatePage(screen, moduleKey);
          };
    setTxChallengeScreenPresenter(std::move(presenter));
}

} // namespace tarvex::modes
