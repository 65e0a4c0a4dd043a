/*
 * Builds the club block of the account screen as a column of cards and keeps it in step with the
 * workspace model. A change in the model redraws the sharing list and adds, keeps or removes the
 * admin panel, depending on what the current context may do. The child widgets get a callback that
 * reloads the model, so an action in a card comes back as a change signal.
 */
#include "accounts/clubs/ui/account_club_section.h"

#include "accounts/clubs/capability.h"
#include "accounts/clubs/ui/club_admin_panel.h"
#include "accounts/clubs/ui/club_sharing_list.h"
#include "accounts/clubs/ui/workspace_switcher.h"
#include "accounts/clubs/workspace_model.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

// Puts a widget in a framed card, which becomes its parent and owner. The style names the frame by
// its object name, so the border does not spread to frames inside it, such as labels.
QFrame* clubCard(QWidget* inner, const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #1B1F27; border: 1px solid #2D3340; border-radius: 12px; }"
                       " QLabel { color: #E5E7EB; }")
            .arg(name));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    inner->setParent(frame);
    layout->addWidget(inner);
    return frame;
}

// The arguments are taken by value: the coroutine then keeps the model and strings alive even if
// the section is closed during the reload. Nobody awaits the result, so errors are logged here.
QCoro::Task<> reloadQuietly(std::shared_ptr<WorkspaceModel> model, QString profileId, QString uid)
{
    try {
        co_await model->reloadWorkspaces(profileId, uid);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] workspace reload failed: ") + errorText(e));
    }
}

} // namespace

AccountClubSection::AccountClubSection(std::shared_ptr<WorkspaceModel> model, ClubSectionServices services,
    ClubScreenServices screenServices, QString uid, QString profileId, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_services(std::move(services))
    , m_uid(std::move(uid))
    , m_profileId(std::move(profileId))
{
    setObjectName(QStringLiteral("accountClubSection"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(
        clubCard(new WorkspaceSwitcher(std::move(screenServices), m_model, m_uid, m_profileId),
            QStringLiteral("workspaceCard"), this));
    connect(m_model.get(), &WorkspaceModel::changed, this, &AccountClubSection::followCurrent);
    // Draws the state the model already holds, without waiting for the reload started next. The
    // switcher must be in the layout by now, because the sharing card goes in at index 1.
    followCurrent();
    refreshWorkspaces();
}

void AccountClubSection::refreshWorkspaces()
{
    reloadQuietly(m_model, m_profileId, m_uid);
}

void AccountClubSection::followCurrent()
{
    // The sharing list is drawn anew with the block; the admin panel only for another club.
    if (m_sharingCard != nullptr) {
        // Taken out at once but deleted later, since the call may have started in a callback of
        // this very card.
        m_sharingCard->hide();
        m_sharingCard->setParent(nullptr);
        m_sharingCard->deleteLater();
    }
    m_sharingCard = clubCard(new ClubSharingList(m_profileId, m_services, [this] { refreshWorkspaces(); }),
        QStringLiteral("sharingCard"), this);
    m_layout->insertWidget(1, m_sharingCard);
    const ActingContext& current = m_model->current();
    // Empty when the context may not manage its club, which below means no panel.
    const std::optional<QString> clubId
        = capabilitiesFor(current).contains(Capability::manageClub) ? current.clubId : std::nullopt;
    // Same club: the panel is left alone, so a reload does not reset what it shows.
    if (m_panel != nullptr && clubId && m_panel->clubId() == *clubId) {
        return;
    }
    if (m_panel != nullptr) {
        // The panel sits in a card made by clubCard, so removing the parent takes both. The
        // pointer is cleared at once because the panel itself dies later.
        QWidget* card = m_panel->parentWidget();
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
        m_panel = nullptr;
    }
    if (clubId) {
        m_panel = new ClubAdminPanel(*clubId, m_services, [this] { refreshWorkspaces(); });
        m_layout->addWidget(clubCard(m_panel, QStringLiteral("clubAdminCard"), this));
    }
}

} // namespace tarvex::clubs

#include "moc_account_club_section.cpp"
