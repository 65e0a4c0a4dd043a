/*
 * Runs the wizard's window: it wires services and dialogs into a CompSetupFlow, which holds the
 * state, and draws one body at a time from that state. Control goes round in a loop: a tap calls
 * the flow, the flow emits changed, redraw builds a fresh body, and its widgets carry the next
 * taps. When the flow needs an answer, it calls one of the callbacks made by prompts. Lane counts
 * and group summaries are cached in the screen, filled by coroutines started while drawing, and
 * lead to another redraw.
 */
#include "range/relay_run/ui/comp_setup_screen.h"

#include "range/relay_run/ui/comp_setup_dialogs.h"
#include "range/relay_run/ui/comp_setup_look.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/event_chip.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/controller/target_links.h"
#include "range/dashboard/ui/lane_test_toolbar.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/ws_server.h"
#include "range/registry/range_registry.h"
#include "range/relay_run/relay_run_texts.h"
#include "range/scheduling/ui/assign_relay_screen.h"
#include "range/usb_backup/ui/usb_backup_dialogs.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/navigator.h"
#include "shell/ui/reveal_text.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tarvex::range::contest
{

namespace
{

QColor setupKindColour(SetupMessageKind kind)
{
    switch (kind) {
    case SetupMessageKind::success:
        return snackColours::success;
    case SetupMessageKind::warning:
        return snackColours::notice;
    case SetupMessageKind::error:
        return snackColours::failure;
    }
    return snackColours::notice;
}

// Colours both the relay's badge and its Start button, so the two agree; a value outside the enum
// is blue like a pending relay.
QColor relayStatusColour(competition::RelayStatus status)
{
    switch (status) {
    case competition::RelayStatus::completed:
        return kSetupGreen;
    case competition::RelayStatus::active:
        return kSetupOrange;
    case competition::RelayStatus::pending:
        return kSetupBlue;
    }
    return kSetupBlue;
}

QString competitionStatusWord(competition::CompetitionStatus status)
{
    switch (status) {
    case competition::CompetitionStatus::created:
        return QStringLiteral("Created");
    case competition::CompetitionStatus::registration:
        return QStringLiteral("Registration Open");
    case competition::CompetitionStatus::active:
        return QStringLiteral("In Progress");
    case competition::CompetitionStatus::completed:
        return QStringLiteral("Completed");
    }
    return QStringLiteral("Created");
}

// An empty step's lines, under the kit's sign when one is given: the range machine's fonts draw
// picture characters in colour or as empty boxes.
QWidget* centredMessage(
    const QString& objectName, const QStringList& lines, std::optional<shell::KitIcon> sign = std::nullopt)
{
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    // Equal stretches above and below keep the lines in the middle; a widget added to this layout
    // afterwards lands under the lower stretch.
    layout->addStretch(1);
    if (sign) {
        layout->addWidget(
            makeSignLabel(objectName + QStringLiteral("Sign"), *sign, page, 48), 0, Qt::AlignHCenter);
    }
    for (const QString& line : lines) {
        QLabel* label = makeLabel(QString(), line, page);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

// The match number wins whenever it is present, even as an empty string; the short code is only
// the fallback.
QString matchLabelOf(const competition::CompEvent& event)
{
    return event.matchNumber ? *event.matchNumber : competition::eventTypeShortCode(event.eventType);
}

// Compares distances and not event types, so a match of another type counts when it has the
// group's distance. With a group at 50 and a player's events at 50, 10 and 50, the two at 50 come
// back in their stored order. A player without an entry gives an empty list.
QList<competition::CompEvent> matchesAtDistance(
    const CompSetupState& state, const QString& playerId, const competition::RelayGroup& group)
{
    QList<competition::CompEvent> matches;
    const int distance = competition::eventDistance(groupEventType(group));
    for (const competition::CompEvent& event : state.playerEvents.value(playerId)) {
        if (competition::eventDistance(event.eventType) == distance) {
            matches.append(event);
        }
    }
    return matches;
}

} // namespace

// Repository, scanner and settings are looked up once here, while session and resume are functions
// that ask the locator at each call, so a session registered later is still found. These functions
// hold the locator by reference, so it must outlive the flow.
CompSetupServices CompSetupScreen::registeredServices(shell::ServiceLocator& locator)
{
    CompSetupServices services;
    services.repository = shell::registeredOrNull<competition::CompetitionRepository>(locator);
    services.controller = range::runningControllerService();
    // Opening the wizard starts a controller when none is running; a running one is used as it is.
    if (!services.controller) {
        services.controller = range::startControllerService(locator);
    }
    // A bare pointer owns nothing, so the scanner must be kept alive elsewhere for as long as the
    // wizard uses it.
    services.scanner = shell::registeredOrNull<target::NetworkScan>(locator).get();
    services.settings = shell::registeredOrNull<shell::AppSettingsRepository>(locator);
    services.session = [&locator] { return shell::registeredOrNull<range::CompSession>(locator).get(); };
    services.resume = [&locator] { return shell::registeredOrNull<range::RelayResume>(locator).get(); };
    // Registry and clock both come from the display link running at the time of the call, so they
    // follow a link started or stopped later. Without a link there is no registry, and the clock
    // falls back to the system time.
    services.laneDisplays = []() -> range::LaneDisplayRegistry* {
        range::ControllerDisplayLink* link = range::runningDisplayLink();
        return link ? link->registry() : nullptr;
    };
    services.laneDisplayClockMs = [] {
        range::ControllerDisplayLink* link = range::runningDisplayLink();
        return link ? link->server().nowMs() : QDateTime::currentMSecsSinceEpoch();
    };
    return services;
}

// The order matters: the flow comes first because the title bar asks it for a title, the bar's
// widgets and m_bodyLayout must exist before redraw writes to them, and changed is connected
// before open so that the changes made there are drawn. The first redraw shows the flow's initial
// state.
CompSetupScreen::CompSetupScreen(CompSetupServices services,
    std::function<CompetitionUiServices()> competitionUi, CompSetupInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_competitionUi(std::move(competitionUi))
{
    setObjectName(QStringLiteral("compSetupScreen"));
    const bool hasController = services.controller != nullptr;
    // Copied before services is moved into the flow, because the chip below still needs both and
    // the moved-from members can no longer be relied on.
    std::shared_ptr<range::ControllerService> controller = services.controller;
    std::shared_ptr<shell::AppSettingsRepository> settings = services.settings;
    m_flow = std::make_unique<CompSetupFlow>(std::move(services), prompts());
    m_bar = new CompetitionTitleBar(m_flow->title(), this);
    QVBoxLayout* layout = layOutScreen(this, m_bar, false);
    connect(m_bar, &CompetitionTitleBar::backRequested, this, [this] { m_flow->back(); });
    if (hasController) {
        auto* chip = new range::ControllerIdentityChip(controller, settings, [] {
            range::ControllerDisplayLink* link = range::runningDisplayLink();
            return link ? link->tabletAddresses() : QStringList();
        });
        chip->setObjectName(QStringLiteral("controllerIdentityChip"));
        m_bar->addWidget(chip);
    }
    m_stepLabel = makeLabel(QStringLiteral("stepLabel"), m_flow->stepLabel(), m_bar);
    m_bar->addWidget(m_stepLabel);
    // Null when no function for the UI services was given or when the backup service is of another
    // class. A null service hides the button and makes the backup coroutines return at once.
    m_usbBackup = m_competitionUi
        ? std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(m_competitionUi().usbBackup)
        : nullptr;
    m_usbButton = m_bar->addIconAction(QStringLiteral("usbBackup"), shell::KitIcon::usbOff, QString());
    connect(m_usbButton, &QToolButton::clicked, this, [this] { toggleUsbBackup(); });
    m_bodyLayout = new QVBoxLayout;
    layout->addLayout(m_bodyLayout, 1);
    connect(m_flow.get(), &CompSetupFlow::changed, this, [this] { redraw(); });
    // The target step reads the scanner directly for its SCAN button and its rows, so it has to
    // follow the scanner's signals. The other steps show nothing of the scanner, and rebuilding
    // them at each signal would be wasted work.
    if (target::NetworkScan* scanner = m_flow->services().scanner) {
        connect(scanner, &target::NetworkScan::devicesChanged, this, [this] {
            if (m_flow->state().currentStep == 2) {
                redraw();
            }
        });
        connect(scanner, &target::NetworkScan::statusChanged, this, [this] {
            if (m_flow->state().currentStep == 2) {
                redraw();
            }
        });
    }
    redraw();
    m_flow->open(std::move(inputs));
}

// After openDashboard this is the second call, so screenClosed has to bear being called twice.
CompSetupScreen::~CompSetupScreen()
{
    m_flow->screenClosed();
}

QString CompSetupScreen::stepLabelText() const
{
    return m_stepLabel->text();
}

// Makes the callbacks through which the flow asks the operator or moves to another screen. The
// flow may call them when the screen is already gone, so each tests the QPointer first and then
// answers false or no value, or simply returns. The coroutines take their arguments by value,
// because the frame must keep them during the wait.
CompSetupPrompts CompSetupScreen::prompts()
{
    CompSetupPrompts prompts;
    QPointer<CompSetupScreen> self(this);
    prompts.askResume = [self](Json row) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        co_return co_await askResumeRelay(self, row);
    };
    prompts.confirmMissingLaneDisplays = [self](QStringList lines) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        co_return co_await range::confirmMissingPrimaryDisplays(self, lines);
    };
    // A tap outside the dialog gives no value, the same as a screen that is gone, while the Cancel
    // button gives "cancel"; the flow has to expect both.
    prompts.noRelays = [self](int players, int relays, int targets) -> QCoro::Task<std::optional<QString>> {
        if (!self) {
            co_return std::nullopt;
        }
        const QStringList texts { noRelaysText(players, relays, targets) };
        const QList<std::pair<QString, QString>> buttons { { QStringLiteral("Cancel"),
                                                               QStringLiteral("cancel") },
            { QStringLiteral("Set Up Manually"), QStringLiteral("manual") },
            { QStringLiteral("Auto-Create %1 Relays").arg(relays), QStringLiteral("create") } };
        co_return co_await askSetupChoice(
            self, QStringLiteral("noRelaysDialog"), QStringLiteral("No relays set up"), texts, buttons);
    };
    prompts.targetMismatch
        = [self](int expected, int found, int players) -> QCoro::Task<std::optional<QString>> {
        if (!self) {
            co_return std::nullopt;
        }
        const MismatchTexts texts = targetMismatchTexts(expected, found, players);
        const QStringList lines { texts.first, texts.second };
        const QList<std::pair<QString, QString>> buttons { { QStringLiteral("Cancel"),
                                                               QStringLiteral("cancel") },
            { QStringLiteral("Scan Again"), QStringLiteral("scan") },
            { QStringLiteral("Continue with %1").arg(found), QStringLiteral("continue") } };
        // The sign tells the two cases apart: orange warning for missing targets, blue information
        // for any other mismatch.
        const SetupChoiceSign sign = texts.missing ? SetupChoiceSign { shell::KitIcon::warning, kSetupOrange }
                                                   : SetupChoiceSign { shell::KitIcon::info, kSetupBlue };
        std::optional<QString> answer = co_await askSetupChoice(self, QStringLiteral("targetMismatchDialog"),
            QStringLiteral("Target Mismatch"), lines, buttons, sign);
        // A tap outside counts as Cancel here, so no value from this prompt means only that the
        // screen was gone at the start. After the wait only the local answer is read, so it does
        // not matter if the screen went away under the dialog.
        co_return answer.value_or(QStringLiteral("cancel"));
    };
    prompts.openRelaySetup = [self]() -> QCoro::Task<> {
        if (!self || !self->m_flow->state().selectedCompetition) {
            co_return;
        }
        const CompetitionScreens* screens = self->m_competitionUi ? self->m_competitionUi().screens : nullptr;
        co_await pushAndWait(self, buildRelaySetupScreen(screens, *self->m_flow->state().selectedCompetition));
    };
    prompts.openLaneAssignment = [self](competition::Relay relay, QList<int> lanes) -> QCoro::Task<bool> {
        if (!self || !self->m_flow->state().selectedCompetition || !self->m_flow->state().selectedGroup) {
            co_return false;
        }
        const CompSetupState& state = self->m_flow->state();
        auto* screen = new AssignRelayScreen(
            self->m_competitionUi ? self->m_competitionUi() : CompetitionUiServices {},
            *state.selectedCompetition, *state.selectedGroup, relay, lanes);
        co_return co_await pushAndWait(self, screen);
    };
    prompts.message = [self](const QString& text, SetupMessageKind kind, int durationMs) {
        if (self) {
            showSnack(self, text, setupKindColour(kind), durationMs);
        }
    };
    // The flow can await the whole offer, so its next step can be held back until the drive
    // question is settled.
    prompts.usbPreStart = [self]() -> QCoro::Task<> {
        if (self) {
            co_await self->offerUsbBackup();
        }
    };
    prompts.openDashboard = [self] {
        if (self) {
            self->openDashboard();
        }
    };
    prompts.close = [self] {
        if (self) {
            if (shell::Navigator* nav = shell::Navigator::of(self)) {
                nav->pop();
            }
        }
    };
    return prompts;
}

bool CompSetupScreen::usbBackupActive() const
{
    return m_usbBackup && m_usbBackup->isUsbBackupActive();
}

// Sets the backup up when it is off and disconnects it when it is on. The button's click drops the
// returned task; a QCoro task runs on regardless, so after each wait the QPointer must be tested
// before the screen is touched. Only a successful change redraws, which brings the button's icon
// up to date.
QCoro::Task<> CompSetupScreen::toggleUsbBackup()
{
    if (!m_usbBackup) {
        co_return;
    }
    QPointer<CompSetupScreen> self(this);
    if (!m_usbBackup->isUsbBackupActive()) {
        // A copy, so that a different choice made during the dialog does not reach the setup
        // already under way.
        const std::optional<competition::Competition> competition = m_flow->state().selectedCompetition;
        const bool taken = co_await range::usb_backup::setUpUsbBackup(this, m_usbBackup, competition);
        if (self && taken) {
            showSnack(this, QStringLiteral("USB backup enabled"), QColor(0x4C, 0xAF, 0x50));
            redraw();
        }
        co_return;
    }
    const bool stopped = co_await range::usb_backup::disconnectUsbBackup(this, m_usbBackup);
    if (self && stopped) {
        redraw();
    }
}

// Reached through usbPreStart. An active backup is started for the chosen competition without
// asking; otherwise the operator is asked for a drive, and no answer means no backup. An empty
// list of volumes is passed on as well, so the prompt has to cope with finding no drive.
QCoro::Task<> CompSetupScreen::offerUsbBackup()
{
    if (!m_usbBackup || !m_flow->state().selectedCompetition) {
        co_return;
    }
    // The service and the competition live in the coroutine's own frame, so the calls below do not
    // depend on the screen's members while they wait.
    std::shared_ptr<range::usb_backup::UsbBackupService> usb = m_usbBackup;
    const competition::Competition competition = *m_flow->state().selectedCompetition;
    if (usb->isUsbBackupActive()) {
        co_await usb->startCompetitionBackup(competition);
        co_return;
    }
    QPointer<CompSetupScreen> self(this);
    const QStringList volumes = usb->listRemovableVolumes();
    const std::optional<QString> drive = co_await range::usb_backup::promptUsbBackupDrive(this, volumes);
    if (self && drive) {
        co_await range::usb_backup::backUpOnDrive(usb, *drive, competition);
    }
}

// Hands over to the dashboard at most once: m_handedOver stops a second call from replacing the
// route again. It is set only after a navigator is found, so a call without one leaves a later
// call free to succeed.
void CompSetupScreen::openDashboard()
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr || m_handedOver) {
        return;
    }
    m_handedOver = true;
    // The flow hears of the closing before the route is replaced, while the screen is still whole.
    m_flow->screenClosed();
    nav->replace(shell::buildRangeDashboard(nav->shellRoutes().roles));
}

// Draws at once, or only notes the request when a draw is already running. A coroutine started
// inside drawBody can finish without waiting and call redraw from there; a nested draw would then
// replace m_body while the outer one is still building its own. The flag makes the loop run again
// instead: two such calls in one pass cost one extra pass, not two.
void CompSetupScreen::redraw()
{
    if (m_drawing) {
        m_redrawAgain = true;
        return;
    }
    m_drawing = true;
    do {
        // Cleared before the draw and not after it, so that a request made during drawBody is
        // kept.
        m_redrawAgain = false;
        drawBody();
    } while (m_redrawAgain);
    m_drawing = false;
}

// Rebuilds the body instead of patching the old one, so whatever must survive a redraw belongs in
// the flow or in the screen's members. Loading goes before recovering, and both go before the
// step; any step number other than 0, 1 and 2 shows the review.
void CompSetupScreen::drawBody()
{
    const CompSetupState& state = m_flow->state();
    m_bar->setTitle(m_flow->title());
    m_usbButton->setVisible(state.selectedCompetition.has_value() && m_usbBackup != nullptr);
    m_bar->showUsbBackupState(m_usbButton, usbBackupActive());
    m_stepLabel->setText(m_flow->stepLabel());
    if (m_body != nullptr) {
        retire(m_body);
        m_body = nullptr;
    }
    QWidget* body = nullptr;
    if (state.isLoading) {
        body = centredMessage(QStringLiteral("setupLoading"), { QStringLiteral("Loading...") });
    } else if (state.isRecovering) {
        body = buildRecoveringView();
    } else {
        switch (state.currentStep) {
        case 0:
            body = buildCompetitionStep();
            break;
        case 1:
            body = buildRelayStep();
            break;
        case 2:
            body = buildTargetStep();
            break;
        default:
            body = buildReviewStep();
            break;
        }
    }
    m_body = body;
    m_bodyLayout->addWidget(body);
}

QWidget* CompSetupScreen::buildCompetitionStep()
{
    const CompSetupState& state = m_flow->state();
    if (state.competitions.isEmpty()) {
        return centredMessage(QStringLiteral("noCompetitions"),
            { QStringLiteral("No active competitions"),
                QStringLiteral("Create a competition from the home screen first") },
            shell::KitIcon::trophy);
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("competitionList"));
    auto* column = new QVBoxLayout(list);
    // Inside this loop competition is both a variable and a namespace. Before :: C++ ignores
    // variables in the lookup, so competition::CompetitionStatus still finds the namespace.
    for (const competition::Competition& competition : state.competitions) {
        auto* card = new TapCard([this, competition] { m_flow->chooseCompetition(competition); }, list);
        card->setObjectName(QStringLiteral("competitionCard"));
        auto* row = new QHBoxLayout(card);
        row->addWidget(makeSignLabel(
            QStringLiteral("competitionCardSign"), shell::KitIcon::trophy, card, 24, shell::palette::text));
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeLabel(QStringLiteral("competitionName"), competition.name, card, 0, true));
        const QString word = competitionStatusWord(competition.status);
        // Only an absent venue is replaced: an active competition without one reads "No venue | In
        // Progress".
        texts->addWidget(makeLabel(QStringLiteral("competitionLine"),
            QStringLiteral("%1 | %2").arg(competition.venue.value_or(QStringLiteral("No venue")), word),
            card));
        row->addLayout(texts, 1);
        const QColor tint = competition.status == competition::CompetitionStatus::active ? kSetupGreen
            : competition.status == competition::CompetitionStatus::registration         ? kSetupBlue
                                                                            : kSetupGrey;
        row->addWidget(makeLabel(QStringLiteral("competitionStatusChip"), word, card, 0, true, tint));
        column->addWidget(card);
    }
    column->addStretch(1);
    return setupScroll(list);
}

// No groups gives a message, groups without relay choices give the group list, and otherwise the
// relays are listed by day. The cards take their lane counts from m_laneCounts, which may still be
// empty, so they can show 0 lanes until the counts arrive and a redraw corrects them.
QWidget* CompSetupScreen::buildRelayStep()
{
    const CompSetupState& state = m_flow->state();
    if (state.relayGroups.isEmpty()) {
        const QString name = state.selectedCompetition ? state.selectedCompetition->name : QString();
        return centredMessage(QStringLiteral("noRelayGroups"),
            { QStringLiteral("No relay groups for this range in \"%1\"").arg(name),
                QStringLiteral("Add events matching this range type to the competition") });
    }
    if (state.relayChoices.isEmpty()) {
        return buildGroupList();
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("relayList"));
    auto* column = new QVBoxLayout(list);
    // An ordered map, so the days come out ascending; a relay without a day goes under Day 1.
    // Three relays with day 2, no day and day 1 give Day 1 with the second and the third, then Day
    // 2 with the first.
    std::map<int, QList<std::pair<competition::RelayGroup, competition::Relay>>> byDay;
    for (const auto& choice : state.relayChoices) {
        byDay[choice.second.scheduledDay.value_or(1)].append(choice);
    }
    column->addWidget(makeLabel(QStringLiteral("relayHeadline"),
        relayListHeadline(static_cast<int>(state.relayChoices.size()), static_cast<int>(byDay.size())),
        list));
    for (const auto& [day, choices] : byDay) {
        column->addWidget(makeLabel(
            QStringLiteral("dayHeader"), QStringLiteral("Day %1").arg(day), list, 0, true, kSetupOrange));
        for (const auto& [group, relay] : choices) {
            column->addWidget(buildRelayCard(group, relay, m_laneCounts.value(relay.id, 0)));
            if (state.expandedRelayIds.contains(relay.id)) {
                column->addWidget(buildRelayDetails(group, relay));
            }
        }
    }
    column->addStretch(1);
    QPointer<CompSetupScreen> self(this);
    // Loads the counts at each drawing of this list and redraws only if they differ. That test
    // ends the cycle: the redraw loads again, finds equal counts and stops. The screen is a
    // parameter and not a capture because the lambda object dies at the end of this statement,
    // while the coroutine's frame keeps its parameters.
    [](QPointer<CompSetupScreen> screen) -> QCoro::Task<> {
        const QHash<QString, int> counts = co_await screen->m_flow->loadRelayLaneCounts();
        if (screen && counts != screen->m_laneCounts) {
            screen->m_laneCounts = counts;
            screen->redraw();
        }
    }(self);
    return setupScroll(list);
}

// A tap on the card calls toggleRelayDetails; the relay itself is chosen by the Start button
// inside the details. The card has no parent yet and gets one when the caller adds it to the
// list's layout.
QWidget* CompSetupScreen::buildRelayCard(const competition::RelayGroup& group, const competition::Relay& relay, int laneCount)
{
    auto* card = new TapCard([this, relay] { m_flow->toggleRelayDetails(relay); }, nullptr);
    card->setObjectName(QStringLiteral("relayCard"));
    card->setProperty("relayNumber", relay.relayNumber);
    auto* row = new QHBoxLayout(card);
    row->addWidget(makeLabel(QStringLiteral("relayBadge"), QStringLiteral("R\n%1").arg(relay.relayNumber),
        card, 0, true, relayStatusColour(relay.status)));
    auto* texts = new QVBoxLayout;
    QString first = QStringLiteral("Relay %1").arg(relay.relayNumber);
    if (relay.scheduledTime) {
        first += QStringLiteral(" ") + *relay.scheduledTime;
    }
    texts->addWidget(makeLabel(QStringLiteral("relayTitle"), first, card, 0, true));
    // Parts are collected first and joined by two spaces, so a group without a weapon label leaves
    // no gap.
    QStringList second { competition::relayGroupDisplayName(group) };
    if (const std::optional<QString> weapon = groupWeaponLabel(group.eventType)) {
        second.append(*weapon);
    }
    second.append(laneCount == 1 ? QStringLiteral("1 lane") : QStringLiteral("%1 lanes").arg(laneCount));
    if (relay.status == competition::RelayStatus::completed) {
        second.append(QStringLiteral("done"));
    } else if (relay.status == competition::RelayStatus::active) {
        second.append(QStringLiteral("● active"));
    }
    texts->addWidget(makeLabel(QStringLiteral("relayLine"), second.join(QStringLiteral("  ")), card));
    row->addLayout(texts, 1);
    if (relay.status == competition::RelayStatus::completed) {
        // A relay shot already carries the kit's green check.
        row->addWidget(
            makeSignLabel(QStringLiteral("relayDoneSign"), shell::KitIcon::check, card, 20, kSetupGreen));
    }
    row->addWidget(makeLabel(QString(),
        m_flow->state().expandedRelayIds.contains(relay.id) ? QStringLiteral("\u25B2")
                                                            : QStringLiteral("\u25BC"),
        card));
    return card;
}

// A relay missing from previewAssignments and one with an empty list look the same here, as having
// no players. The Start button is added in both cases and passes group and relay to chooseRelay.
QWidget* CompSetupScreen::buildRelayDetails(const competition::RelayGroup& group, const competition::Relay& relay)
{
    const CompSetupState& state = m_flow->state();
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("relayDetails"));
    auto* column = new QVBoxLayout(details);
    const QList<competition::Assignment> lanes = state.previewAssignments.value(relay.id);
    if (lanes.isEmpty()) {
        column->addWidget(makeLabel(QStringLiteral("noPlayersAssigned"),
            QStringLiteral("No players assigned to this relay"), details));
    } else {
        // Adds up how often each match label occurs among the relay's players, DNS and DNF lanes
        // included. Three lanes with the labels A, then A and B, then B and C give A 2, B 2 and C
        // 1.
        QMap<QString, int> counts;
        for (const competition::Assignment& lane : lanes) {
            for (const competition::CompEvent& event : matchesAtDistance(state, lane.playerId, group)) {
                counts[matchLabelOf(event)] += 1;
            }
        }
        if (!counts.isEmpty()) {
            QList<std::pair<QString, int>> sorted;
            for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
                sorted.append({ it.key(), it.value() });
            }
            // The map hands the labels over in key order, and the stable sort keeps that order
            // among equal counts, so the line does not jump between redraws. A 1, B 3, C 1 becomes
            // B 3, A 1, C 1.
            std::stable_sort(sorted.begin(), sorted.end(),
                [](const auto& a, const auto& b) { return a.second > b.second; });
            column->addWidget(makeLabel(
                QStringLiteral("matchesCaption"), QStringLiteral("MATCHES IN THIS RELAY"), details, 0, true));
            QStringList chips;
            for (const auto& [label, count] : sorted) {
                chips.append(QStringLiteral("%1 · %2").arg(label).arg(count));
            }
            QLabel* chipLine
                = makeLabel(QStringLiteral("matchChips"), chips.join(QStringLiteral("   ")), details);
            chipLine->setWordWrap(true);
            column->addWidget(chipLine);
        }
        column->addWidget(
            makeLabel(QString(), QStringLiteral("Lane    BIB    Name    Matches"), details, 0, true));
        // Bib, name and matches enter the row's text in a single arg call, so a percent sign with
        // a digit in a name is not taken for a place marker.
        for (const competition::Assignment& lane : lanes) {
            const auto player = state.competitionPlayers.constFind(lane.playerId);
            QString name
                = player != state.competitionPlayers.constEnd() ? player->name : QStringLiteral("(unknown)");
            // A lane with an event type other than the group's shows that type's short code in
            // brackets after the name.
            if (lane.eventType && *lane.eventType != groupEventType(group)) {
                name += QStringLiteral(" [%1]").arg(competition::eventTypeShortCode(*lane.eventType));
            }
            QString matches;
            if (lane.status == competition::AssignmentStatus::dns || lane.status == competition::AssignmentStatus::dnf) {
                matches
                    = lane.status == competition::AssignmentStatus::dns ? QStringLiteral("DNS") : QStringLiteral("DNF");
            } else {
                QStringList labels;
                for (const competition::CompEvent& event : matchesAtDistance(state, lane.playerId, group)) {
                    labels.append(matchLabelOf(event));
                }
                // A player without a match at this distance shows the group's weapon, or nothing
                // when it has no label.
                if (labels.isEmpty()) {
                    labels.append(groupWeaponLabel(group.eventType).value_or(QString()));
                }
                matches = labels.join(QStringLiteral(" "));
            }
            // A long name is shortened instead of widening the details (and their Start button) past
            // the window.
            auto* preview = new shell::ElidedLinesLabel(QStringLiteral("%1    %2    %3    %4")
                                                             .arg(lane.laneNumber)
                                                             .arg(lane.bibNumber ? QString::number(*lane.bibNumber)
                                                                                 : QStringLiteral("—"),
                                                                 name, matches),
                2, details);
            preview->setObjectName(QStringLiteral("previewRow"));
            column->addWidget(preview);
        }
    }
    QPushButton* start = makeButton(QStringLiteral("startRelayButton"),
        QStringLiteral("\u25B6 Start Relay %1").arg(relay.relayNumber), details,
        relayStatusColour(relay.status));
    connect(start, &QPushButton::clicked, this, [this, group, relay] { m_flow->chooseRelay(group, relay); });
    column->addWidget(start);
    return details;
}

// Used when there are groups but no relay choices. A tap calls chooseRelay with the group alone,
// where the relay details pass a relay as well.
QWidget* CompSetupScreen::buildGroupList()
{
    const CompSetupState& state = m_flow->state();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("relayGroupList"));
    auto* column = new QVBoxLayout(list);
    QPointer<CompSetupScreen> self(this);
    for (const competition::RelayGroup& group : state.relayGroups) {
        auto* card = new TapCard([this, group] { m_flow->chooseRelay(group, std::nullopt); }, list);
        card->setObjectName(QStringLiteral("relayGroupCard"));
        auto* row = new QHBoxLayout(card);
        row->addWidget(makeLabel(QString(), competition::eventTypeShortCode(groupEventType(group)), card, 0, true));
        auto* texts = new QVBoxLayout;
        texts->addWidget(
            makeLabel(QStringLiteral("groupTitle"), competition::relayGroupDisplayName(group), card, 0, true));
        const bool known = m_groupSummaries.contains(group.id);
        texts->addWidget(makeLabel(QStringLiteral("groupSummary"),
            known ? m_groupSummaries.value(group.id) : QStringLiteral("Loading..."), card));
        row->addLayout(texts, 1);
        row->addWidget(makeLabel(QString(), QStringLiteral("\u203A"), card));
        column->addWidget(card);
        if (!known) {
            // Fetches a missing summary and redraws when it comes. Storing it under the group's id
            // makes known true at the next draw, so no further fetch is started for that group.
            // Screen and group are parameters so that the coroutine owns its copies.
            [](QPointer<CompSetupScreen> screen, competition::RelayGroup one) -> QCoro::Task<> {
                const QString summary = co_await screen->m_flow->relayGroupSummary(one);
                if (screen) {
                    screen->m_groupSummaries.insert(one.id, summary);
                    screen->redraw();
                }
            }(self, group);
        }
    }
    column->addStretch(1);
    return setupScroll(list);
}

// Connections and selection come from the flow's state, while scanning and answering are read from
// the scanner itself. The scanner may be null; the step then counts as not scanning. The lane
// tests appear only when there is a controller.
QWidget* CompSetupScreen::buildTargetStep()
{
    const CompSetupState& state = m_flow->state();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("targetStep"));
    auto* column = new QVBoxLayout(page);
    if (std::shared_ptr<range::ControllerService> controller = m_flow->services().controller) {
        // The hardware checks over the lanes whose targets are connected; the flow keeps the controller.
        range::ControllerService* service = controller.get();
        // The connected lanes are asked for through a function and not fixed at drawing time, so a
        // test can work with the lanes connected by then.
        column->addWidget(new range::LaneTestToolbar(controller->lanes(), [service] {
            return range::TargetTestRunner(
                *service, [service] { return service->lanes().getConnectedLanes(); }, true);
        }));
    }
    auto* header = new QHBoxLayout;
    const QString groupName = state.selectedGroup ? competition::relayGroupDisplayName(*state.selectedGroup) : QString();
    header->addWidget(makeSignLabel(
        QStringLiteral("playersHeaderSign"), shell::KitIcon::groups, page, 20, shell::palette::text));
    header->addWidget(
        makeLabel(QStringLiteral("playersHeader"),
            QStringLiteral("%1 players registered for %2").arg(state.groupPlayers.size()).arg(groupName),
            page),
        1);
    if (!state.connectedTargets.isEmpty()) {
        header->addWidget(makeLabel(QStringLiteral("connectedChip"),
            QStringLiteral("%1 connected").arg(state.connectedTargets.size()), page, 0, true, kSetupGreen));
    }
    column->addLayout(header);
    const int current = m_flow->useCurrentCount();
    if (current > 0) {
        QPushButton* use = makeButton(QStringLiteral("useCurrentButton"),
            QStringLiteral("USE CURRENT %1 %2")
                .arg(current)
                .arg(current == 1 ? QStringLiteral("CONNECTION") : QStringLiteral("CONNECTIONS")),
            page);
        signFilledButton(use, shell::KitIcon::lightning);
        connect(use, &QPushButton::clicked, this, [this] { m_flow->useCurrentConnections(); });
        column->addWidget(use);
    }
    target::NetworkScan* scanner = m_flow->services().scanner;
    const bool scanning = scanner && scanner->isScanning();
    auto* controls = new QHBoxLayout;
    QPushButton* scan = makeButton(QStringLiteral("scanButton"),
        scanning ? QStringLiteral("SCANNING...") : QStringLiteral("SCAN"), page);
    scan->setEnabled(!scanning);
    connect(scan, &QPushButton::clicked, this, [this] { m_flow->startScan(); });
    controls->addWidget(scan);
    controls->addStretch(1);
    // One button serves both ways: with nothing picked it selects all, and with even one of ten
    // picked it deselects all. The handler uses the value from drawing time, so it does what its
    // label says.
    const bool none = state.selectedTargetIps.isEmpty();
    QPushButton* select = makeButton(QStringLiteral("selectAllButton"),
        none ? QStringLiteral("Select All") : QStringLiteral("Deselect All"), page);
    connect(select, &QPushButton::clicked, this, [this, none] {
        if (none) {
            m_flow->selectAllTargets();
        } else {
            m_flow->deselectAllTargets();
        }
    });
    controls->addWidget(select);
    QPushButton* connectButton = makeButton(QStringLiteral("connectButton"),
        state.isConnecting ? QStringLiteral("CONNECTING...")
                           : QStringLiteral("CONNECT (%1)").arg(state.selectedTargetIps.size()),
        page);
    // Disabled while connecting, so that this button cannot start a second attempt over the first,
    // and while nothing is selected.
    connectButton->setEnabled(!state.isConnecting && !none);
    connect(connectButton, &QPushButton::clicked, this, [this] { m_flow->connectSelectedTargets(); });
    controls->addWidget(connectButton);
    column->addLayout(controls);

    const QList<target::DiscoveredDevice> devices = m_flow->devices();
    if (devices.isEmpty()) {
        if (scanning) {
            column->addWidget(centredMessage(QStringLiteral("scanningTargets"),
                                  { QStringLiteral("Scanning for targets...") }),
                1);
        } else {
            auto* empty = centredMessage(QStringLiteral("noTargets"), { QStringLiteral("No targets found") });
            QPushButton* again
                = makeButton(QStringLiteral("scanAgainButton"), QStringLiteral("Scan Again"), empty);
            connect(again, &QPushButton::clicked, this, [this] { m_flow->startScan(); });
            // The message ends with a stretch, so the button lands below it, at the foot of the
            // area.
            empty->layout()->addWidget(again);
            column->addWidget(empty, 1);
        }
    } else {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        for (const target::DiscoveredDevice& device : devices) {
            // Connections are looked up by address alone, the selection by address and port. Two
            // devices behind one address can be picked one by one, but both show as connected once
            // that address is.
            const bool connected = state.connectedTargets.contains(device.ip);
            const bool selected
                = state.selectedTargetIps.contains(target::hostPortLabel(device.ip, device.port));
            auto* card = new TapCard(
                [this, device, connected] {
                    // A tap on a connected target does nothing, and its row has no check box
                    // either.
                    if (!connected) {
                        m_flow->toggleTargetSelection(device);
                    }
                },
                list);
            card->setObjectName(QStringLiteral("targetRow"));
            card->setProperty("targetIp", device.ip);
            // Connected wins over selected; a default QColor is invalid, which leaves the row
            // without a coloured border.
            const QColor tint = connected ? kSetupGreen : selected ? kSetupBlue : QColor();
            if (tint.isValid()) {
                card->setStyleSheet(
                    QStringLiteral("QFrame#targetRow { border: 1.5px solid %1; }").arg(tint.name()));
            }
            auto* row = new QHBoxLayout(card);
            if (connected) {
                row->addWidget(makeSignLabel(
                    QStringLiteral("targetConnectedSign"), shell::KitIcon::check, card, 18, kSetupGreen));
            } else {
                auto* box = new QCheckBox(card);
                box->setObjectName(QStringLiteral("targetCheck"));
                box->setChecked(selected);
                // clicked is not emitted by setChecked, while toggled would be, so drawing the box
                // can never be taken for a choice by the operator.
                connect(box, &QCheckBox::clicked, this,
                    [this, device] { m_flow->toggleTargetSelection(device); });
                row->addWidget(box);
            }
            auto* texts = new QVBoxLayout;
            texts->addWidget(makeLabel(QStringLiteral("targetLane"),
                QStringLiteral("Lane %1").arg(range::TargetLinks::parseLaneNumber(device)), card, 0, true,
                connected ? kSetupGreen : QColor()));
            auto* second = new QHBoxLayout;
            if (const std::optional<QString> alt = target::targetAltLabel(device)) {
                second->addWidget(makeLabel(QStringLiteral("targetAltAddress"), *alt, card));
            }
            second->addWidget(
                makeLabel(QStringLiteral("targetPort"), QStringLiteral("Port %1").arg(device.port), card));
            second->addWidget(new shell::RevealText(device.ip, 14.0, nullptr, card));
            second->addStretch(1);
            texts->addLayout(second);
            row->addLayout(texts, 1);
            if (connected) {
                row->addWidget(makeLabel(QStringLiteral("targetConnected"), QStringLiteral("CONNECTED"), card,
                    0, true, kSetupGreen));
            } else {
                if (const auto& scan = m_flow->services().scanner; scan && !scan->isAnswering(device)) {
                    row->addWidget(makeLabel(QStringLiteral("targetNotAnswering"),
                        QStringLiteral("NOT ANSWERING"), card, 0, true, QColor(0xF8, 0x51, 0x49)));
                }
                QPushButton* one
                    = makeButton(QStringLiteral("connectOneButton"), QStringLiteral("Connect"), card);
                connect(
                    one, &QPushButton::clicked, this, [this, device] { m_flow->connectOneTarget(device); });
                row->addWidget(one);
            }
            rows->addWidget(card);
        }
        rows->addStretch(1);
        column->addWidget(setupScroll(list), 1);
    }
    const int connectedCount = static_cast<int>(state.connectedTargets.size());
    QPushButton* next = makeButton(QStringLiteral("continueButton"),
        connectedCount == 0 ? QStringLiteral("CONNECT TARGETS TO CONTINUE")
                            : QStringLiteral("CONTINUE WITH %1 TARGETS").arg(connectedCount),
        page, kSetupGreen);
    // One connection is enough to enable the button; with none its label tells what is missing.
    next->setEnabled(connectedCount > 0);
    shell::SnackBarMessenger::keepClearOf(next);
    connect(next, &QPushButton::clicked, this, [this] { m_flow->continueWithTargets(); });
    column->addWidget(next);
    return page;
}

// The progress line moves because each change reported by the flow builds this view again. Without
// a controller the competition and event lines stay empty, but their labels are still made.
QWidget* CompSetupScreen::buildRecoveringView()
{
    const CompSetupState& state = m_flow->state();
    QString competition;
    QString eventLine;
    if (m_flow->services().controller) {
        // Competition, event and relay may each be absent and are tested one by one. With relay 3
        // the line ends in "Relay 3"; without an event it begins at the dash.
        const range::CompetitionContext& context = m_flow->services().controller->competitionContext();
        competition = context.competition ? context.competition->name : QString();
        eventLine = (context.event ? competition::eventTypeShortCode(context.event->eventType) : QString())
            + QStringLiteral(" — Relay ")
            + (context.relay ? QString::number(context.relay->relayNumber) : QString());
    }
    QWidget* view = centredMessage(QStringLiteral("recoveringView"),
        { QStringLiteral("Recovering Competition..."), competition, eventLine,
            QStringLiteral("%1 / %2").arg(state.reconnectedTargetCount).arg(state.expectedTargetCount),
            QStringLiteral("targets connected"), QStringLiteral("Scanning for targets...") });
    return view;
}

// Returns null when no competition repository is registered, so the caller must test the result.
// The services are gathered first, so a controller may have been started even then. The screen is
// made without a parent, and its ownership goes to whoever places it.
QWidget* buildCompSetupScreen(
    shell::ServiceLocator& locator, const CompetitionScreens* screens, CompSetupInputs inputs)
{
    CompSetupServices services = CompSetupScreen::registeredServices(locator);
    if (!services.repository) {
        return nullptr;
    }
    // The function asks the locator anew each time the screen wants the UI services; it holds the
    // locator by reference and screens by pointer, so both must outlive the screen.
    return new CompSetupScreen(
        std::move(services),
        [&locator, screens] { return CompetitionUiServices::registered(locator, screens); },
        std::move(inputs));
}

} // namespace tarvex::range::contest

#include "moc_comp_setup_screen.cpp"
