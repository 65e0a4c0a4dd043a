/*
 * Collects a name and a PIN for a new coach and creates him through the coach service.
 * askCoachProfile() is the bare dialog and returns the raw texts; askAndCreateCoach() builds on
 * it, trims and checks them, and reports bad input or a coach that was not made in a snack bar.
 * The service is fetched after the checks, so a cancelled dialog never asks for it. Exceptions
 * from the service are left to the caller.
 */
#include "accounts/clubs/ui/coach_profile_dialog.h"

#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_title.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QCoro::Task<std::optional<std::pair<QString, QString>>> askCoachProfile(QWidget* context, CoachProfileDialog dialog)
{
    shell::ModalBuilder builder = [dialog](shell::ModalOverlay* overlay) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(dialog.objectName);
        content->setMinimumWidth(360);
        auto* layout = new QVBoxLayout(content);
        auto* title = new QLabel(dialog.title, content);
        styleClubTitle(title);
        layout->addWidget(title);
        layout->addWidget(new QLabel(dialog.nameLabel, content));
        auto* name = new QLineEdit(content);
        name->setObjectName(dialog.objectName + QStringLiteral("Name"));
        layout->addWidget(name);
        layout->addWidget(new QLabel(dialog.pinLabel, content));
        auto* pin = new QLineEdit(content);
        pin->setObjectName(dialog.objectName + QStringLiteral("Pin"));
        // Limits the length alone. The input hints below steer an on-screen keyboard but do not
        // stop letters from a physical one, so the content has to be checked after the dialog.
        pin->setMaxLength(4);
        pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
        if (dialog.maskPin) {
            pin->setEchoMode(QLineEdit::Password);
        }
        layout->addWidget(pin);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(dialog.objectName + QStringLiteral("Cancel"));
        cancel->setFlat(true);
        auto* create = new QPushButton(QStringLiteral("CREATE"), content);
        create->setObjectName(dialog.objectName + QStringLiteral("Create"));
        buttons->addWidget(cancel);
        buttons->addWidget(create);
        layout->addLayout(buttons);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(create, &QPushButton::clicked, overlay,
            [overlay, name, pin] { overlay->close(QStringList { name->text(), pin->text() }); });
        name->setFocus();
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    const QStringList texts = answer->toStringList();
    // Guards the two at() calls below, which need both entries to be there.
    if (texts.size() != 2) {
        co_return std::nullopt;
    }
    co_return std::make_pair(texts.at(0), texts.at(1));
}

QCoro::Task<bool> askAndCreateCoach(QWidget* context, CoachProfileDialog dialog, NewCoach coach)
{
    QPointer<QWidget> shown(context);
    // Taken while the context surely exists; after the dialog it may be gone, and the messenger
    // could no longer be found through it.
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(context);
    const auto typed = co_await askCoachProfile(context, std::move(dialog));
    if (!shown || !typed) {
        co_return false;
    }
    const QString name = typed->first.trimmed();
    const QString pin = typed->second.trimmed();
    // The check runs on the trimmed PIN: "12 " fits the field but becomes "12" and is refused. The
    // dialog is closed by then, so the user has to open it again.
    if (name.isEmpty() || !isValidClubPin(pin)) {
        showClubSnack(messenger, coach.invalidText);
        co_return false;
    }
    // The service pointer returned here lives until the whole awaited expression ends, so it
    // covers the wait.
    const std::optional<Membership> made
        = co_await coach.coaches()->createCoach(coach.clubId, coach.actorUid, name, pin, coach.auditDetail);
    if (!made) {
        showClubSnack(messenger, coach.failedText);
    }
    co_return made.has_value();
}

} // namespace tarvex::clubs
