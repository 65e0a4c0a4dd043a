/*
 * Collects the services the profile widgets work through and supplies the small building blocks
 * their cards and dialogs share. A service without a registration leaves its member empty, so
 * users test it first, as changePinFlow does with the helper. The layout helpers append to a
 * layout the caller passes in and hand back the one widget the caller may still want to change or
 * connect. Running work is shown by ProfileBusy for as long as its object lives, and results by a
 * snack bar.
 */
#include "players/ui/profile_services.h"

#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::players
{

ProfileServices ProfileServices::registered(shell::ServiceLocator& locator)
{
    ProfileServices services;
    services.helper = shell::registeredOrNull<storage::DatabaseHelper>(locator);
    services.players = shell::registeredOrNull<PlayerRepository>(locator);
    if (std::shared_ptr<training::SessionRepository> sessions
        = shell::registeredOrNull<training::SessionRepository>(locator)) {
        // The function holds its own reference to the repository, which keeps it alive as long as
        // a copy of these services exists. Without a repository the function stays empty and must
        // be tested before it is called.
        services.sessionsForPlayer
            = [sessions](QString playerId) { return sessions->getSessionsForPlayer(std::move(playerId)); };
    }
    services.actions = shell::registeredSystemActions(locator);
    services.reports = ui::registeredMatchReportPages(locator);
    return services;
}

QLabel* addProfileInfoRow(QVBoxLayout* column, const QString& label, const QString& value,
    const QString& valueName, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    // The stretch takes up the spare width and so pushes the value to the right edge.
    row->addStretch();
    auto* shown = new QLabel(value, parent);
    shown->setObjectName(valueName);
    shown->setStyleSheet(QStringLiteral("font-weight: 700;"));
    row->addWidget(shown);
    column->addLayout(row);
    return shown;
}

// Fills the row but doesn't place it: the caller adds it to its own column and can append more
// widgets behind the title.
QLabel* addProfileCardHeading(QHBoxLayout* row, shell::KitIcon sign, const QString& title,
    const QString& name, const QString& signName, QWidget* parent)
{
    row->setSpacing(8);
    auto* shownSign = new QLabel(parent);
    shownSign->setObjectName(signName);
    const int side = kProfileHeadingSignSize;
    shownSign->setPixmap(shell::kitIcon(sign, shell::appLightScheme().onSurface, side).pixmap(side, side));
    auto* heading = new QLabel(title, parent);
    heading->setObjectName(name);
    heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    row->addWidget(shownSign);
    // The stretch factor goes to the title alone, so the sign keeps its own width beside it.
    row->addWidget(heading, 1);
    return heading;
}

QPushButton* addProfileDialogButtons(QVBoxLayout* column, shell::ModalOverlay* overlay,
    const QString& cancelName, const QString& actionName, const QString& actionText, QWidget* parent)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    cancel->setObjectName(cancelName);
    cancel->setFlat(true);
    auto* action = new QPushButton(actionText, parent);
    action->setObjectName(actionName);
    buttons->addWidget(cancel);
    buttons->addWidget(action);
    column->addLayout(buttons);
    // Guarded, because the click handler is tied to the parent widget and not to the overlay's
    // lifetime.
    QPointer<shell::ModalOverlay> where(overlay);
    QObject::connect(cancel, &QPushButton::clicked, parent, [where] {
        if (where) {
            where->dismiss();
        }
    });
    return action;
}

// A null widget is accepted and shows nothing, so a QPointer whose target has been destroyed can
// be passed without a test.
void showProfileNotice(QWidget* widget, const QString& text)
{
    if (widget != nullptr) {
        shell::SnackBarMessenger::of(widget)->showSnackBar(text, QColor(0x32, 0x32, 0x32), 4000);
    }
}

// Without a context no overlay is made, and the destructor then has nothing to close. That is the
// case when a dialog went away just before its work began.
ProfileBusy::ProfileBusy(QWidget* context)
{
    if (context == nullptr) {
        return;
    }
    m_overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    m_overlay->setObjectName(QStringLiteral("profileBusy"));
    m_overlay->setBarrierDismissible(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* progress = new QProgressBar(content);
    // An empty range of 0 to 0 switches a QProgressBar to its busy animation, as the length of the
    // work is unknown.
    progress->setRange(0, 0);
    column->addWidget(progress);
    column->addWidget(new QLabel(QStringLiteral("Please wait\u2026"), content), 0, Qt::AlignHCenter);
    m_overlay->setContent(content);
    m_overlay->open();
}

// The overlay can be destroyed before this object, which clears the pointer. Otherwise it is
// closed here on every way out of the scope, an exception included, with an empty value.
ProfileBusy::~ProfileBusy()
{
    if (m_overlay) {
        m_overlay->close(QVariant());
    }
}

} // namespace tarvex::players
