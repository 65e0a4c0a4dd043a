/*
 * Shows a club held in the cloud, read-only, to its owner or to a coach who joined with an invite
 * code. start() finds the club id in the preferences or by asking for the user's own club, and
 * connectWithCode() gets it from a typed code; both pass it to loadClub(). These steps only set
 * members such as m_busy, m_message and m_view and then call rebuild(), which picks the one body
 * that fits them. Pressing a session in the list opens a sheet with its shots and a button that
 * copies them.
 */
#include "accounts/clubs/ui/cloud_club_screen.h"

#include "accounts/auth_service.h"
#include "accounts/clubs/cloud_session_text.h"
#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_title.h"
#include "accounts/ui/account_top_bar.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

// The club id remembered between visits. Both ways of finding a club write it, and start() reads
// it first.
const QString kRemoteClubKey = QStringLiteral("remote_club_id");

QLabel* centredText(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CloudClubScreen::CloudClubScreen(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("cloudClubScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = accounts::addAccountTopBar(
        this, layout, QStringLiteral("My club (cloud)"), QStringLiteral("cloudClubBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    // The top bar helper returns just the back button, so the title label is found by its text.
    // That text has to stay the same as the one passed above, or the title will not follow the
    // club's name.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("My club (cloud)")) {
            m_title = label;
            m_title->setObjectName(QStringLiteral("cloudClubTitle"));
        }
    }
    m_holder = new QVBoxLayout;
    layout->addLayout(m_holder, 1);
    rebuild();
    start();
}

// A view named "Harbour" gives "Harbour (cloud)". Before a view is loaded, or when it has no name,
// the general title stands.
QString CloudClubScreen::titleText() const
{
    if (m_view && !m_view->clubName.isEmpty()) {
        return m_view->clubName + QStringLiteral(" (cloud)");
    }
    return QStringLiteral("My club (cloud)");
}

// Needs a signed-in user, then a club id, then the view. Without an id, or after a failure, it
// falls through to the invite entry.
QCoro::Task<> CloudClubScreen::start()
{
    QPointer<CloudClubScreen> self(this);
    auto auth = m_services.auth ? m_services.auth() : nullptr;
    // A missing auth service gives an empty state and is handled like being signed out.
    const accounts::AuthState state = auth ? auth->state() : accounts::AuthState {};
    if (!state.user || state.user->uid.isEmpty()) {
        // m_uid stays unset on this path, so the invite entry shows the message without a code
        // field.
        m_busy = false;
        m_message = QStringLiteral("Sign in to view your club from this device.");
        rebuild();
        co_return;
    }
    m_uid = state.user->uid;
    const QString uid = *m_uid;
    std::optional<QString> clubId;
    try {
        PreferenceStore preferences;
        const QString stored = preferences.getString(kRemoteClubKey);
        // A stored id comes first, because a coach who joined by code does not own the club and a
        // search for an owned one would not lead to it.
        if (!stored.isEmpty()) {
            clubId = stored;
        } else {
            clubId = co_await m_services.remoteClubs()->findOwnedClubId(uid);
        }
        if (!self) {
            co_return;
        }
        if (clubId) {
            preferences.setString(kRemoteClubKey, *clubId);
            // loadClub() ends the busy state and rebuilds on its own, so nothing is left to do
            // here.
            co_await loadClub(*clubId);
            co_return;
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] cloud club load failed: ") + errorText(e));
        if (!self) {
            co_return;
        }
        // A failed first load is shown; the stored club stays for the next visit.
        m_message = QStringLiteral("Could not load the club — check the connection and try again.");
    }
    if (!self) {
        co_return;
    }
    // Reached when no club was found or the load failed. m_view is empty in both cases, so the
    // invite entry appears, with the failure text if there is one.
    m_busy = false;
    rebuild();
}

// Catches nothing itself: a failed read goes up to start() or connectWithCode(), which each show
// their own message.
QCoro::Task<> CloudClubScreen::loadClub(QString clubId)
{
    QPointer<CloudClubScreen> self(this);
    const ClubCloudView view
        = co_await m_services.remoteClubs()->loadClubView(
            clubId, m_uid.value_or(QString()));
    if (!self) {
        co_return;
    }
    m_remoteClubId = clubId;
    m_view = view;
    m_busy = false;
    // A view with neither a name nor athletes is taken as no access. A named club that has no
    // athletes yet still gets its list. As m_view is set either way, rebuild() shows this message
    // on its own, without the code field.
    if (view.athletes.isEmpty() && view.clubName.isEmpty()) {
        m_message = QStringLiteral("No access to this club with the signed-in account.");
    } else {
        m_message.reset();
    }
    rebuild();
}

// Checks the code's form before anything is sent, joins, and only then stores the club id and
// loads the view.
QCoro::Task<> CloudClubScreen::connectWithCode()
{
    QPointer<CloudClubScreen> self(this);
    const std::optional<ClubInviteCode> code = ClubInviteCode::parse(m_typedCode);
    if (!code) {
        m_message = QStringLiteral("Code looks wrong — expected txclub:…:…");
        rebuild();
        co_return;
    }
    // The rebuild that follows swaps the entry for the progress bar, so CONNECT cannot be pressed
    // again during the join.
    m_busy = true;
    m_message.reset();
    rebuild();
    try {
        co_await m_services.remoteClubs()->joinClubAsRemoteCoach(
            code->clubId, m_uid.value_or(QString()), code->token);
        if (!self) {
            co_return;
        }
        // Written after the join went through, so a refused code never replaces the remembered
        // club.
        PreferenceStore().setString(kRemoteClubKey, code->clubId);
        co_await loadClub(code->clubId);
    } catch (const std::exception&) {
        // The code is a bearer secret: the log line does not carry the store's answer, which may
        // repeat the path with the token.
        debugPrint(QStringLiteral("[Clubs] remote coach join refused"));
        if (!self) {
            co_return;
        }
        m_busy = false;
        m_message = QStringLiteral("Invite was not accepted — check the code and try again.");
        rebuild();
    }
}

// Swaps the body below the title for one built from the current members. Call it after each change
// to m_busy, m_view or m_message.
void CloudClubScreen::rebuild()
{
    if (m_title != nullptr) {
        m_title->setText(titleText());
    }
    if (m_body != nullptr) {
        // The old body leaves the screen at once but is deleted later, since this may run inside
        // the click of the CONNECT button it contains.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
        m_body = nullptr;
    }
    // The order matters. Busy hides everything else; without a view the invite entry shows any
    // message itself; only with a view does a message take the place of the list.
    if (m_busy) {
        auto* spinner = new QProgressBar(this);
        spinner->setObjectName(QStringLiteral("cloudClubBusy"));
        // Equal bounds make the bar show movement without a percentage, as the length of the wait
        // is unknown.
        spinner->setRange(0, 0);
        m_body = spinner;
    } else if (!m_view) {
        m_body = inviteEntry();
    } else if (m_message) {
        m_body = centredText(*m_message, QStringLiteral("cloudClubMessage"), this);
    } else {
        m_body = clubList();
    }
    m_holder->addWidget(m_body);
}

QWidget* CloudClubScreen::inviteEntry()
{
    auto* outer = new QWidget(this);
    auto* centre = new QVBoxLayout(outer);
    centre->addStretch();
    auto* box = new QWidget(outer);
    box->setFixedWidth(420);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(centredText(
        m_message.value_or(QStringLiteral("Enter the coach invite code from your club (txclub:…) to connect this device.")),
        QStringLiteral("cloudClubMessage"), box));
    // Joining needs a user id, so the field and its button appear only once someone is signed in.
    if (m_uid) {
        layout->addWidget(new QLabel(QStringLiteral("Invite code"), box));
        auto* field = new QLineEdit(m_typedCode, box);
        field->setObjectName(QStringLiteral("cloudClubCode"));
        QFont mono(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        field->setFont(mono);
        // The text is kept in the screen because each rebuild throws the field away. After a
        // refused code the new field starts with what was typed.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_typedCode = text; });
        layout->addWidget(field);
        // The screen's one field is ready to type in once the entry is shown.
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        auto* connectButton = new QPushButton(QStringLiteral("CONNECT"), box);
        connectButton->setObjectName(QStringLiteral("cloudClubConnect"));
        connect(connectButton, &QPushButton::clicked, this, [this] { connectWithCode(); });
        layout->addWidget(connectButton);
    }
    // Centred between stretches rather than by alignment: an aligned box gets its size hint, which
    // knows nothing of how many lines the wrapped message takes at the box's width.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(box);
    row->addStretch();
    centre->addLayout(row);
    centre->addStretch();
    return outer;
}

// Lists each athlete as a heading that folds, with his sessions beneath. Sessions are matched by
// athlete id, so one whose athlete is not in the view does not appear.
QWidget* CloudClubScreen::clubList()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cloudClubList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QLabel(m_view->isOwner ? QStringLiteral("Owner view — whole club (read-only)")
                                               : QStringLiteral("Coach view — your athletes (read-only)"),
        content);
    heading->setObjectName(QStringLiteral("cloudClubHeading"));
    layout->addWidget(heading);
    for (const Json& athlete : std::as_const(m_view->athletes)) {
        const QString key = athleteKey(athlete);
        auto* entry = new QPushButton(
            firstShown(athlete, { "name", "athleteProfileId", "profileId" }, QString()), content);
        entry->setObjectName(QStringLiteral("cloudClubAthlete_") + key);
        entry->setCheckable(true);
        entry->setChecked(true);
        entry->setFlat(true);
        layout->addWidget(entry);
        auto* children = new QWidget(content);
        auto* rows = new QVBoxLayout(children);
        rows->setContentsMargins(16, 0, 0, 0);
        for (const Json& session : std::as_const(m_view->sessions)) {
            // An athlete without a key gets no sessions. Without that check his empty key would
            // equal the empty fallback of every session that lacks an athlete id.
            if (key.isEmpty() || firstShown(session, { "athleteProfileId" }, QString()) != key) {
                continue;
            }
            auto* row = new QPushButton(QStringLiteral("Score ") + sessionTotal(session, QStringLiteral("-"))
                    + QLatin1Char('\n') + firstShown(session, { "startTime" }, QString())
                    + QStringLiteral("   ›"),
                children);
            row->setObjectName(
                QStringLiteral("cloudClubSession_") + firstShown(session, { "sessionKey" }, QString()));
            row->setFlat(true);
            // The session is copied into the handler, so a press does not depend on m_view, which
            // another load may replace.
            connect(row, &QPushButton::clicked, this, [this, session] { openSession(session); });
            rows->addWidget(row);
        }
        // The heading starts checked and the rows start visible, so the first press folds them
        // away.
        connect(entry, &QPushButton::toggled, children, &QWidget::setVisible);
        layout->addWidget(children);
    }
    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

// Reads the shots first and opens the sheet afterwards. If the read fails, the list simply stays
// as it is.
QCoro::Task<> CloudClubScreen::openSession(Json session)
{
    QPointer<CloudClubScreen> self(this);
    const QString key = firstShown(session, { "sessionKey" }, QString());
    std::optional<Json> shots;
    // Without a session key or a club id nothing is fetched. The sheet still opens, built from the
    // session itself and an empty set of shots.
    if (!key.isEmpty() && m_remoteClubId) {
        try {
            shots = co_await m_services.remoteClubs()->fetchSessionShots(
                *m_remoteClubId, key);
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("[Clubs] session shots read failed: ") + errorText(e));
            co_return;
        }
    }
    if (!self) {
        co_return;
    }
    // The same lines fill the sheet, give the shot count in its title and go into the copied text,
    // so the three agree.
    const QStringList lines = cloudShotLines(shots);
    const QString exportText = cloudSessionExportText(session, lines);
    // Held as a QPointer because the copy button uses it later, when the messenger may already be
    // gone.
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    const std::shared_ptr<shell::SystemActions> actions = shell::orDesktopSystemActions(m_services.actions);
    // Captures copies and not the screen, as the button handler made inside runs long after this
    // point.
    shell::ModalBuilder builder = [session, lines, exportText, messenger, actions](shell::ModalOverlay*) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("cloudSessionSheet"));
        auto* layout = new QVBoxLayout(content);
        auto* title = new QLabel(QStringLiteral("Score: ") + sessionTotal(session, QStringLiteral("-"))
                + QStringLiteral("  ·  ") + QString::number(lines.size()) + QStringLiteral(" shots"),
            content);
        title->setObjectName(QStringLiteral("cloudSessionTitle"));
        styleClubTitle(title, QFont::DemiBold);
        layout->addWidget(title);
        layout->addSpacing(8);
        auto* shotText = new QLabel(lines.join(QLatin1Char('\n')), content);
        shotText->setObjectName(QStringLiteral("cloudSessionShots"));
        QFont mono(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        shotText->setFont(mono);
        auto* scroll = new QScrollArea(content);
        scroll->setWidgetResizable(true);
        scroll->setWidget(shotText);
        // The shot text takes the spare height and scrolls, which keeps the export button in view
        // for a long session.
        layout->addWidget(scroll, 1);
        layout->addSpacing(12);
        auto* exportButton = new QPushButton(QStringLiteral("Export (copy)"), content);
        exportButton->setObjectName(QStringLiteral("cloudSessionExport"));
        exportButton->setIcon(shell::kitIcon(shell::KitIcon::copy, shell::palette::text, 20));
        QObject::connect(exportButton, &QPushButton::clicked, content, [exportText, messenger, actions] {
            actions->setClipboardText(exportText);
            showClubSnack(messenger, QStringLiteral("Session copied to clipboard"));
        });
        layout->addWidget(exportButton);
        return content;
    };
    co_await shell::showThemedBottomSheet(this, std::move(builder));
}

} // namespace tarvex::clubs

#include "moc_cloud_club_screen.cpp"
