/*
 * Walks the user through merging one player into another as a small state machine: m_step names
 * the current page, each user action checks it before acting, and render() replaces the whole page
 * to match. The database work lives in a ProfileMergeFlow, made anew for every chosen player; the
 * screen awaits it and then copies its step, error text or result into its own fields. Since the
 * screen may be closed during an await, the coroutines test a QPointer to it before touching
 * members again. The free functions work out the preview's texts from the two players alone.
 */
#include "players/ui/merge_profiles_screen.h"

#include "platform/error_text.h"
#include "players/player_labels.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_screen_bar.h"
#include "players/ui/profile_services.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

const QColor kMergeNoticeColour { 0x32, 0x32, 0x32 };
// The screen's grey for its quiet texts, the ink of the PIN field's signs too.
const QColor kMergeMutedInk { 0x6B, 0x72, 0x80 };
// Shared by the lock and the eye on either side of the PIN field, so the two signs keep the same
// size.
constexpr int kMergeFieldSignSize = 22;

// The parent owns the label. Object names need not be unique on the screen: cardTag and cardName
// occur once in each preview card, so a lookup by name has to start from the right card.
QLabel* mergeLabel(const QString& text, const QString& name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setWordWrap(true);
    return label;
}

// A wrapped text centred across the column: handed the layout's centring instead, a wrapped label
// gets only its narrow hint and its second line is cut.
void addCentredLabel(QVBoxLayout* column, QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
}

// The tag does double duty as the visible caption and as part of the object name, so "KEEP" gives
// mergeCardKEEP. It must therefore stay a single word that is valid in a style sheet selector.
QWidget* mergeProfileCard(const QString& tag, const QColor& tagColour, const Player& player, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("mergeCard") + tag);
    // The selector names this one frame. A plain QFrame rule would reach the labels inside as
    // well, because QLabel derives from QFrame, and each of them would get its own border.
    card->setStyleSheet(
        QStringLiteral("#mergeCard%1 { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }")
            .arg(tag));
    auto* column = new QVBoxLayout(card);
    addCentredLabel(column,
        mergeLabel(tag, QStringLiteral("cardTag"),
            QStringLiteral("color: %1; font-weight: 700;").arg(tagColour.name()), card));
    column->addWidget(players::ui::playerAvatar(player, 56, card), 0, Qt::AlignHCenter);
    auto* name
        = mergeLabel(player.name, QStringLiteral("cardName"), QStringLiteral("font-weight: 700;"), card);
    name->setAlignment(Qt::AlignCenter);
    // Leaves room for two lines of the name and 4 pixels of slack: with a line spacing of 16 the
    // limit is 36. A longer name can't push the card's figures further down.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(name);
    column->addWidget(mergeLabel(eventTypeDisplayName(primaryEventType(player)), QStringLiteral("cardEvent"),
        QStringLiteral("color: #6B7280;"), card));
    const auto statRow = [&](const QString& label, const QString& value) {
        addProfileInfoRow(column, label, value, QStringLiteral("cardStat") + label, card);
    };
    statRow(QStringLiteral("Sessions"), QString::number(player.totalSessions));
    // One decimal in fixed notation, so 9.26 is shown as 9.3.
    statRow(QStringLiteral("Best"), QString::number(player.bestScore, 'f', 1));
    statRow(QStringLiteral("Average"), QString::number(player.averageScore, 'f', 1));
    // The rows may arrive after the card is first drawn: choose() fetches those of the chosen
    // player in the background and redraws the preview, and this line then appears.
    if (!player.events.isEmpty()) {
        column->addWidget(mergeLabel(QString::number(player.events.size()) + QStringLiteral(" event(s)"),
            QStringLiteral("cardEvents"), QStringLiteral("color: #6B7280;"), card));
    }
    return card;
}

} // namespace

// Works on event types, not on row identity. Example: kept has primary A and rows A and B; merged
// has primary C and rows B and D. B is dropped as known, D is taken over, and C, which no row
// carries, goes in front, giving C, D.
QList<PlayerEvent> mergeNewEvents(const Player& kept, const Player& merged, const QDateTime& now)
{
    QSet<training::EventType> keptTypes;
    for (const PlayerEvent& event : kept.events) {
        keptTypes.insert(event.eventType);
    }
    // A player's primary event may have no row of its own. Without this insert, a merged row for
    // that same event would be announced as new.
    keptTypes.insert(primaryEventType(kept));
    QList<PlayerEvent> added;
    for (const PlayerEvent& event : merged.events) {
        if (!keptTypes.contains(event.eventType)) {
            added << event;
        }
    }
    const training::EventType mergedPrimary = primaryEventType(merged);
    const bool listed = std::any_of(added.cbegin(), added.cend(),
        [mergedPrimary](const PlayerEvent& e) { return e.eventType == mergedPrimary; });
    // Both tests are needed: the first leaves out an event the kept player already has, the second
    // one that was just copied from the merged player's rows and would otherwise appear twice.
    if (!keptTypes.contains(mergedPrimary) && !listed) {
        added.prepend(PlayerEvent { .playerId = kept.id, .eventType = mergedPrimary, .addedAt = now });
    }
    return added;
}

// The session line and the deletion line are present whatever the data, so the list has at least
// two entries, and six when everything applies. The kept player's own contact data wins: a mobile
// number, email or date of birth is announced as adopted only where the kept player has none and
// the merged player has one.
QStringList mergeImpactLines(const Player& kept, const Player& merged)
{
    QStringList lines;
    lines << QString::number(merged.totalSessions) + QStringLiteral(" session(s) will be reassigned to ")
            + kept.name;
    // Depends on the events held in both players at the time of the call; rows not loaded yet are
    // missing from the count, and only the primary event can stand in for them.
    const QList<PlayerEvent> added = mergeNewEvents(kept, merged);
    if (!added.isEmpty()) {
        QStringList names;
        for (const PlayerEvent& event : added) {
            names << eventTypeDisplayName(event.eventType);
        }
        lines << QString::number(added.size()) + QStringLiteral(" new event(s) will be added: ")
                + names.join(QStringLiteral(", "));
    }
    if (!kept.mobile && merged.mobile) {
        lines << QStringLiteral("Mobile number will be adopted: ") + *merged.mobile;
    }
    if (!kept.email && merged.email) {
        lines << QStringLiteral("Email will be adopted: ") + *merged.email;
    }
    if (!kept.dob && merged.dob) {
        lines << QStringLiteral("Date of birth will be adopted");
    }
    lines << merged.name + QStringLiteral("'s profile will be permanently deleted");
    return lines;
}

// Leaves beforeMergeCommit empty; a caller that wants the hook sets it on the returned struct.
// Either pointer can come back null, which loadCandidates() and choose() test for.
MergeProfilesScreen::Services MergeProfilesScreen::registeredServices(shell::ServiceLocator& locator)
{
    Services services;
    services.helper = shell::registeredOrNull<storage::DatabaseHelper>(locator);
    services.players = shell::registeredOrNull<PlayerRepository>(locator);
    return services;
}

// The order matters at the end: render() uses both m_body and m_pin, so they have to exist first.
// It draws the busy page because m_loading starts as true, and the load then begins. A QCoro task
// runs at once up to its first suspension, so with no repository the error notice and the second
// render() happen while still inside this constructor.
MergeProfilesScreen::MergeProfilesScreen(Player kept, Services services, QWidget* parent)
    : PlayerResultScreen(parent)
    , m_kept(std::move(kept))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("mergeProfilesScreen"));
    shell::appThemeData(this);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PlayerScreenBar(QStringLiteral("Merge Profiles"), this));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(16, 8, 16, 16);
    column->addLayout(m_body, 1);
    // Made once and lent to each PIN page in turn, so the typed text survives a redraw. The Return
    // key is connected here for the same reason: connecting it in pinPage() would add one more
    // verify() call per redraw.
    m_pin = new QLineEdit(this);
    m_pin->setObjectName(QStringLiteral("mergePin"));
    m_pin->setPlaceholderText(QStringLiteral("PIN"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->hide();
    QPointer<MergeProfilesScreen> self(this);
    connect(m_pin, &QLineEdit::returnPressed, this, [self] {
        if (self) {
            self->verify();
        }
    });
    render();
    loadCandidates();
}

// Whatever is needed after a suspension is copied to locals first, including a shared pointer that
// keeps the repository alive if the screen closes meanwhile. No member is touched between the two
// reads, so a single check of self after them is enough.
QCoro::Task<> MergeProfilesScreen::loadCandidates()
{
    QPointer<MergeProfilesScreen> self(this);
    const QString keptId = m_kept.id;
    const bool needEvents = m_kept.events.isEmpty();
    std::shared_ptr<PlayerRepository> players = m_services.players;
    try {
        if (!players) {
            // Thrown to the handler below, so a missing repository ends the same way as a failed
            // read: a notice, then a page that is no longer loading.
            throw std::runtime_error("the player records are not available");
        }
        const QList<Player> all = co_await players->getAllPlayers();
        QList<Player> others;
        for (const Player& player : all) {
            if (player.id != keptId) {
                others << player;
            }
        }
        QList<PlayerEvent> keptEvents;
        if (needEvents) {
            keptEvents = co_await players->getPlayerEvents(keptId);
        }
        if (!self) {
            co_return;
        }
        // The fields are assigned only after both reads have succeeded. If the event read fails,
        // the candidate list stays empty although the players were already fetched.
        if (needEvents) {
            m_kept.events = keptEvents;
        }
        m_candidates = others;
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        notify(QStringLiteral("Error loading players: ") + errorText(e));
    }
    // Reached on success and on failure alike, so the busy bar can't stay up forever after an
    // error.
    m_loading = false;
    render();
}

// The step changes before the first suspension, so a second click on a row finds verifyPin and is
// ignored. The index check also covers calls that don't come from a row button.
QCoro::Task<> MergeProfilesScreen::choose(int candidateIndex)
{
    if (m_step != MergeStep::selectPlayer || candidateIndex < 0 || candidateIndex >= m_candidates.size()) {
        co_return;
    }
    if (!m_services.helper || !m_services.players) {
        notify(QStringLiteral("Error loading players: the player records are not available"));
        co_return;
    }
    Player chosen = m_candidates[candidateIndex];
    m_chosen = chosen;
    m_step = MergeStep::verifyPin;
    m_pin->clear();
    m_pinError.clear();
    m_hidePin = true;
    // A fresh flow per choice means that a PIN accepted for an earlier player counts for nothing
    // here: going back and choosing again, even the same player, asks for the PIN again. Replacing
    // m_flow also lets a verify() still waiting on the old flow notice that its answer is out of
    // date.
    m_flow
        = std::make_shared<ProfileMergeFlow>(*m_services.helper, *m_services.players, m_kept.id, chosen.id);
    m_flow->setBeforeCommit(m_services.beforeMergeCommit);
    m_flow->start();
    // Drawn before the event rows are read, so the PIN page doesn't wait for the database.
    render();
    // The preview counts the chosen player's event rows.
    QPointer<MergeProfilesScreen> self(this);
    std::shared_ptr<PlayerRepository> players = m_services.players;
    const QList<PlayerEvent> events = co_await players->getPlayerEvents(chosen.id);
    // The user may have gone back, which empties m_chosen, or picked someone else in the meantime.
    // Comparing ids keeps one player's rows from ending up on another.
    if (self && m_chosen && m_chosen->id == chosen.id) {
        m_chosen->events = events;
        // Only the preview shows these rows. On the PIN page it is enough to store them, as the
        // preview reads them when it is built later.
        if (m_step == MergeStep::preview) {
            render();
        }
    }
}

// Does nothing while merging or after the merge, so a running transaction can't be left this way.
// Coming from the preview, m_chosen stays filled until choose() overwrites it.
void MergeProfilesScreen::backToSelection()
{
    if (m_step == MergeStep::verifyPin) {
        m_chosen.reset();
    }
    if (m_step == MergeStep::verifyPin || m_step == MergeStep::preview) {
        m_step = MergeStep::selectPlayer;
        render();
    }
}

// The local shared pointer keeps the flow alive through the await even if choose() replaces
// m_flow. A refused PIN leaves the step at verifyPin and the redraw shows the flow's error text;
// an accepted one moves on to the preview.
QCoro::Task<> MergeProfilesScreen::verify()
{
    if (m_step != MergeStep::verifyPin || !m_flow) {
        co_return;
    }
    QPointer<MergeProfilesScreen> self(this);
    std::shared_ptr<ProfileMergeFlow> flow = m_flow;
    const QString pin = m_pin->text();
    co_await flow->verifyMergePin(pin);
    // Drops an answer nobody waits for any more. After Back the step differs; after Back and a new
    // choice the step is verifyPin again, and only the comparison of the flows tells the two
    // checks apart.
    if (!self || m_flow != flow || m_step != MergeStep::verifyPin) {
        co_return;
    }
    m_pinError = flow->pinError();
    if (flow->step() == MergeStep::preview) {
        m_pinError.clear();
        m_step = MergeStep::preview;
    }
    render();
}

// Runs only from the preview, which verify() alone leads to after the flow has accepted the PIN.
QCoro::Task<> MergeProfilesScreen::confirm()
{
    if (m_step != MergeStep::preview || !m_flow) {
        co_return;
    }
    QPointer<MergeProfilesScreen> self(this);
    std::shared_ptr<ProfileMergeFlow> flow = m_flow;
    // Set before the await so that a second click on Confirm Merge fails the check above and Back
    // has no effect. As choose() can't run in this step either, m_flow stays the same and needs no
    // comparison afterwards.
    m_step = MergeStep::merging;
    render();
    co_await flow->confirmProfileMerge();
    if (!self) {
        co_return;
    }
    if (flow->step() == MergeStep::done) {
        m_result = flow->result();
        m_step = MergeStep::done;
    } else {
        // The flow's own message is preferred and the fixed text fills in when it has none. The
        // return to the preview keeps the same flow and choice, so the user can confirm again or
        // cancel.
        notify(flow->notice().value_or(QStringLiteral("Merge failed")));
        m_step = MergeStep::preview;
    }
    render();
}

// The result is handed back only once the merge is complete; a call in an earlier step does
// nothing.
void MergeProfilesScreen::done()
{
    if (m_step == MergeStep::done) {
        finish(m_result);
    }
}

void MergeProfilesScreen::notify(const QString& text)
{
    shell::SnackBarMessenger::of(this)->showSnackBar(text, kMergeNoticeColour, 4000);
}

// The PIN field is taken back first, because a deleted page takes its child widgets with it and
// m_pin would be left dangling. The pages are built without a parent and belong to the screen once
// they are added to m_body.
void MergeProfilesScreen::render()
{
    // The PIN field outlives the pages.
    m_pin->setParent(this);
    m_pin->hide();
    // Null only on the first call, from the constructor. Detaching the old page also means that a
    // lookup by object name under the screen finds the new page's widgets alone.
    if (m_page != nullptr) {
        // Out of the screen at once (a slot inside it may still be running), deleted later.
        m_body->removeWidget(m_page);
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
    }
    switch (m_step) {
    case MergeStep::selectPlayer:
        m_page = selectPage();
        break;
    case MergeStep::verifyPin:
        m_page = pinPage();
        break;
    case MergeStep::preview:
        m_page = previewPage();
        break;
    case MergeStep::merging:
        m_page = mergingPage();
        break;
    case MergeStep::done:
        m_page = donePage();
        break;
    }
    m_page->setProperty("step", mergeStepText(m_step));
    m_body->addWidget(m_page, 1);
}

// Builds one of three pages: a busy bar while loading, a centred message when there is nobody
// else, or the scrolling list. A failed load also ends in the centred message, since the list is
// then empty.
QWidget* MergeProfilesScreen::selectPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mergeSelectPage"));
    auto* column = new QVBoxLayout(page);
    if (m_loading) {
        auto* progress = new QProgressBar(page);
        progress->setObjectName(QStringLiteral("mergeLoading"));
        // An equal minimum and maximum of 0 makes Qt show a moving busy bar without a percentage.
        progress->setRange(0, 0);
        column->addWidget(progress, 0, Qt::AlignCenter);
        return page;
    }
    if (m_candidates.isEmpty()) {
        column->addStretch();
        column->addWidget(playerSignLabel(shell::KitIcon::groups, QColor(0x9C, 0xA3, 0xAF), 48,
                              QStringLiteral("mergeNoneIcon"), page),
            0, Qt::AlignHCenter);
        addCentredLabel(column,
            mergeLabel(QStringLiteral("No other players to merge with"), QStringLiteral("mergeNone"),
                QStringLiteral("color: #6B7280; font-size: 15px;"), page));
        column->addStretch();
        return page;
    }
    column->addWidget(mergeLabel(QStringLiteral("Select a player to merge into ") + m_kept.name,
        QStringLiteral("mergeHeading"), QStringLiteral("font-size: 16px; font-weight: 600;"), page));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    QPointer<MergeProfilesScreen> self(this);
    for (int i = 0; i < m_candidates.size(); ++i) {
        const Player& player = m_candidates[i];
        auto* row = new QPushButton(list);
        row->setObjectName(QStringLiteral("mergeCandidate%1").arg(i));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->addWidget(players::ui::playerAvatar(player, 44, row));
        auto* texts = new QVBoxLayout;
        texts->addWidget(mergeLabel(
            player.name, QStringLiteral("candidateName"), QStringLiteral("font-weight: 700;"), row));
        texts->addWidget(mergeLabel(eventFullName(player), QStringLiteral("candidateCategory"),
            QStringLiteral("color: #6B7280; font-size: 12px;"), row));
        layout->addLayout(texts, 1);
        layout->addWidget(
            mergeLabel(eventTypeDisplayName(primaryEventType(player)), QStringLiteral("candidateEvent"),
                QStringLiteral("background: #E8F0FE; color: #1565C0; border-radius: 8px; padding: 2px 8px;"),
                row));
        layout->addWidget(mergeLabel(
            QStringLiteral("\u203A"), QStringLiteral("chevron"), QStringLiteral("font-size: 20px;"), row));
        // The labels and the avatar cover most of the button, so they let mouse events through to
        // it. The search is recursive and sees only existing children, so it has to come after
        // everything has been added to the row.
        for (QWidget* child : row->findChildren<QWidget*>()) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // QPushButton computes its size hint from its own text and icon, which are empty here, and
        // ignores the layout inside it. Without this minimum the rows would be squeezed and their
        // texts cut.
        row->setMinimumHeight(layout->sizeHint().height());
        rows->addWidget(row);
        // The captured index stays valid because m_candidates is filled once, before the first
        // list is drawn, and isn't reordered afterwards.
        connect(row, &QPushButton::clicked, this, [self, i] {
            if (self) {
                self->choose(i);
            }
        });
    }
    // The resizable scroll area stretches the list to the full height of the view; this takes up
    // the surplus, so a few rows stay together at the top.
    rows->addStretch();
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return page;
}

// Needs m_chosen to be set, which choose() does before it enters this step. The PIN field is
// borrowed from the screen, and the next render() takes it back.
QWidget* MergeProfilesScreen::pinPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mergePinPage"));
    auto* column = new QVBoxLayout(page);
    const Player& chosen = *m_chosen;
    column->addWidget(players::ui::playerAvatar(chosen, 72, page), 0, Qt::AlignHCenter);
    addCentredLabel(column,
        mergeLabel(chosen.name, QStringLiteral("pinName"),
            QStringLiteral("font-weight: 700; font-size: 17px;"), page));
    addCentredLabel(column,
        mergeLabel(
            eventFullName(chosen), QStringLiteral("pinCategory"), QStringLiteral("color: #6B7280;"), page));
    column->addWidget(mergeLabel(QStringLiteral("Enter this player's PIN to authorize the merge"),
        QStringLiteral("pinPrompt"), {}, page));
    auto* field = new QHBoxLayout;
    field->addWidget(playerSignLabel(
        shell::KitIcon::lock, kMergeMutedInk, kMergeFieldSignSize, QStringLiteral("mergePinLock"), page));
    // Changing the parent hides a widget in Qt, hence the explicit show() below.
    m_pin->setParent(page);
    m_pin->setEchoMode(m_hidePin ? QLineEdit::Password : QLineEdit::Normal);
    m_pin->show();
    field->addWidget(m_pin, 1);
    auto* eye = new QToolButton(page);
    eye->setObjectName(QStringLiteral("mergePinEye"));
    eye->setIcon(shell::kitIcon(
        m_hidePin ? shell::KitIcon::eye : shell::KitIcon::eyeOff, kMergeMutedInk, kMergeFieldSignSize));
    eye->setIconSize(QSize(kMergeFieldSignSize, kMergeFieldSignSize));
    eye->setToolTip(m_hidePin ? QStringLiteral("Show PIN") : QStringLiteral("Hide PIN"));
    field->addWidget(eye);
    column->addLayout(field);
    auto* error
        = mergeLabel(m_pinError, QStringLiteral("mergePinError"), QStringLiteral("color: #D32F2F;"), page);
    // Hidden when there is no error, so that it leaves no empty line above the buttons.
    error->setVisible(!m_pinError.isEmpty());
    column->addWidget(error);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Back"), page);
    back->setObjectName(QStringLiteral("mergePinBack"));
    auto* verifyButton = new QPushButton(QStringLiteral("Verify"), page);
    verifyButton->setObjectName(QStringLiteral("mergeVerify"));
    buttons->addWidget(back);
    buttons->addWidget(verifyButton);
    column->addLayout(buttons);
    column->addStretch();
    QPointer<MergeProfilesScreen> self(this);
    // Redraws the whole page to change the icon, the tooltip and the echo mode together. The typed
    // text stays, as it lives in m_pin and not in the page.
    connect(eye, &QToolButton::clicked, this, [self] {
        if (self) {
            self->m_hidePin = !self->m_hidePin;
            self->render();
        }
    });
    connect(back, &QPushButton::clicked, this, [self] {
        if (self) {
            self->backToSelection();
        }
    });
    connect(verifyButton, &QPushButton::clicked, this, [self] {
        if (self) {
            self->verify();
        }
    });
    m_pin->setFocus();
    return page;
}

// Also needs m_chosen. It is built again if the chosen player's event rows arrive while it is
// showing, so it should only read the state and not change it.
QWidget* MergeProfilesScreen::previewPage()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const Player& chosen = *m_chosen;
    auto* cards = new QHBoxLayout;
    cards->addWidget(mergeProfileCard(QStringLiteral("KEEP"), QColor(0x2E, 0x7D, 0x32), m_kept, content), 1);
    cards->addWidget(mergeLabel(
        QStringLiteral("\u2192"), QStringLiteral("mergeArrow"), QStringLiteral("font-size: 22px;"), content));
    cards->addWidget(mergeProfileCard(QStringLiteral("MERGE"), QColor(0xD3, 0x2F, 0x2F), chosen, content), 1);
    column->addLayout(cards);
    auto* impact = new QFrame(content);
    impact->setObjectName(QStringLiteral("mergeImpact"));
    impact->setStyleSheet(QStringLiteral("#mergeImpact { background: #F3F4F6; border-radius: 10px; }"));
    auto* lines = new QVBoxLayout(impact);
    lines->addWidget(mergeLabel(QStringLiteral("What will happen"), QStringLiteral("mergeImpactTitle"),
        QStringLiteral("font-weight: 700;"), impact));
    // Numbered from 0 in display order: with no new events and only a mobile number to adopt, the
    // names run from mergeImpactLine0 to mergeImpactLine2.
    const QStringList texts = mergeImpactLines(m_kept, chosen);
    for (int i = 0; i < texts.size(); ++i) {
        lines->addWidget(mergeLabel(
            QStringLiteral("\u2022 ") + texts[i], QStringLiteral("mergeImpactLine%1").arg(i), {}, impact));
    }
    column->addWidget(impact);
    column->addWidget(
        mergeLabel(QStringLiteral("This action cannot be undone. The merged player's profile will be "
                                  "permanently deleted and all their data will be transferred."),
            QStringLiteral("mergeWarning"),
            QStringLiteral("background: #FFF4E5; color: #8A5300; border: 1px solid #FFB74D; border-radius: "
                           "10px; padding: 10px;"),
            content));
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("mergeCancel"));
    auto* confirmButton = new QPushButton(QStringLiteral("Confirm Merge"), content);
    confirmButton->setObjectName(QStringLiteral("mergeConfirm"));
    confirmButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #D32F2F; color: white; border-radius: 8px; padding: 8px 16px; }"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
    column->addStretch();
    QPointer<MergeProfilesScreen> self(this);
    connect(cancel, &QPushButton::clicked, this, [self] {
        if (self) {
            self->backToSelection();
        }
    });
    connect(confirmButton, &QPushButton::clicked, this, [self] {
        if (self) {
            self->confirm();
        }
    });
    // The scroll area, not the content, is the page that render() receives, so it carries the
    // page's object name. It owns the content through setWidget().
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mergePreviewPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// Has no buttons on purpose of the step: confirm() replaces this page when the flow returns, with
// the done page or the preview.
QWidget* MergeProfilesScreen::mergingPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mergeMergingPage"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* progress = new QProgressBar(page);
    progress->setRange(0, 0);
    column->addWidget(progress);
    addCentredLabel(column,
        mergeLabel(QStringLiteral("Merging profiles..."), QStringLiteral("mergingTitle"),
            QStringLiteral("font-weight: 700;"), page));
    addCentredLabel(column,
        mergeLabel(QStringLiteral("Please wait while sessions and data are transferred."),
            QStringLiteral("mergingText"), QStringLiteral("color: #6B7280;"), page));
    column->addStretch();
    return page;
}

QWidget* MergeProfilesScreen::donePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mergeDonePage"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(playerSignLabel(shell::KitIcon::check, QColor(0x2E, 0x7D, 0x32), 56,
                          QStringLiteral("mergeDoneIcon"), page),
        0, Qt::AlignHCenter);
    addCentredLabel(column,
        mergeLabel(QStringLiteral("Merge Complete"), QStringLiteral("mergeDoneTitle"),
            QStringLiteral("font-weight: 700; font-size: 20px;"), page));
    // Falls back to an empty name if nobody is chosen, so that the optional is never read while
    // empty.
    const QString chosenName = m_chosen ? m_chosen->name : QString();
    addCentredLabel(column,
        mergeLabel(chosenName + QStringLiteral("'s data has been merged into ") + m_kept.name
                + QStringLiteral("'s profile."),
            QStringLiteral("mergeDoneText"), {}, page));
    auto* doneButton = new QPushButton(QStringLiteral("Done"), page);
    doneButton->setObjectName(QStringLiteral("mergeDone"));
    column->addWidget(doneButton, 0, Qt::AlignHCenter);
    column->addStretch();
    QPointer<MergeProfilesScreen> self(this);
    connect(doneButton, &QPushButton::clicked, this, [self] {
        if (self) {
            self->done();
        }
    });
    return page;
}

} // namespace tarvex::players

#include "moc_merge_profiles_screen.cpp"
