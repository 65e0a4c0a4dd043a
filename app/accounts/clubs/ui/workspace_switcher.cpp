/*
 * Shows the workspaces of a shared model in a drop-down and runs the flows for creating a club,
 * joining one and claiming a profile. The model holds the truth: a pick asks it to select, and its
 * changed signal rebuilds the list. Joining and claiming differ in their texts and in the function
 * they hand to redeemCode, which asks for the code, redeems it, reloads the model and reports in a
 * snack bar. The flows are coroutines that can outlast the widget, so they copy what they need
 * before they wait on a service.
 */
#include "accounts/clubs/ui/workspace_switcher.h"

#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/profile_claim_service.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_text_dialog.h"
#include "accounts/clubs/ui/new_club_dialog.h"
#include "accounts/clubs/workspace_model.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/icon_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

constexpr int kSwitcherSignSize = 18;

// The code's redemptions: coroutines that hold their service getter in their own frame.
QCoro::Task<QString> joinByCode(
    std::function<std::shared_ptr<ClubInviteService>()> invites, QString code, QString profileId)
{
    // The local shared pointer keeps the service alive during the wait below, even if its other
    // owners let go of it.
    auto service = invites();
    // The result is not looked at, so a refusal has to arrive as an exception, which passes
    // through to the catch in redeemCode.
    co_await service->acceptInviteByToken(profileId, code);
    co_return QStringLiteral("Joined the club");
}

QCoro::Task<QString> claimByCode(std::function<std::shared_ptr<ProfileClaimService>()> claims, QString code,
    QString uid, QString profileId)
{
    auto service = claims();
    // The code comes first here but second in the invite call above. All the arguments are
    // strings, so the compiler would not notice a swap.
    const bool merged = co_await service->claimProfileByToken(code, uid, profileId);
    co_return merged ? QStringLiteral("Profile claimed and merged into your account")
                     : QStringLiteral("Profile claimed");
}

} // namespace

QString workspaceEntryText(const ActingContext& context)
{
    // Returns early, so the personal entry gets no owner mark whatever roles the context carries.
    if (context.individual) {
        return QStringLiteral("You (personal)");
    }
    QString text = context.clubName.value_or(QString());
    // A missing name and an empty one count alike: no name with the id "c7" gives "c7", and "c7 ·
    // owner" for an owner.
    if (text.isEmpty()) {
        text = context.clubId.value_or(QString());
    }
    if (text.isEmpty()) {
        text = QStringLiteral("Club");
    }
    if (context.roles.contains(MembershipRole::owner)) {
        text += QStringLiteral(" · owner");
    }
    return text;
}

WorkspaceSwitcher::WorkspaceSwitcher(ClubScreenServices services, std::shared_ptr<WorkspaceModel> model,
    QString uid, QString profileId, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_uid(std::move(uid))
    , m_profileId(std::move(profileId))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("workspaceSwitcher"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    // The heading's and the doors' signs are painted in the card's text colour: emoji kept their own.
    const QColor ink(0xE5, 0xE7, 0xEB);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* sign = new QLabel(this);
    sign->setObjectName(QStringLiteral("workspaceSign"));
    sign->setPixmap(shell::kitIcon(shell::KitIcon::groups, ink, kSwitcherSignSize).pixmap(kSwitcherSignSize, kSwitcherSignSize));
    sign->setFixedSize(kSwitcherSignSize, kSwitcherSignSize);
    heading->addWidget(sign);
    auto* title = new QLabel(QStringLiteral("Acting as"), this);
    title->setObjectName(QStringLiteral("workspaceHeading"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("workspaceChoice"));
    layout->addWidget(m_choice);
    // The three doors go on in a further line where a narrow window ends, instead of squeezing
    // their texts or widening the card past the screen.
    auto* doorRow = new QWidget(this);
    doorRow->setObjectName(QStringLiteral("workspaceDoors"));
    // The selector names this one widget, so the transparent background does not spread to the
    // buttons inside it.
    doorRow->setStyleSheet(QStringLiteral("QWidget#workspaceDoors { background: transparent; }"));
    auto* doors = new shell::FlowRowLayout(doorRow);
    doors->setContentsMargins(0, 0, 0, 0);
    doors->setRowsFromStart(true);
    // Builds one door button as a child of the row, which owns it, and returns it so that its
    // click can be connected below.
    const auto door = [doorRow, doors, ink](const QString& text, const QString& name, shell::KitIcon icon) {
        auto* button = new QPushButton(text, doorRow);
        button->setObjectName(name);
        button->setIcon(shell::kitIcon(icon, ink, kSwitcherSignSize));
        button->setFlat(true);
        doors->addWidget(button);
        return button;
    };
    QPushButton* create
        = door(QStringLiteral("Create a club"), QStringLiteral("workspaceCreateClub"), shell::KitIcon::plus);
    QPushButton* join
        = door(QStringLiteral("Join with a code"), QStringLiteral("workspaceJoin"), shell::KitIcon::key);
    QPushButton* claim = door(
        QStringLiteral("Claim a profile"), QStringLiteral("workspaceClaim"), shell::KitIcon::personCheck);
    layout->addWidget(doorRow);
    // The task returned by each flow is dropped and the coroutine runs on by itself, so the flows
    // guard against the widget's end and catch service errors themselves.
    connect(create, &QPushButton::clicked, this, [this] { createClub(); });
    connect(join, &QPushButton::clicked, this, [this] { joinWithCode(); });
    connect(claim, &QPushButton::clicked, this, [this] { claimProfile(); });
    // activated fires on the user's choice and not when rebuild sets the index, so a model change
    // does not come back as a selection.
    connect(m_choice, &QComboBox::activated, this, [this](int index) {
        const QList<ActingContext> contexts = m_model->availableContexts();
        // The items stand in the order of availableContexts, so the index fits both lists. The
        // check covers -1 and an index past the end.
        if (index >= 0 && index < contexts.size()) {
            m_model->selectContext(contexts.at(index));
        }
    });
    // The model is shared and can outlive this widget; with this as the receiver, Qt drops the
    // connection when the widget is destroyed.
    connect(m_model.get(), &WorkspaceModel::changed, this, &WorkspaceSwitcher::rebuild);
    // The first fill is made by hand, because changed reports later changes and not the state the
    // model already has.
    rebuild();
}

void WorkspaceSwitcher::rebuild()
{
    // Clearing and refilling move the current index several times; the blocker keeps those steps
    // from being signalled, and lifts at the end of the function.
    const QSignalBlocker quiet(m_choice);
    m_choice->clear();
    const QList<ActingContext> contexts = m_model->availableContexts();
    for (const ActingContext& context : contexts) {
        m_choice->addItem(workspaceEntryText(context));
    }
    // indexOf gives -1 for a current context that is not in the list, and the first entry is shown
    // then instead of a blank box.
    m_choice->setCurrentIndex(std::max<qsizetype>(0, contexts.indexOf(m_model->current())));
}

QStringList WorkspaceSwitcher::entryTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_choice->count(); ++i) {
        texts << m_choice->itemText(i);
    }
    return texts;
}

QString WorkspaceSwitcher::currentText() const
{
    return m_choice->currentText();
}

QCoro::Task<> WorkspaceSwitcher::createClub()
{
    QPointer<WorkspaceSwitcher> self(this);
    // Fetched before the first wait, since the lookup starts from this widget, which may be gone
    // later. The QPointer turns null if the messenger itself goes.
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    const std::optional<NewClub> club = co_await askNewClub(this);
    // The widget can be destroyed while the dialog is open, so self is tested before any member is
    // read again. A cancelled dialog ends without a message.
    if (!self || !club) {
        co_return;
    }
    const std::shared_ptr<WorkspaceModel> model = m_model;
    try {
        // createClubFromHub takes its arguments by value, so the two members are copied before it
        // first suspends. The local model pointer keeps the model alive until it is done.
        co_await model->createClubFromHub(club->name, club->pin, m_profileId, m_uid);
        showClubSnack(messenger, QStringLiteral("Club \"") + club->name + QStringLiteral("\" created"), 2000);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] club creation failed: ") + errorText(e));
        showClubSnack(messenger, QStringLiteral("Could not create the club"));
    }
}

// The parameters are taken by value because the callers pass temporaries, and the coroutine frame
// needs its own copies across the waits.
QCoro::Task<> WorkspaceSwitcher::redeemCode(ClubTextDialog dialog, Redeem redeem, QString refused)
{
    QPointer<WorkspaceSwitcher> self(this);
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    const std::optional<QString> code = co_await askClubText(this, std::move(dialog));
    // Cancelling and confirming an empty field both end here, without a call to the service.
    if (!self || !code || code->isEmpty()) {
        co_return;
    }
    const std::shared_ptr<WorkspaceModel> model = m_model;
    // Copied while the widget is known to exist; from the next wait on, the code touches no
    // member.
    const QString uid = m_uid;
    const QString profileId = m_profileId;
    try {
        const QString done = co_await redeem(*code, uid, profileId);
        // Reloading before the message means that the drop-down already lists a newly joined club
        // when the success text appears.
        co_await model->reloadWorkspaces(profileId, uid);
        showClubSnack(messenger, done);
    } catch (const std::exception&) {
        // The code is a bearer secret: neither the log nor the message repeats it.
        debugPrint(QStringLiteral("[Clubs] code refused: ") + refused);
        showClubSnack(messenger, refused);
    }
}

QCoro::Task<> WorkspaceSwitcher::joinWithCode()
{
    co_await redeemCode(
        { QStringLiteral("Join a club"), QStringLiteral("Invite code"), {}, QStringLiteral("Join"),
            QStringLiteral("joinClubDialog") },
        [invites = m_services.invites](QString code, QString, QString profileId) {
            // joinByCode takes its own copy of the getter, so its task does not depend on this
            // closure. The uid stays unnamed because an invite needs the profile id alone.
            return joinByCode(invites, std::move(code), std::move(profileId));
        },
        QStringLiteral("That invite code is not valid"));
}

QCoro::Task<> WorkspaceSwitcher::claimProfile()
{
    co_await redeemCode(
        { QStringLiteral("Claim your profile"), QStringLiteral("Claim code from your club"), {},
            QStringLiteral("Claim"), QStringLiteral("claimProfileDialog") },
        [claims = m_services.claims](QString code, QString uid, QString profileId) {
            return claimByCode(claims, std::move(code), std::move(uid), std::move(profileId));
        },
        QStringLiteral("That claim code is not valid"));
}

} // namespace tarvex::clubs

#include "moc_workspace_switcher.cpp"
