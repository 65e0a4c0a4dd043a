/*
 * Draws the panel from three lists held in memory and runs the buttons' actions as coroutines. The
 * constructor draws the loading text and starts load(), which fills the lists and calls rebuild().
 * An action waits for its service call and then goes through refresh(), which tells the owner
 * through m_onChanged and loads again, so rows change after a reload and are not edited in place.
 * The panel may be destroyed during a wait, which is why the coroutines keep a QPointer to it and
 * test that before they touch a member again.
 */
#include "accounts/clubs/ui/club_admin_panel.h"

#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_text_dialog.h"
#include "accounts/clubs/ui/code_label.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

constexpr int kActionSignSize = 18;

QLabel* adminSectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    shell::setOwnFont(label, font);
    return label;
}

// The font goes on before the text is measured, because the cut at 300 pixels depends on the
// label's font metrics. A longer text ends in an ellipsis and can be read whole in the tooltip.
QLabel* adminRowText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(13);
    shell::setOwnFont(label, font);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 300));
    label->setToolTip(text);
    return label;
}

} // namespace

ClubAdminPanel::ClubAdminPanel(
    QString clubId, ClubSectionServices services, std::function<void()> onChanged, QWidget* parent)
    : ClubCardPanel(
        shell::KitIcon::shield, QStringLiteral("Manage club"), QStringLiteral("clubAdminPanel"), parent)
    , m_clubId(std::move(clubId))
    , m_services(std::move(services))
    , m_onChanged(std::move(onChanged))
{
    // m_loading starts out true, so this first drawing shows the loading text. The task that
    // load() returns is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    rebuild();
    load();
}

void ClubAdminPanel::rebuild()
{
    QVBoxLayout* layout = freshBody();
    QWidget* body = this->body();
    if (m_loading) {
        layout->addWidget(new QLabel(QStringLiteral("Loading…"), body));
        return;
    }
    layout->addWidget(adminSectionTitle(QStringLiteral("Join requests"), body));
    if (m_requests.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("No pending requests"), body));
    }
    // as_const keeps the range loop from detaching, and so copying, a list that is shared.
    for (const JoinRequest& request : std::as_const(m_requests)) {
        auto* row = new QHBoxLayout;
        row->addWidget(adminRowText(request.profileId, body), 1);
        auto* approveButton = new QPushButton(QStringLiteral("Approve"), body);
        approveButton->setObjectName(QStringLiteral("adminApprove_") + request.id);
        approveButton->setFlat(true);
        auto* declineButton = new QPushButton(QStringLiteral("Decline"), body);
        declineButton->setObjectName(QStringLiteral("adminDecline_") + request.id);
        declineButton->setFlat(true);
        // The id is captured as a copy: `request` refers into m_requests, which the next load()
        // replaces while the button may still exist.
        connect(approveButton, &QPushButton::clicked, this, [this, id = request.id] { approve(id); });
        connect(declineButton, &QPushButton::clicked, this, [this, id = request.id] { decline(id); });
        row->addWidget(approveButton);
        row->addWidget(declineButton);
        layout->addLayout(row);
    }
    layout->addSpacing(8);
    layout->addWidget(adminSectionTitle(QStringLiteral("Invite codes"), body));
    if (m_invites.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("No outstanding invites"), body));
    }
    for (const ClubInvite& invite : std::as_const(m_invites)) {
        auto* row = new QHBoxLayout;
        // The whole token, which is what the join dialog takes: a code cut short by an ellipsis could
        // not be read off and typed. It breaks onto further lines where the panel is narrower.
        auto* code = new CodeLabel(QStringLiteral("Code: ") + invite.shownCode(), body);
        QFont font(QStringLiteral("monospace"));
        // The style hint lets Qt choose another fixed-width font where no family called
        // "monospace" is installed.
        font.setStyleHint(QFont::Monospace);
        font.setPointSize(13);
        shell::setOwnFont(code, font);
        code->setToolTip(code->text());
        code->setObjectName(QStringLiteral("adminInviteCode"));
        row->addWidget(code, 1);
        auto* revokeButton = new QPushButton(QStringLiteral("Revoke"), body);
        revokeButton->setObjectName(QStringLiteral("adminRevoke_") + invite.id);
        revokeButton->setFlat(true);
        connect(revokeButton, &QPushButton::clicked, this, [this, id = invite.id] { revoke(id); });
        row->addWidget(revokeButton);
        layout->addLayout(row);
    }
    // Unlike the two lists above, this section has no text for the empty case: with no unclaimed
    // profiles neither the title nor its spacing appears.
    if (!m_managed.isEmpty()) {
        layout->addSpacing(8);
        QLabel* managed = adminSectionTitle(
            QStringLiteral("Managed shooters (") + QString::number(m_managed.size()) + QStringLiteral(")"),
            body);
        managed->setObjectName(QStringLiteral("adminManagedCount"));
        layout->addWidget(managed);
    }
    layout->addSpacing(8);
    // The two actions go on in a further line where a narrow window ends, instead of squeezing
    // their texts or widening the card past the screen.
    auto* actionRow = new QWidget(body);
    actionRow->setObjectName(QStringLiteral("adminActions"));
    actionRow->setStyleSheet(QStringLiteral("QWidget#adminActions { background: transparent; }"));
    auto* actions = new shell::FlowRowLayout(actionRow, 8);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setRowsFromStart(true);
    // The buttons' signs are painted in the button ink: emoji kept their own colours.
    const QColor ink(0x0D, 0x11, 0x17);
    auto* invite = new QPushButton(QStringLiteral("Create invite code"), actionRow);
    invite->setObjectName(QStringLiteral("adminCreateInvite"));
    invite->setIcon(shell::kitIcon(shell::KitIcon::key, ink, kActionSignSize));
    auto* managedButton = new QPushButton(QStringLiteral("Add managed shooter"), actionRow);
    managedButton->setObjectName(QStringLiteral("adminAddManaged"));
    managedButton->setIcon(shell::kitIcon(shell::KitIcon::personAdd, ink, kActionSignSize));
    connect(invite, &QPushButton::clicked, this, [this] { createInviteCode(); });
    connect(managedButton, &QPushButton::clicked, this, [this] { addManagedShooter(); });
    actions->addWidget(invite);
    actions->addWidget(managedButton);
    layout->addWidget(actionRow);
}

// Reads the three lists one after another into locals and moves them into the members together at
// the end. If the second or third query throws, the members still hold the previous set, never a
// mix of new and old lists.
QCoro::Task<> ClubAdminPanel::load()
{
    QPointer<ClubAdminPanel> self(this);
    const QString clubId = m_clubId;
    try {
        auto repository = m_services.repository();
        QList<JoinRequest> requests = co_await repository->pendingJoinRequestsOfClub(clubId);
        QList<ClubInvite> invites = co_await repository->pendingInvitesOfClub(clubId);
        QList<ProfileClaim> managed = co_await repository->unclaimedClaimsOfClub(clubId);
        // Assigning to the members of a destroyed panel would write into freed memory, so this
        // test has to come before the moves.
        if (!self) {
            co_return;
        }
        m_requests = std::move(requests);
        m_invites = std::move(invites);
        m_managed = std::move(managed);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] admin panel load failed: ") + errorText(e));
    }
    // Needed besides the test inside the try block, because the path through the catch also
    // arrives here, possibly after the panel has gone.
    if (!self) {
        co_return;
    }
    // Reached after a failed load too, so the loading text goes away and the panel is drawn from
    // the lists it has. Nothing sets the flag back to true, so a later reload leaves the old rows
    // in place until the new ones are there.
    m_loading = false;
    rebuild();
}

// The owner is told first and may rebuild its own widgets in that callback, this panel among them.
// The pointer is therefore tested between the callback and load().
QCoro::Task<> ClubAdminPanel::refresh()
{
    QPointer<ClubAdminPanel> self(this);
    if (m_onChanged) {
        m_onChanged();
    }
    if (self) {
        co_await load();
    }
}

// A failed call is logged and ends here without a refresh, so the request stays listed and can be
// answered again. decline() and revoke() follow the same pattern.
QCoro::Task<> ClubAdminPanel::approve(QString requestId)
{
    QPointer<ClubAdminPanel> self(this);
    try {
        co_await m_services.invites()->approveJoinRequest(requestId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] approving the request failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await refresh();
    }
}

QCoro::Task<> ClubAdminPanel::decline(QString requestId)
{
    QPointer<ClubAdminPanel> self(this);
    try {
        co_await m_services.invites()->declineJoinRequest(requestId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] declining the request failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await refresh();
    }
}

QCoro::Task<> ClubAdminPanel::revoke(QString inviteId)
{
    QPointer<ClubAdminPanel> self(this);
    try {
        co_await m_services.invites()->revokeInvite(inviteId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] revoking the invite failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await refresh();
    }
}

QCoro::Task<> ClubAdminPanel::createInviteCode()
{
    QPointer<ClubAdminPanel> self(this);
    // Looked up before the first wait, while the panel is sure to exist, and kept as a QPointer
    // because the messenger may also go during the waits.
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    ClubInvite invite;
    try {
        invite = co_await m_services.invites()->createClubInvite(m_clubId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] invite creation failed: ") + errorText(e));
        co_return;
    }
    if (!self) {
        co_return;
    }
    co_await refresh();
    // Tested a second time because refresh() calls the owner and waits for a load, and the panel
    // may go in either. The code is announced after the reload, when the new invite can already
    // stand in the list.
    if (self) {
        showClubSnack(messenger, QStringLiteral("Invite code: ") + invite.shownCode());
    }
}

QCoro::Task<> ClubAdminPanel::addManagedShooter()
{
    QPointer<ClubAdminPanel> self(this);
    const std::optional<QString> name = co_await askClubText(this,
        { QStringLiteral("Add managed shooter"), {}, QStringLiteral("Shooter name"), QStringLiteral("Add"),
            QStringLiteral("addManagedDialog") });
    // No name and an empty name both end the action before a service is called. The test of `self`
    // comes first, since m_clubId is read below.
    if (!self || !name || name->isEmpty()) {
        co_return;
    }
    try {
        co_await m_services.managedProfiles()->createManagedProfile(m_clubId, *name);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] managed shooter creation failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await refresh();
    }
}

} // namespace tarvex::clubs

#include "moc_club_admin_panel.cpp"
