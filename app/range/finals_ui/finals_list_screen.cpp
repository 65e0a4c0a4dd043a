/*
 * Lists a competition's finals as one card per supported event and takes a final through setup,
 * start, resume, locking and deletion. The repository is the source of truth: load() copies its
 * finals into m_finals and rebuild() makes fresh cards from them, so an action that changes a
 * final ends by loading again. Card taps and menu choices start coroutines that share one path:
 * confirmTargets() checks the lanes, the session starts or resumes, then live control opens. The
 * screen can be destroyed during an await, so the coroutines hold a QPointer to it and test that
 * before touching members. The closing function plugs these screens into the application's hooks.
 */
#include "range/finals_ui/finals_list_screen.h"

#include "competition/competition_repository.h"
#include "competition/finals/final_locked_exception.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/practice_finals_home.h"
#include "competition/publishing/finals_cloud_sync.h"
#include "players/player_repository.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/finals_ui/finals_connect_screen.h"
#include "range/finals_ui/finals_live_control_screen.h"
#include "range/finals_ui/finals_screens.h"
#include "range/finals_ui/finals_setup_screen.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

using range::contest::snackColours::failure;
using range::contest::snackColours::success;

constexpr int kFinalsSnackMs = 4000;
// The cards appear in this order. A stored final whose weapon matches neither event gets no card,
// because rebuild() walks this list and not m_finals.
const QList<training::EventType> kFinalsCardEvents { training::EventType::airPistol10m,
    training::EventType::airRifle10m };

// The choice rests on the session's wording: the match is case-sensitive, so changing the phrase
// "saved state" there silently switches the user to the lane message. An empty refusal, which
// open() passes when there is no session, also gets the lane message.
QString resumeFailureText(const QString& refusal)
{
    // The session names why; a missing or unreadable saved state is not a lane fault.
    if (refusal.contains(QStringLiteral("saved state"))) {
        return QStringLiteral("Could not resume the final — its saved state is missing or unreadable.");
    }
    return QStringLiteral("Could not resume the final — no lanes came live.");
}

} // namespace

// The session and the controller may be absent, and the code that uses them checks for that. The
// repository is used without a null check, so it has to be registered before a list screen is
// built. The screens pointer is kept as it is, so what it points to must outlive the list screen.
FinalsListServices FinalsListServices::registered(shell::ServiceLocator& locator, const FinalsScreens* screens)
{
    FinalsListServices services;
    services.screens = screens;
    services.repository = locator.lookup<finals::FinalsRepository>();
    services.session = shell::registeredOrNull<finals::FinalsSessionService>(locator);
    if (const std::shared_ptr<range::ControllerService> registered
        = shell::registeredOrNull<range::ControllerService>(locator)) {
        // The callback holds only a weak reference, so an open list screen does not keep the
        // controller service alive. Once the service is gone the callback returns an empty list,
        // which confirmTargets() reads as no lane connected.
        std::weak_ptr<range::ControllerService> controller = registered;
        services.connectedLanes = [controller] {
            QList<int> lanes;
            if (const auto service = controller.lock()) {
                for (const range::LaneState& lane : service->lanes().getConnectedLanes()) {
                    lanes << static_cast<int>(lane.lane);
                }
            }
            return lanes;
        };
    }
    return services;
}

// What a final offers depends on status and lock together. A complete, unlocked final gets both
// PDFs, lock and delete; a complete, locked one gets both PDFs and unlock; an unfinished, unlocked
// one gets delete alone. A locked final that is not complete gets an empty list, and makeCard()
// then disables its button. The value strings are the keys chooseMenu() compares against, so
// change both together.
QList<FinalMenuEntry> finalMenuEntries(const finals::Final& final)
{
    QList<FinalMenuEntry> entries;
    if (final.status == finals::FinalsStatus::complete) {
        entries << FinalMenuEntry { QStringLiteral("pdf"), QStringLiteral("Result PDF") }
                << FinalMenuEntry { QStringLiteral("detailed_pdf"), QStringLiteral("Detailed Report PDF") };
        entries << (final.isLocked
                ? FinalMenuEntry { QStringLiteral("unlock"), QStringLiteral("Unlock final") }
                : FinalMenuEntry { QStringLiteral("lock"), QStringLiteral("Lock final") });
    }
    if (!final.isLocked) {
        entries << FinalMenuEntry { QStringLiteral("delete"), QStringLiteral("Delete / reset final"), true };
    }
    return entries;
}

// An empty optional is the normal case of an event whose final has not been set up yet, not an
// error.
QString finalStatusLine(const std::optional<finals::Final>& final)
{
    if (!final) {
        return QStringLiteral("Not created");
    }
    QString line = QStringLiteral("Status: ") + finals::storedName(final->status);
    if (final->isLocked) {
        line += QStringLiteral("  ·  Locked");
    }
    return line;
}

FinalsListScreen::FinalsListScreen(
    FinalsListServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_bar(new range::contest::CompetitionTitleBar(QStringLiteral("Finals — Champion of Champions"), this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
    , m_cards(new QVBoxLayout(m_body))
{
    setObjectName(QStringLiteral("finalsListScreen"));
    QVBoxLayout* layout = range::contest::layOutScreen(this, m_bar);
    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // An equal minimum and maximum turns a QProgressBar into a busy indicator with no percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(120);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_cards->setContentsMargins(16, 16, 16, 16);
    m_cards->setSpacing(12);
    m_cards->addStretch(1);
    layout->addWidget(m_body, 1);
    rebuild();
    // The task is not awaited, since a constructor cannot suspend. A QCoro task starts running at
    // once and carries on after its handle is dropped, so the screen is returned to the caller
    // while the read may still be under way.
    load();
}

// Finals are matched by the stored event name, and the first match wins if a competition holds two
// for the same weapon. The result is a copy, so it stays valid when load() replaces m_finals.
std::optional<finals::Final> FinalsListScreen::finalFor(training::EventType event) const
{
    const QString weapon = training::toStoredName(event);
    const auto found = std::find_if(
        m_finals.begin(), m_finals.end(), [&weapon](const finals::Final& final) { return final.weapon == weapon; });
    return found == m_finals.end() ? std::nullopt : std::optional<finals::Final>(*found);
}

QCoro::Task<> FinalsListScreen::load()
{
    QPointer<FinalsListScreen> self(this);
    // The repository and the id are copied into the coroutine frame, so the read does not depend
    // on the screen's members while it is suspended.
    const auto repository = m_services.repository;
    const QString competitionId = m_competition.id;
    const QList<finals::Final> finals = co_await repository->getFinalsForCompetition(competitionId);
    if (!self) {
        co_return;
    }
    m_finals = finals;
    // Nothing here raises the flag again, so a later reload leaves the old cards visible until the
    // new ones replace them, without bringing back the spinner.
    m_loading = false;
    rebuild();
}

void FinalsListScreen::rebuild()
{
    m_spinner->setVisible(m_loading);
    m_body->setVisible(!m_loading);
    range::contest::retireItems(m_cards, 1);
    int at = 0;
    for (const training::EventType event : kFinalsCardEvents) {
        // Counting up from index 0 puts the pistol card first and the rifle card second, ahead of
        // the stretch the constructor added, which keeps them at the top of the body.
        m_cards->insertWidget(at++, makeCard(event));
    }
}

QWidget* FinalsListScreen::makeCard(training::EventType event)
{
    const std::optional<finals::Final> final = finalFor(event);
    // Without a final a tap on the card does nothing; creating one goes through the Create button
    // alone.
    std::function<void()> onTap = [] {};
    if (final) {
        // The lambda owns its copy of the final, and open() takes its argument by value. Both
        // matter: a reload inside open() retires this card, and with it the lambda, while the
        // coroutine is still running.
        onTap = [this, final] { open(*final); };
    }
    auto* card = new range::contest::TapCard(onTap, m_body);
    // open() rebuilds this name to find the card and pop up its menu, so the prefix and the event
    // name must stay the same in both places.
    card->setObjectName(QStringLiteral("finalCard_") + training::toStoredName(event));
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    const bool pistol = event == training::EventType::airPistol10m;
    // The kit's painted pistol or target, and a locked final's painted lock: the range machine's
    // fonts draw those characters in colour or as empty boxes.
    row->addWidget(range::contest::makeSignLabel(QStringLiteral("cardIcon"),
        pistol ? shell::KitIcon::pistol : shell::KitIcon::targetCross, card, 28, shell::palette::text));
    auto* texts = new QVBoxLayout;
    texts->addWidget(range::contest::makeLabel(
        QStringLiteral("cardTitle"), eventLabel(event) + QStringLiteral(" Final"), card, 15, true));
    auto* statusRow = new QHBoxLayout;
    if (final && final->isLocked) {
        statusRow->addWidget(range::contest::makeSignLabel(
            QStringLiteral("cardLockSign"), shell::KitIcon::lock, card, 16, shell::palette::textMuted));
    }
    statusRow->addWidget(
        range::contest::makeLabel(QStringLiteral("cardStatus"), finalStatusLine(final), card), 1);
    texts->addLayout(statusRow);
    row->addLayout(texts, 1);
    if (!final) {
        QPushButton* createButton
            = range::contest::makeButton(QStringLiteral("createButton"), QStringLiteral("Create"), card);
        connect(createButton, &QPushButton::clicked, this, [this, event] { create(event); });
        row->addWidget(createButton);
        return card;
    }
    auto* menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("menuButton"));
    menuButton->setText(QStringLiteral("\u22EE"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    for (const FinalMenuEntry& entry : finalMenuEntries(*final)) {
        QAction* action = menu->addAction(entry.label);
        action->setObjectName(QStringLiteral("menu_") + entry.value);
        action->setData(entry.value);
        const QString value = entry.value;
        // chooseMenu() takes both arguments by value for the same reason as open(): its own reload
        // replaces the card, the menu and this connection before it has finished.
        connect(action, &QAction::triggered, this, [this, final, value] { chooseMenu(*final, value); });
    }
    menuButton->setMenu(menu);
    menuButton->setEnabled(!menu->isEmpty());
    row->addWidget(menuButton);
    row->addWidget(range::contest::makeLabel(QStringLiteral("cardArrow"), QStringLiteral("\u203A"), card, 18));
    return card;
}

// Passing an empty optional tells the setup screen that there is no existing final to edit; open()
// passes the stored one instead.
QCoro::Task<> FinalsListScreen::create(training::EventType event)
{
    QPointer<FinalsListScreen> self(this);
    const competition::Competition competition = m_competition;
    const std::optional<finals::Final> none;
    std::optional<finals::Final> made = co_await openFinalsSetup(m_services.screens, this, competition, event, none);
    if (!self) {
        co_return;
    }
    co_await afterSetup(made);
}

// The order of the tests decides the outcome. A final still in setup returns to the setup screen;
// one the session already holds goes straight to live control; a finished one only shows its menu;
// anything else has its targets confirmed and is then resumed.
QCoro::Task<> FinalsListScreen::open(finals::Final final)
{
    QPointer<FinalsListScreen> self(this);
    const QString title = finalTitle(final.weapon);
    if (final.status == finals::FinalsStatus::setup) {
        const competition::Competition competition = m_competition;
        const training::EventType event = finalsEventOf(final.weapon);
        const std::optional<finals::Final> existing = final;
        std::optional<finals::Final> made = co_await openFinalsSetup(m_services.screens, this, competition, event, existing);
        if (!self) {
            co_return;
        }
        co_await afterSetup(made);
        co_return;
    }
    const auto session = m_services.session;
    // This comes before the test for finished finals, so a complete or aborted final that is still
    // loaded opens live control rather than its menu. It also avoids confirming lanes and resuming
    // a final that is already held.
    if (session && session->isLoaded() && session->final() && session->final()->id == final.id) {
        co_await openFinalsLiveControl(m_services.screens, this, title);
        if (self) {
            // Status or lock may have changed while live control was open, so the cards are read
            // afresh.
            co_await self->load();
        }
        co_return;
    }
    if (final.status == finals::FinalsStatus::complete || final.status == finals::FinalsStatus::aborted) {
        // Finished and not loaded: nothing to resume; its menu holds what can be done with it.
        const QString cardName
            = QStringLiteral("finalCard_") + training::toStoredName(finalsEventOf(final.weapon));
        QWidget* card = findChild<QWidget*>(cardName);
        auto* button = card ? card->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
        if (button && button->menu() && !button->menu()->isEmpty()) {
            // popup() returns at once, unlike exec(), so this coroutine ends while the menu is
            // still open. The choice arrives later through the action's own connection to
            // chooseMenu().
            button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        }
        co_return;
    }
    const bool ready = co_await confirmTargets(final);
    if (!self || !ready) {
        co_return;
    }
    if (!session) {
        range::contest::showSnack(this, resumeFailureText(QString()), failure, kFinalsSnackMs);
        co_return;
    }
    // The session answers with a reason for refusing, and an empty string means the final was
    // resumed.
    const QString refusal = co_await session->resumeFinal(final.id);
    if (!self) {
        co_return;
    }
    if (!refusal.isEmpty()) {
        range::contest::showSnack(this, resumeFailureText(refusal), failure, kFinalsSnackMs);
        co_return;
    }
    co_await openFinalsLiveControl(m_services.screens, this, title);
    if (self) {
        co_await self->load();
    }
}

// Shared end of create() and of reopening a final in setup. An empty optional means setup was left
// without a saved final, and then the list is only reloaded. Otherwise the lanes are confirmed and
// the final started.
QCoro::Task<> FinalsListScreen::afterSetup(std::optional<finals::Final> made)
{
    QPointer<FinalsListScreen> self(this);
    if (made) {
        const bool ready = co_await confirmTargets(*made);
        if (!self) {
            co_return;
        }
        if (ready) {
            const auto session = m_services.session;
            // The preset text is never shown; being non-empty, it sends a missing session into the
            // failure branch below.
            QString refusal = QStringLiteral("no session");
            if (session) {
                refusal = co_await session->startFinal(made->id);
                if (!self) {
                    co_return;
                }
            }
            if (refusal.isEmpty()) {
                const QString title = finalTitle(made->weapon);
                co_await openFinalsLiveControl(m_services.screens, this, title);
                if (!self) {
                    co_return;
                }
            } else {
                range::contest::showSnack(this,
                    QStringLiteral("Could not start the final — the connected targets did not ACK. Check "
                                   "power/network and try again."),
                    failure, kFinalsSnackMs);
            }
        }
    }
    // Reached after a failed start or unconfirmed targets too, so a final that was saved but not
    // started still shows up on its card.
    co_await load();
}

// Answers whether the final's lanes are ready, opening the connect screen only if one is missing.
// Entries on lanes 3, 1 and 3 give the list 1, 3: with lanes 1, 2 and 3 connected the answer is
// true at once, while with only 1 and 2 connected the user is sent to connect both 1 and 3.
QCoro::Task<bool> FinalsListScreen::confirmTargets(finals::Final final)
{
    QPointer<FinalsListScreen> self(this);
    const auto repository = m_services.repository;
    const QList<finals::FinalsEntry> entries = co_await repository->getFinalsEntries(final.id);
    if (!self) {
        co_return false;
    }
    QList<int> lanes;
    for (const finals::FinalsEntry& entry : entries) {
        if (!lanes.contains(entry.lane)) {
            lanes << entry.lane;
        }
    }
    std::sort(lanes.begin(), lanes.end());
    // This has to come before the all_of test, which is true for an empty range and would report a
    // final without finalists as ready.
    if (lanes.isEmpty()) {
        co_return false;
    }
    // No callback is set when the controller was not registered; that counts as nothing connected
    // and leads to the connect screen.
    const QList<int> connected = m_services.connectedLanes ? m_services.connectedLanes() : QList<int>();
    if (std::all_of(
            lanes.begin(), lanes.end(), [&connected](int lane) { return connected.contains(lane); })) {
        co_return true;
    }
    const QString title = finalTitle(final.weapon);
    const bool started = co_await openFinalsConnect(m_services.screens, this, lanes, title);
    // If the list screen went away while the connect screen was up, the answer is false whatever
    // the user did there.
    co_return self&& started;
}

QCoro::Task<> FinalsListScreen::chooseMenu(finals::Final final, QString value)
{
    QPointer<FinalsListScreen> self(this);
    const auto repository = m_services.repository;
    if (value == QLatin1String("pdf") || value == QLatin1String("detailed_pdf")) {
        const bool detailed = value == QLatin1String("detailed_pdf");
        const FinalsScreens* screens = m_services.screens;
        // Gives the reference below something to bind to when there is no screens object. An empty
        // function tests false, so that case and an unset report builder both end in the "not
        // available yet" message.
        const std::function<void(QWidget*, const finals::Final&)> none;
        const auto& build = !screens ? none : detailed ? screens->detailedReport : screens->resultPdf;
        if (build) {
            build(this, final);
        } else {
            range::contest::showSnack(this,
                (detailed ? QStringLiteral("Detailed Report PDF") : QStringLiteral("Result PDF"))
                    + QStringLiteral(" is not available yet."),
                failure, kFinalsSnackMs);
        }
        co_return;
    }
    if (value == QLatin1String("lock") || value == QLatin1String("unlock")) {
        const bool lock = value == QLatin1String("lock");
        co_await repository->setFinalLocked(final.id, lock);
        if (!self) {
            co_return;
        }
        // The reload runs before the message, so the card already shows the new lock state and
        // menu when the snack appears.
        co_await load();
        if (!self) {
            co_return;
        }
        range::contest::showSnack(this,
            lock ? QStringLiteral("Final locked \U0001F512") : QStringLiteral("Final unlocked"), success,
            kFinalsSnackMs);
        co_return;
    }
    // Anything that is not exactly "delete" stops here, so an entry added to the menu without a
    // branch above cannot fall through into deletion.
    if (value != QLatin1String("delete")) {
        co_return;
    }
    range::contest::ConfirmQuestion question;
    question.title = QStringLiteral("Delete this final?");
    question.text
        = QStringLiteral("Removes the final, its finalists and its shot log so you can create it again "
                         "from scratch. The qualification results are untouched.");
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = failure;
    const bool yes = co_await range::contest::askQuestion(this, question);
    if (!self || !yes) {
        co_return;
    }
    const auto session = m_services.session;
    // Only a session holding this very final is closed, and before its records are deleted; a
    // session holding another final is left alone.
    if (session && session->final() && session->final()->id == final.id) {
        session->closeFinal();
    }
    try {
        co_await repository->deleteFinal(final.id);
    } catch (const finals::FinalLockedException&) {
        // The menu hides Delete for a locked final, but it was built from the last load, so the
        // stored final may have been locked since. C++ does not allow co_await inside a handler,
        // so any awaited step would have to go after the try block.
        if (self) {
            range::contest::showSnack(
                this, QStringLiteral("This final is locked. Unlock it first."), failure, kFinalsSnackMs);
        }
        co_return;
    }
    if (self) {
        co_await load();
    }
}

// Both references are used again after the await, so the locator and the screens must outlive the
// whole call. The context widget may vanish meanwhile, which is why it is held by a QPointer.
QCoro::Task<> openPracticeFinals(shell::ServiceLocator& locator, const FinalsScreens& screens, QWidget* context)
{
    QPointer<QWidget> shown(context);
    finals::PracticeFinalsHome home(
        locator.lookup<competition::CompetitionRepository>(), locator.lookup<players::PlayerRepository>());
    const competition::Competition practice = co_await home.ensurePracticeFinalsHome();
    if (!range::contest::isStillShown(shown)) {
        co_return;
    }
    // The list screen is created only once a navigator is found; without one nothing is built and
    // the call ends quietly.
    if (shell::Navigator* nav = shell::Navigator::of(shown.data())) {
        nav->push(new FinalsListScreen(FinalsListServices::registered(locator, &screens), practice));
    }
}

namespace
{

// The finals list of the final the application stopped in, where it resumes; none without one.
QCoro::Task<QWidget*> interruptedFinalList(shell::ServiceLocator& locator, const FinalsScreens& screens)
{
    // A missing service is treated as having no interrupted final, so asking early yields null
    // instead of a failed lookup.
    if (!locator.isRegistered<finals::FinalsRepository>()
        || !locator.isRegistered<competition::CompetitionRepository>()) {
        co_return nullptr;
    }
    std::shared_ptr<finals::FinalsRepository> finals = locator.lookup<finals::FinalsRepository>();
    std::shared_ptr<competition::CompetitionRepository> competitions
        = locator.lookup<competition::CompetitionRepository>();
    const std::optional<finals::Final> interrupted = co_await finals->findInterruptedFinal();
    if (!interrupted) {
        co_return nullptr;
    }
    const std::optional<competition::Competition> competition
        = co_await competitions->getCompetition(interrupted->competitionId);
    // An interrupted final whose competition cannot be found is not offered, since the list screen
    // needs the competition to show it.
    if (!competition) {
        co_return nullptr;
    }
    co_return new FinalsListScreen(FinalsListServices::registered(locator, &screens), *competition);
}

} // namespace

// The stored callbacks capture the locator and the finals screens by reference, so both must live
// as long as any of the hooks can be called.
void registerFinalsScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    range::contest::CompetitionScreens& competitionScreens, FinalsScreens& finals,
    range::CompetitionDashboardPages& dashboardPages)
{
    // Put in before the registry holds the finals services: each builder finds them as it builds.
    roles.interruptedFinalOffer
        = [&locator, &finals] { return interruptedFinalList(locator, finals); };
    competitionScreens.finals = [&locator, &finals](const competition::Competition& competition) -> QWidget* {
        return new FinalsListScreen(FinalsListServices::registered(locator, &finals), competition);
    };
    // The captures of a coroutine lambda live in the function object, not in the coroutine frame.
    // The locator is therefore read before the first await, and only locals are touched after it;
    // keep to that when adding steps.
    finals.setup
        = [&locator](QWidget* context, competition::Competition competition, training::EventType event,
              std::optional<finals::Final> existing) -> QCoro::Task<std::optional<finals::Final>> {
        auto* screen = new FinalsSetupScreen(locator.lookup<competition::CompetitionRepository>(),
            locator.lookup<finals::FinalsRepository>(), std::move(competition), event, std::move(existing));
        if (const std::shared_ptr<competition::FirebaseFinalsSyncService> registered
            = shell::registeredOrNull<competition::FirebaseFinalsSyncService>(locator)) {
            // The announcement is held by the screen, and the weak reference keeps it from
            // prolonging the sync service's life. If the service has gone by then, the created
            // final is simply not pushed.
            std::weak_ptr<competition::FirebaseFinalsSyncService> sync = registered;
            screen->setCreatedAnnouncement([sync](competition::Competition competition, finals::Final final,
                                               QList<finals::FinalsEntry> entries) {
                if (const auto service = sync.lock()) {
                    service->pushFinalCreated(std::move(competition), std::move(final), std::move(entries));
                }
            });
        }
        // Shared between the signal handler and this coroutine, so the result can be read after
        // the wait without touching the screen, which may be gone. If the screen never finishes,
        // the optional stays empty and afterSetup() treats it as nothing saved.
        auto saved = std::make_shared<std::optional<finals::Final>>();
        QObject::connect(screen, &range::contest::CompetitionResultScreen::finished, screen,
            [screen, saved](bool) { *saved = screen->saved(); });
        co_await range::contest::pushAndWait(context, screen);
        co_return *saved;
    };
    finals.connect
        = [&locator](QWidget* context, QList<int> lanes, QString title) -> QCoro::Task<bool> {
        auto* screen
            = new FinalsConnectScreen(FinalsConnectServices::registered(locator), std::move(lanes), title);
        // This result becomes the answer of confirmTargets(), so false keeps the final from being
        // started or resumed.
        co_return co_await range::contest::pushAndWait(context, screen);
    };
    finals.liveControl = [&locator](QWidget* context, QString title) -> QCoro::Task<> {
        co_await range::contest::pushAndWait(
            context, new FinalsLiveControlScreen(FinalsLiveControlServices::registered(locator), title));
    };
    // The returned task is dropped and runs on by itself; the dashboard is not told when the
    // practice list opens or if it does not.
    dashboardPages.practiceFinals
        = [&locator, &finals](QWidget* dashboard) { openPracticeFinals(locator, finals, dashboard); };
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_list_screen.cpp"
