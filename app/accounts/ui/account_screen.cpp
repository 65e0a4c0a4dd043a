/*
 * Builds the account page: the user's own texts, a card for the linked shooter, a card for the
 * devices, an optional club section and the account buttons. Two coroutines, loadLink and
 * loadDevices, fetch what the cards show, store it in members and call rebuild, which drops the
 * page body and makes a new one from those members and the current auth state. Auth and
 * unsynced-count signals lead to the same rebuild, so the widgets hold no state of their own. Each
 * coroutine keeps a QPointer to the screen and tests it after waiting, because the user may leave
 * the page meanwhile.
 */
#include "accounts/ui/account_screen.h"

#include "accounts/account_cloud_store.h"
#include "accounts/account_link_service.h"
#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_service.h"
#include "accounts/relative_time.h"
#include "accounts/ui/account_top_bar.h"
#include "accounts/ui/club_screen_slots.h"
#include "accounts/ui/shooter_link.h"
#include "lane_display/lane_display_prefs.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/session_repository.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::accounts
{

namespace
{

// The name serves both as object name and as the style's id selector, so the border and background
// stay on this frame and do not spread to frames inside it. The QLabel rule does reach the labels
// within, which is why a label of another colour sets its own style.
QFrame* card(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #1B1F27; border: 1px solid #2D3340; border-radius: 12px; }"
                       " QLabel { color: #E5E7EB; }")
            .arg(name));
    return frame;
}

// Hands the label back, so that one can be made, named and added to a layout in a single
// expression.
QLabel* named(QLabel* label, const QString& name)
{
    label->setObjectName(name);
    return label;
}

// A thin line between the page's groups, in the cards' border grey.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("accountDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame#accountDivider { background: #2D3340; border: none; }"));
    return line;
}

// The page's side margins, and the narrower ones below a phone's width.
constexpr int kSideMargin = 24;
constexpr int kPhoneSideMargin = 8;
// The width counts as a phone's only below this value: at 399 the margins are 8 and leave 383 for
// the cards, at 400 they are 24 and leave 352.
constexpr int kPhoneWidth = 400;

// The ink of the theme's orange buttons.
const QColor kButtonInk(0x0D, 0x11, 0x17);
constexpr int kActionSignSize = 18;
constexpr int kCardSignSize = 20;

// A card line's leading sign, painted in the cards' text grey.
QLabel* cardSign(shell::KitIcon sign, const QString& name, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    label->setPixmap(
        shell::kitIcon(sign, QColor(0xE5, 0xE7, 0xEB), kCardSignSize).pixmap(kCardSignSize, kCardSignSize));
    label->setFixedSize(kCardSignSize, kCardSignSize);
    return label;
}

// The time in milliseconds since the epoch, or 0 when the field is absent or no number. A
// fractional value is cut to its whole part, 1500.7 to 1500. The 0 is good for sorting but not for
// display, so deviceRow tests the field itself.
qint64 lastSeenOf(const Json& device)
{
    const auto it = device.find("lastSeenAt");
    if (it == device.end() || !it->is_number()) {
        return 0;
    }
    return it->is_number_integer() ? it->get<qint64>() : static_cast<qint64>(it->get<double>());
}

// Reads a field without throwing on an unexpected type: absent and null both give an empty string,
// a string comes as it is, and any other value comes as its JSON text, so the number 42 reads
// "42".
QString textOf(const Json& device, const char* key)
{
    const auto it = device.find(key);
    if (it == device.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

} // namespace

// The scroll area and m_content are made first, since rebuild puts its body into m_content. The
// signals are connected before the loads start, so a change that comes while they wait still
// redraws the page. Without the auth service just the top bar and an empty page remain.
AccountScreen::AccountScreen(AccountScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_auth(m_services.auth)
{
    setObjectName(QStringLiteral("accountScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = addAccountTopBar(this, layout, QStringLiteral("Account"), QStringLiteral("accountBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    m_content = new QVBoxLayout(holder);
    m_content->setContentsMargins(kSideMargin, 12, kSideMargin, 24);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);
    if (m_auth) {
        connect(m_auth.get(), &AuthService::changed, this, &AccountScreen::rebuild);
        connect(&m_auth->gateway(), &AuthGateway::sessionEnded, this, &AccountScreen::sessionEndedHere);
        // The sync factory may be unset or give null. m_sync is then null, and linkCard counts
        // nothing as waiting.
        m_sync = m_services.sync ? m_services.sync() : nullptr;
    }
    if (m_sync) {
        connect(m_sync.get(), &AccountSyncCoordinator::unsyncedChanged, this, &AccountScreen::rebuild);
    }
    rebuild();
    // QCoro starts a task at the call and lets it run on when the returned Task is dropped, so
    // neither load holds up the constructor. A load that has nothing to wait for, as when signed
    // out, finishes and rebuilds before the call returns.
    loadLink();
    loadDevices();
}

AccountScreen::~AccountScreen() = default;

void AccountScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A phone-wide window keeps the cards' room for their own texts and buttons: the wide page's
    // side margins left a card's row of actions wider than the room between them.
    const int side = width() < kPhoneWidth ? kPhoneSideMargin : kSideMargin;
    m_content->setContentsMargins(side, 12, side, 24);
}

// A screen that is not visible leaves the notice untaken, so that it can still be told elsewhere.
void AccountScreen::sessionEndedHere(const QString& message)
{
    if (!isVisible()) {
        return;
    }
    // Told here, where the user is: the notice is read and no later screen repeats it.
    m_auth->gateway().takeSessionNotice();
    // Set before the rebuild, as the signed-out page reads it there. It is shown only while nobody
    // is signed in.
    m_endedMessage = message;
    rebuild();
}

// Replaces the whole body instead of updating widgets in place, so a pointer to a widget of the
// page must not be kept across a call. It may run at any time on the GUI thread, also while a load
// is waiting, and shows whatever the members hold at that moment.
void AccountScreen::rebuild()
{
    if (m_body != nullptr) {
        // Out of the tree at once, so that nothing finds the old page until it is deleted.
        m_body->hide();
        m_body->setParent(nullptr);
        // Not deleted on the spot: a rebuild can come from within the click of a button in this
        // very body, as when linkAction reloads, and that button must outlive its own signal.
        m_body->deleteLater();
        m_body = nullptr;
    }
    if (!m_auth) {
        return;
    }
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // A copy, as user below refers into it and must stay valid until the page is built.
    const AuthState state = m_auth->state();
    const std::optional<AppUser>& user = state.user;
    auto* avatar = new QLabel(m_body);
    avatar->setPixmap(shell::shellIcon(shell::ShellIcon::person, Qt::white, 48).pixmap(48, 48));
    // The radius of 36 is half the side of 72, which makes the background a circle; the sign of 48
    // leaves 12 free on each side.
    avatar->setFixedSize(72, 72);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: #2D3340; border-radius: 36px;"));
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    // The account's own texts take the page's width, never their own: a long name wraps onto a
    // second line and then ends in an ellipsis, a long address ends in one, the whole text their
    // tooltip, so a phone-wide window is not pushed sideways.
    const auto accountLine = [this, layout](const QString& text, int lines, const QString& name) {
        auto* label = new shell::ElidedLinesLabel(text, lines, m_body);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        layout->addWidget(label);
        return label;
    };
    if (user && user->displayName) {
        auto* name = accountLine(*user->displayName, 2, QStringLiteral("accountDisplayName"));
        QFont font = name->font();
        font.setPointSize(20);
        font.setBold(true);
        shell::setOwnFont(name, font);
    }
    if (user && user->email) {
        accountLine(*user->email, 1, QStringLiteral("accountEmail"));
    }
    if (user && user->phoneNumber) {
        accountLine(*user->phoneNumber, 1, QStringLiteral("accountPhone"));
    }
    if (user && !user->providerIds.isEmpty()) {
        auto* chips = new QHBoxLayout;
        // Equal stretches before and after the chips keep the row in the middle.
        chips->addStretch();
        for (const QString& provider : user->providerIds) {
            auto* chip = new QLabel(provider, m_body);
            chip->setObjectName(QStringLiteral("accountProviderChip"));
            chip->setStyleSheet(
                QStringLiteral("border: 1px solid #4B5563; border-radius: 10px; padding: 2px 8px;"));
            chips->addWidget(chip);
        }
        chips->addStretch();
        layout->addLayout(chips);
    }
    if (state.signedIn() && m_services.links) {
        layout->addWidget(linkCard());
    }
    if (state.signedIn() && m_services.cloudStore) {
        layout->addWidget(devicesCard());
    }
    // The section needs both the account's uid and a linked player. loadLink keeps the player id
    // only when the player was found here, so an id with no local player brings no section.
    if (state.signedIn() && !state.user->uid.isEmpty() && m_linkedPlayerId && m_services.clubScreens
        && m_services.clubScreens->accountClubSection) {
        // Null means there is nothing to show. Otherwise the body becomes the section's parent, so
        // the next rebuild deletes it with the rest and asks for a new one.
        if (QWidget* section
            = m_services.clubScreens->accountClubSection(state.user->uid, *m_linkedPlayerId)) {
            section->setParent(m_body);
            layout->addWidget(section);
        }
    }
    if (!state.signedIn()) {
        // Signed out while on view: the page says so and why, and offers nothing of the account.
        if (m_endedMessage) {
            auto* ended = named(new QLabel(*m_endedMessage, m_body), QStringLiteral("accountSessionEnded"));
            ended->setWordWrap(true);
            ended->setAlignment(Qt::AlignHCenter);
            ended->setStyleSheet(QStringLiteral("color: #FCA5A5; font-weight: bold;"));
            layout->addWidget(ended);
        }
        layout->addStretch();
        // Both ways out of the build must add the body to m_content; a further early return has to
        // do the same or the page stays empty.
        m_content->addWidget(m_body);
        return;
    }
    auto* signOutButton = new QPushButton(QStringLiteral("Sign out"), m_body);
    signOutButton->setObjectName(QStringLiteral("accountSignOut"));
    // The signs take the buttons' own ink: dark on the orange, red on the outlined delete.
    signOutButton->setIcon(shell::kitIcon(shell::KitIcon::logOut, kButtonInk, kActionSignSize));
    // The lambda just starts the coroutine. Its state lies in its own frame, so a rebuild that
    // deletes this button during the sign-out does not disturb it.
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });
    layout->addWidget(divider(m_body));
    layout->addWidget(signOutButton);
    layout->addWidget(divider(m_body));
    auto* exportButton = new QPushButton(QStringLiteral("Export my data"), m_body);
    exportButton->setObjectName(QStringLiteral("accountExport"));
    exportButton->setIcon(shell::kitIcon(shell::KitIcon::download, kButtonInk, kActionSignSize));
    auto* deleteButton = new QPushButton(QStringLiteral("Delete account"), m_body);
    deleteButton->setObjectName(QStringLiteral("accountDelete"));
    deleteButton->setIcon(shell::kitIcon(shell::KitIcon::bin, QColor(0xEF, 0x44, 0x44), kActionSignSize));
    // Red on the theme's orange reads as neither: an outlined red button.
    deleteButton->setStyleSheet(
        QStringLiteral("QPushButton#accountDelete { background: transparent; color: #EF4444;"
                       " border: 1px solid #EF4444; }"));
    for (QPushButton* soon : { exportButton, deleteButton }) {
        connect(soon, &QPushButton::clicked, this, [this] {
            if (auto* messenger = shell::SnackBarMessenger::of(this)) {
                messenger->showSnackBar(QStringLiteral("Coming soon"), QColor(0x37, 0x41, 0x51), 2000);
            }
        });
        layout->addWidget(soon);
    }
    layout->addStretch();
    m_content->addWidget(m_body);
}

// Has three states: loading, no link, and a linked name with its sync lines. The action is left
// out while loading, so no second link can be started from the card until the answer is in.
QWidget* AccountScreen::linkCard()
{
    QFrame* frame = card(m_body, QStringLiteral("accountLinkCard"));
    auto* layout = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    QString text;
    if (m_linkLoading) {
        text = QStringLiteral("Loading…");
    } else if (!m_linkedName) {
        text = QStringLiteral("No shooter linked");
    } else {
        text = QStringLiteral("Synced profile: <b>") + m_linkedName->toHtmlEscaped() + QStringLiteral("</b>");
    }
    top->addWidget(cardSign(shell::KitIcon::person, QStringLiteral("accountLinkIcon"), frame));
    auto* label = named(new QLabel(text, frame), QStringLiteral("accountLinkedShooter"));
    // The linked name is escaped above; only its bold is markup.
    label->setTextFormat(Qt::RichText);
    // A long name or sync line wraps inside the card: on a phone-wide window an unwrapped line would
    // push the whole page sideways.
    label->setWordWrap(true);
    top->addWidget(label, 1);
    if (!m_linkLoading) {
        auto* action
            = new QPushButton(m_linkedName ? QStringLiteral("Change") : QStringLiteral("Link"), frame);
        action->setObjectName(QStringLiteral("accountLinkAction"));
        action->setFlat(true);
        connect(action, &QPushButton::clicked, this, [this] { linkAction(); });
        top->addWidget(action);
    }
    layout->addLayout(top);
    if (!m_linkLoading && m_linkedName) {
        // A session still waiting for its upload is counted as waiting, not as synced.
        const int unsynced = m_sync ? m_sync->unsyncedCount(m_linkedPlayerId.value_or(QString())) : 0;
        // The two counts are read at different times, so the waiting ones can exceed the older
        // total: 4 less 5 shows as 0, not as -1.
        const int synced = std::max(0, m_sessionCount - unsynced);
        QString line = QString::number(synced) + QStringLiteral(" session")
            + (synced == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" synced");
        line += m_lastSynced ? QStringLiteral(" · last synced ")
                + relativeTimeText(
                    QDateTime::currentDateTime(), QDateTime::fromMSecsSinceEpoch(*m_lastSynced))
                             : QStringLiteral(" · never synced");
        auto* syncLine = named(new QLabel(line, frame), QStringLiteral("accountSyncLine"));
        syncLine->setWordWrap(true);
        layout->addWidget(syncLine);
        if (unsynced > 0) {
            auto* waiting = named(new QLabel(QString::number(unsynced) + QStringLiteral(" session")
                                          + (unsynced == 1 ? QString() : QStringLiteral("s"))
                                          + QStringLiteral(" not yet synced — retrying"),
                                      frame),
                QStringLiteral("accountUnsyncedLine"));
            waiting->setStyleSheet(QStringLiteral("color: #F59E0B;"));
            waiting->setWordWrap(true);
            layout->addWidget(waiting);
        }
    }
    return frame;
}

// The order of the tests matters: the list is also empty while loading and after a failure, so
// both are ruled out before an empty list is taken to mean that no device is recorded.
QWidget* AccountScreen::devicesCard()
{
    QFrame* frame = card(m_body, QStringLiteral("accountDevicesCard"));
    auto* layout = new QVBoxLayout(frame);
    auto* heading = new QHBoxLayout;
    heading->addWidget(cardSign(shell::KitIcon::devices, QStringLiteral("accountDevicesIcon"), frame));
    heading->addWidget(new QLabel(QStringLiteral("Devices"), frame), 1);
    layout->addLayout(heading);
    if (m_devicesLoading) {
        layout->addWidget(
            named(new QLabel(QStringLiteral("Loading…"), frame), QStringLiteral("accountDevicesLoading")));
    } else if (m_devicesFailed) {
        // An empty list would read as "no devices" when the cloud never said so.
        auto* failed = named(new QLabel(QStringLiteral("The device list could not be loaded."), frame),
            QStringLiteral("accountDevicesFailed"));
        failed->setStyleSheet(QStringLiteral("color: #F59E0B;"));
        layout->addWidget(failed);
    } else if (m_devices.isEmpty()) {
        layout->addWidget(named(new QLabel(QStringLiteral("No devices recorded yet."), frame),
            QStringLiteral("accountNoDevices")));
    } else {
        for (const Json& device : std::as_const(m_devices)) {
            layout->addWidget(deviceRow(device, frame));
        }
    }
    return frame;
}

// Makes one row from a cloud record in which any field may be missing. A device without a name
// goes by its platform.
QWidget* AccountScreen::deviceRow(const Json& device, QWidget* parent) const
{
    const QString id = textOf(device, "deviceId");
    const QString platform = textOf(device, "platform");
    QString name = textOf(device, "name");
    if (name.isEmpty()) {
        name = platform;
    }
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("accountDeviceRow"));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* top = new QHBoxLayout;
    // Looked up by the exact text, capitals included; any other platform gets the general devices
    // sign.
    static const QHash<QString, shell::KitIcon> icons { { QStringLiteral("macOS"), shell::KitIcon::laptop },
        { QStringLiteral("iOS"), shell::KitIcon::phone },
        { QStringLiteral("Android"), shell::KitIcon::phone },
        { QStringLiteral("Windows"), shell::KitIcon::desktop } };
    top->addWidget(
        cardSign(icons.value(platform, shell::KitIcon::devices), QStringLiteral("accountDeviceIcon"), row));
    // Cut to the row's own width, which a phone-wide window makes narrower than any fixed cap.
    auto* title = new shell::ElidedLinesLabel(name, 1, row);
    title->setObjectName(QStringLiteral("accountDeviceTitle"));
    top->addWidget(title, 1);
    // A record without an id never gets the badge, even if this device's own id were empty too.
    if (!id.isEmpty() && m_thisDeviceId && id == *m_thisDeviceId) {
        auto* badge
            = named(new QLabel(QStringLiteral("This device"), row), QStringLiteral("accountThisDevice"));
        badge->setStyleSheet(
            QStringLiteral("background: #166534; color: white; border-radius: 6px; padding: 1px 6px;"));
        top->addWidget(badge);
    }
    layout->addLayout(top);
    // Tested here because lastSeenOf turns a missing time into 0, which would be shown as a time
    // in 1970 instead of a dash.
    const auto seen = device.find("lastSeenAt");
    const QString seenText = seen == device.end() || !seen->is_number() ? QStringLiteral("last seen —")
                                                                        : QStringLiteral("last seen ")
            + relativeTimeText(
                QDateTime::currentDateTime(), QDateTime::fromMSecsSinceEpoch(lastSeenOf(device)));
    layout->addWidget(named(new QLabel(seenText, row), QStringLiteral("accountDeviceSeen")));
    return row;
}

// Reads the rows back from the widgets, one text for each, such as "Tablet | This device | last
// seen —". The result is empty while the list is loading, failed or has no devices. The object
// names here must match those given in deviceRow.
QStringList AccountScreen::deviceRowTexts() const
{
    QStringList texts;
    if (m_body == nullptr) {
        return texts;
    }
    for (const QWidget* row : m_body->findChildren<QWidget*>(QStringLiteral("accountDeviceRow"))) {
        QStringList parts;
        if (const auto* title
            = row->findChild<shell::ElidedLinesLabel*>(QStringLiteral("accountDeviceTitle"))) {
            // The full name, not the cut one, so the text does not depend on the window's width.
            parts << title->fullText();
        }
        if (const auto* badge = row->findChild<QLabel*>(QStringLiteral("accountThisDevice"))) {
            parts << badge->text();
        }
        if (const auto* seen = row->findChild<QLabel*>(QStringLiteral("accountDeviceSeen"))) {
            parts << seen->text();
        }
        texts << parts.join(QStringLiteral(" | "));
    }
    return texts;
}

// Looks up the linked player in the cloud, then the name and session count in the local
// repositories. The auth state and the services are copied before the first wait, since the
// screen, and its members with it, may be gone when the coroutine resumes.
QCoro::Task<> AccountScreen::loadLink()
{
    QPointer<AccountScreen> self(this);
    const AuthState state = m_auth ? m_auth->state() : AuthState {};
    auto links = m_services.links;
    auto repository = m_services.players;
    auto sessionRecords = m_services.sessions;
    if (!state.signedIn() || !links) {
        m_linkLoading = false;
        rebuild();
        co_return;
    }
    const QString uid = state.user->uid;
    try {
        // Results gather in locals and reach the members together after the last wait. A rebuild
        // in between thus never shows a new name with an old count, and an exception leaves the
        // members as they were.
        std::optional<QString> name;
        int count = 0;
        const std::optional<QString> playerId = co_await links->getLinkedPlayerId(uid);
        if (playerId) {
            // Without the player repository, or when it does not know the player, the name stays
            // unset and the card says that no shooter is linked.
            if (auto players = repository) {
                if (const auto player = co_await players->getPlayerWithEvents(*playerId)) {
                    name = player->name;
                }
                if (auto sessions = sessionRecords) {
                    count = co_await sessions->getSessionCount(*playerId);
                }
            }
        }
        const std::optional<qint64> synced = co_await links->getLastSyncedAt(uid);
        if (!self) {
            co_return;
        }
        m_linkedName = name;
        // The id is kept only along with a name, so the two are either both set or both empty.
        m_linkedPlayerId = name ? playerId : std::nullopt;
        m_sessionCount = count;
        m_lastSynced = synced;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AccountSync] account link load failed: ") + errorText(e));
    }
    // Tested again, as an exception skips the test inside the try block.
    if (!self) {
        co_return;
    }
    m_linkLoading = false;
    rebuild();
}

// Fetches the device list and this device's id under one try block, so a failure of either shows
// the failed line in place of a list.
QCoro::Task<> AccountScreen::loadDevices()
{
    QPointer<AccountScreen> self(this);
    const AuthState state = m_auth ? m_auth->state() : AuthState {};
    auto store = m_services.cloudStore;
    if (!state.signedIn() || !store) {
        m_devicesLoading = false;
        rebuild();
        co_return;
    }
    QList<Json> devices;
    bool failed = false;
    std::optional<QString> thisDevice;
    try {
        PreferenceStore preferences;
        thisDevice = lane_display::laneDisplayTabletId(preferences);
        devices = co_await store->listDevices(state.user->uid);
        // Newest first, with devices of unknown time last: 500, none, 900 becomes 900, 500, none.
        // The stable sort keeps devices with equal times in the order the cloud gave them.
        std::stable_sort(devices.begin(), devices.end(),
            [](const Json& a, const Json& b) { return lastSeenOf(a) > lastSeenOf(b); });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AccountSync] device list failed: ") + errorText(e));
        devices.clear();
        failed = true;
    }
    if (!self) {
        co_return;
    }
    // All four are set before the one rebuild, so the card passes from loading straight to its
    // final state.
    m_devicesFailed = failed;
    m_devices = devices;
    m_thisDeviceId = thisDevice;
    m_devicesLoading = false;
    rebuild();
}

// Runs the link dialogue and then loads the card afresh, whatever the user chose in it. The copied
// state lives in the coroutine's frame, so the email and uid stay valid through the wait.
QCoro::Task<> AccountScreen::linkAction()
{
    QPointer<AccountScreen> self(this);
    const AuthState state = m_auth ? m_auth->state() : AuthState {};
    if (!state.user || state.user->uid.isEmpty()) {
        co_return;
    }
    try {
        co_await offerShooterLink(
            this, m_services.links, m_services.players, state.user->email, state.user->uid, true);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AccountSync] shooter link failed: ") + errorText(e));
        // After a failure the card stays as it was; nothing is reloaded.
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Set before the rebuild, so that the card shows "Loading…" and drops its button until
    // loadLink clears the flag.
    m_linkLoading = true;
    rebuild();
    co_await loadLink();
}

// Signs out and then leaves the page, if it still exists.
QCoro::Task<> AccountScreen::signOut()
{
    QPointer<AccountScreen> self(this);
    if (!m_auth) {
        co_return;
    }
    // This copy keeps the service alive until the sign-out is done, even if the screen and its own
    // pointer go first.
    std::shared_ptr<AuthService> auth = m_auth;
    co_await auth->signOut();
    if (self) {
        if (auto* nav = shell::Navigator::of(self)) {
            nav->pop();
        }
    }
}

} // namespace tarvex::accounts

#include "moc_account_screen.cpp"
