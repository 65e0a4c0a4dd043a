/*
 * Decides whether a destructive club action may go ahead by asking the user for a fresh proof.
 * confirmAdminAction shows a bottom sheet whose buttons close it with a short result string, and
 * that string selects the PIN pad or a repeated sign-in through reauthenticateSameAccount.
 * Dismissal, an unexpected result and a failed sign-in all come back as false, so a caller needs
 * to act only on true.
 */
#include "accounts/clubs/ui/admin_gate.h"

#include "accounts/auth_service.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/ui/pin_pad_dialog.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

// Results the sheet's buttons close the overlay with. confirmAdminAction compares the returned
// text with the same constants, so a new option needs both its button and its branch there.
const QString kGatePin = QStringLiteral("pin");
const QString kGateReauth = QStringLiteral("reauth");

QPushButton* gateOption(
    const QString& title, const QString& subtitle, const QString& name, QWidget* parent)
{
    auto* option = new QPushButton(title + QLatin1Char('\n') + subtitle, parent);
    option->setObjectName(name);
    option->setProperty("listTile", true);
    option->setFlat(true);
    option->setMinimumHeight(56);
    option->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 16px;"));
    return option;
}

// A missing service counts as nobody signed in, which leaves the PIN as the sheet's one option.
std::optional<accounts::AppUser> currentUser(const std::shared_ptr<accounts::AuthService>& auth)
{
    return auth ? auth->state().user : std::nullopt;
}

} // namespace

// Remembers who is signed in, runs the sign-in and then compares the ids. An exception ends as a
// plain refusal.
QCoro::Task<bool> reauthenticateSameAccount(std::shared_ptr<accounts::AuthService> auth)
{
    try {
        if (!auth || !auth->state().user) {
            co_return false;
        }
        // Copied before the sign-in, because the state read afterwards describes whoever signed in
        // last.
        const QString uid = auth->state().user->uid;
        if (co_await auth->signInWithGoogle() != accounts::AuthOutcome::ok) {
            co_return false;
        }
        // Success of the sign-in alone is not enough: if the user started as A and picked account
        // B, the ids differ and the action is refused.
        co_return auth->state().user && auth->state().user->uid == uid;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] re-authentication failed: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> confirmAdminAction(QWidget* context, QString actionText, ClubPinVerifier& verifier,
    QString clubId, std::shared_ptr<accounts::AuthService> auth)
{
    QPointer<QWidget> shownContext(context);
    const std::optional<accounts::AppUser> user = currentUser(auth);
    // An anonymous user has no account to verify against, so the second button is left out.
    const bool offerReauth = user && !user->isAnonymous;
    shell::ModalBuilder sheet = [actionText, offerReauth](shell::ModalOverlay* overlay) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("adminGate"));
        auto* layout = new QVBoxLayout(content);
        auto* header = new QLabel(QStringLiteral("Confirm: ") + actionText, content);
        header->setObjectName(QStringLiteral("adminGateTitle"));
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        layout->addWidget(header);
        QPushButton* pin = gateOption(QStringLiteral("Club admin PIN"), QStringLiteral("Works offline"),
            QStringLiteral("adminGatePin"), content);
        QObject::connect(pin, &QPushButton::clicked, overlay, [overlay] { overlay->close(kGatePin); });
        layout->addWidget(pin);
        if (offerReauth) {
            QPushButton* reauth = gateOption(QStringLiteral("Verify with club account"),
                QStringLiteral("Re-authenticate the signed-in account"), QStringLiteral("adminGateReauth"),
                content);
            QObject::connect(
                reauth, &QPushButton::clicked, overlay, [overlay] { overlay->close(kGateReauth); });
            layout->addWidget(reauth);
        }
        return content;
    };
    const std::optional<QVariant> choice = co_await shell::showThemedBottomSheet(context, std::move(sheet));
    if (!choice) {
        co_return false;
    }
    if (choice->toString() == kGateReauth) {
        co_return co_await reauthenticateSameAccount(std::move(auth));
    }
    // Only the PIN path needs the context again, as parent of the pad. It may have been deleted or
    // hidden while the sheet was open, and then the action is refused.
    if (choice->toString() != kGatePin || !shownContext || !shownContext->isVisible()) {
        co_return false;
    }
    // The pad's callbacks keep a plain pointer, so the caller must keep the verifier alive until
    // this task has finished.
    ClubPinVerifier* checker = &verifier;
    PinPadVerify verify = [checker, clubId](QString pin) -> QCoro::Task<PinVerifyResult> {
        co_return co_await checker->verifyClubPin(clubId, pin);
    };
    PinPadLockRemaining remaining = [checker, clubId] { return checker->lockRemainingMs(clubId); };
    co_return co_await showPinPad(shownContext, std::move(verify),
        QStringLiteral("Club admin PIN\n") + actionText, std::move(remaining));
}

} // namespace tarvex::clubs
