/*
 * Shows the results between two relays and turns the officer's clicks into calls on a
 * RelayResultsFlow, which holds the data and decides what happens next. The screen gives the flow
 * a set of prompt callbacks for dialogs, navigation, sharing and errors. The flow answers through
 * its changed signal, and redraw() then rebuilds the whole body from the flow's current state. The
 * first prompt that really leaves sets m_leaving and tells the flow screenClosed(), so a second
 * navigation request does nothing.
 */
#include "range/relay_run/ui/relay_results_screen.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/controller/controller_service.h"
#include "range/registry/range_registry.h"
#include "range/relay_run/ui/comp_setup_look.h"
#include "range/relay_run/ui/comp_setup_screen.h"
#include "range/relay_run/ui/relay_result_row.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

const QColor kResultsRed { 0xF8, 0x51, 0x49 };

QString resultText(const Json& row, const char* key)
{
    return competition::rowText(row, key);
}

// The strings are taken by value because this is a coroutine: they live in its frame while the
// dialog is open, where references could dangle once the caller has moved on.
QCoro::Task<> showResultsNotice(QWidget* context, QString title, QString text)
{
    ConfirmQuestion question;
    question.title = title;
    question.text = text;
    // The builder holds its own copy of the question. The content widget is made without a parent
    // and handed to the overlay by the return value; OK closes that overlay, after which the
    // awaited dialog can finish.
    shell::ModalBuilder builder = [question](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("resultsNotice"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(makeLabel(QStringLiteral("noticeTitle"), question.title, content, 16, true));
        QLabel* body = makeLabel(QStringLiteral("noticeText"), question.text, content);
        body->setWordWrap(true);
        layout->addWidget(body);
        QPushButton* ok = makeButton(QStringLiteral("noticeOk"), QStringLiteral("OK"), content);
        QObject::connect(ok, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        layout->addWidget(ok, 0, Qt::AlignRight);
        return content;
    };
    co_await shell::showAppDialog(context, std::move(builder));
}

} // namespace

// Gathers what the flow needs from the locator. Services that are not registered come back null,
// and buildRelayResultsScreen() refuses only a missing repository. The two lambdas hold the
// locator by reference, so it must outlive the flow that keeps them.
RelayResultsServices RelayResultsScreen::registeredServices(shell::ServiceLocator& locator)
{
    RelayResultsServices services;
    services.repository = shell::registeredOrNull<competition::CompetitionRepository>(locator);
    services.controller = range::runningControllerService();
    // Looked up on each call and not once here, so the flow sees the session registered at that
    // moment. The pointer is borrowed, not owned.
    services.session = [&locator] { return shell::registeredOrNull<range::CompSession>(locator).get(); };
    services.documents = shell::registeredOrNull<competition::CompetitionDocuments>(locator);
    services.leaveCompetitionMode = [&locator] { return range::leaveCompetitionMode(locator); };
    return services;
}

RelayResultsScreen::RelayResultsScreen(
    RelayResultsServices services, std::shared_ptr<shell::SystemActions> actions,
    const CompetitionScreens* screens, QWidget* parent)
    : QWidget(parent)
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
    , m_screens(screens)
{
    setObjectName(QStringLiteral("relayResultsScreen"));
    // The flow comes first: the title bar and the relay tab below read from it. prompts() copies
    // m_actions, which the initialiser list has already filled.
    m_flow = std::make_unique<RelayResultsFlow>(std::move(services), prompts());
    m_bar = new CompetitionTitleBar(m_flow->title(), this);
    QVBoxLayout* layout = layOutScreen(this, m_bar, false);
    // There is no stepping back from the results; the screen is left through the flow's prompts.
    m_bar->backButton()->hide();
    QToolButton* print = m_bar->addIconAction(QStringLiteral("printScoresheetsButton"),
        shell::KitIcon::printer, QStringLiteral("Print Scoresheets (PDF)"));
    connect(print, &QToolButton::clicked, this, [this] { m_flow->printScoresheets(); });
    QToolButton* exportButton = m_bar->addIconAction(
        QStringLiteral("exportCsvButton"), shell::KitIcon::share, QStringLiteral("Export CSV"));
    // The tab is read at the click, so the export follows the table on show: true for COMBINED,
    // false for the relay's own.
    connect(
        exportButton, &QToolButton::clicked, this, [this] { m_flow->exportResultsCsv(currentTab() == 1); });
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("resultsTabs"));
    const std::optional<competition::Relay>& relay = m_flow->relay();
    // The tab order is fixed: index 0 is this relay and index 1 the combined table, which the
    // tests for currentTab() == 1 rely on. Without a relay the label has no number.
    m_tabs->addTab(QStringLiteral("RELAY %1").arg(relay ? QString::number(relay->relayNumber) : QString()));
    m_tabs->addTab(QStringLiteral("COMBINED"));
    // Connected after the tabs are added, because a QTabBar emits currentChanged for its first
    // tab. Connected earlier, redraw() would run before m_bodyLayout exists.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { redraw(); });
    layout->addWidget(m_tabs);
    m_bodyLayout = new QVBoxLayout;
    layout->addLayout(m_bodyLayout, 1);
    // The signal is connected and a first body drawn before loading starts, so a change reported
    // during loadResults() already finds the screen complete.
    connect(m_flow.get(), &RelayResultsFlow::changed, this, [this] { redraw(); });
    redraw();
    m_flow->loadResults();
}

// Runs while the flow still exists, so it hears of the closing before it is destroyed. After a
// leaving prompt this is the second screenClosed() call, so the flow has to accept it twice.
RelayResultsScreen::~RelayResultsScreen()
{
    m_flow->screenClosed();
}

int RelayResultsScreen::currentTab() const
{
    return m_tabs->currentIndex();
}

// Goes through the tab bar, so a real change redraws by way of currentChanged; the current index
// or one out of range changes nothing.
void RelayResultsScreen::setCurrentTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

// Builds the callbacks through which the flow reaches the user. Those that need the screen hold it
// by QPointer, since the flow may call them after an await during which the screen was destroyed.
// A question then answers false, and the others do nothing.
RelayResultsPrompts RelayResultsScreen::prompts()
{
    RelayResultsPrompts prompts;
    QPointer<RelayResultsScreen> self(this);
    prompts.notice = [self](QString title, QString text) -> QCoro::Task<> {
        if (self) {
            co_await showResultsNotice(self, title, text);
        }
    };
    // False stands for cancel, and it is also the answer when the screen is gone, so a partly
    // loaded relay never proceeds without someone having agreed to it.
    prompts.confirmPartial = [self](QString lanes) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        ConfirmQuestion question;
        question.title = QStringLiteral("Some targets did not load");
        question.text
            = QStringLiteral("Lane(s) %1 did not confirm the relay load.\n\nProceed to the dashboard "
                             "anyway, or cancel and retry?")
                  .arg(lanes);
        question.yesLabel = QStringLiteral("Proceed anyway");
        co_return co_await askQuestion(self, question);
    };
    // Lists the failed lanes with their reasons. A QMap iterates by key, so the lanes come in
    // ascending order: failures on lanes 7 and 3 give "None of the 2 targets", then lane 3, then
    // lane 7.
    prompts.offerRetry = [self](int relayNumber, QMap<int, QString> failures) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        ConfirmQuestion question;
        question.title = QStringLiteral("Relay %1 did not start").arg(relayNumber);
        QStringList lines { QStringLiteral(
            "None of the %1 targets confirmed the relay load. Nothing was started.\n")
                                .arg(failures.size()) };
        for (auto it = failures.constBegin(); it != failures.constEnd(); ++it) {
            // The reason is filled in last, so a percent sign in its text is not taken for a
            // placeholder.
            lines.append(QStringLiteral("Lane %1 — %2").arg(it.key()).arg(it.value()));
        }
        lines.append(QStringLiteral("\nCheck that the targets are powered and connected, then retry."));
        question.text = lines.join(QLatin1Char('\n'));
        question.yesLabel = QStringLiteral("Retry");
        co_return co_await askQuestion(self, question);
    };
    prompts.openWizard = [self](competition::Competition competition, competition::RelayGroup group, competition::Relay relay) {
        shell::Navigator* nav = self ? shell::Navigator::of(self) : nullptr;
        if (nav == nullptr || self->m_leaving) {
            return;
        }
        // The wizard at this relay, as the competition screens build it.
        const CompetitionScreens* screens = self->m_screens;
        QWidget* wizard = screens != nullptr && screens->relayRunAt
            ? screens->relayRunAt(competition, group, relay)
            : nullptr;
        // m_leaving is set only once there is a wizard to show. If none could be built, the screen
        // stays as it is and its button can be used again.
        if (wizard != nullptr) {
            self->m_leaving = true;
            self->m_flow->screenClosed();
            nav->replace(wizard);
        }
    };
    prompts.openDashboard = [self] {
        shell::Navigator* nav = self ? shell::Navigator::of(self) : nullptr;
        if (nav == nullptr || self->m_leaving) {
            return;
        }
        // The flag and screenClosed() come before the navigation, and nothing of this screen is
        // touched after it, since replacing the page may end the screen's life.
        self->m_leaving = true;
        self->m_flow->screenClosed();
        nav->replace(shell::buildRangeDashboard(nav->shellRoutes().roles));
    };
    prompts.showRoleChoice = [self] {
        shell::Navigator* nav = self ? shell::Navigator::of(self) : nullptr;
        if (nav == nullptr || self->m_leaving) {
            return;
        }
        self->m_leaving = true;
        self->m_flow->screenClosed();
        nav->replaceAll(new shell::RoleChooserScreen);
    };
    // Holds the actions themselves and not the screen, so a file can still be shared after the
    // screen has gone.
    prompts.share = [actions = m_actions](const QString& path, const QString& subject) { actions->share(path, subject); };
    prompts.error = [self](const QString& text) {
        if (self) {
            showSnack(self, text, snackColours::failure);
        }
    };
    return prompts;
}

// Throws the old body away and builds a new one from the flow, so no label has to be kept in step
// by hand. The title is set on each pass because it can change with the loaded data. m_body is
// cleared as soon as the old body is retired, so it never points at a widget on its way out.
void RelayResultsScreen::redraw()
{
    m_bar->setTitle(m_flow->title());
    if (m_body != nullptr) {
        retire(m_body);
        m_body = nullptr;
    }
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("resultsBody"));
    auto* column = new QVBoxLayout(body);
    // While loading there is only this label and no action button, so a relay cannot be loaded,
    // nor the event finished, before the results are in.
    if (m_flow->isLoading()) {
        QLabel* loading = makeLabel(QStringLiteral("resultsLoading"), QStringLiteral("Loading..."), body);
        loading->setAlignment(Qt::AlignCenter);
        column->addWidget(loading, 1);
    } else {
        const std::optional<competition::Competition>& competition = m_flow->competition();
        const std::optional<competition::CompEvent>& event = m_flow->compEvent();
        const std::optional<competition::Relay>& relay = m_flow->relay();
        // The kit's trophy before the competition: the range machine's fonts draw the cup character
        // in colour or as an empty box.
        auto* heading = new QHBoxLayout;
        heading->addWidget(makeSignLabel(
            QStringLiteral("resultsHeaderSign"), shell::KitIcon::trophy, body, 20, shell::palette::text));
        heading->addWidget(makeLabel(QStringLiteral("resultsHeader"),
                               QStringLiteral("%1 — %2").arg(competition ? competition->name : QString(),
                                   event ? competition::eventTypeShortCode(event->eventType) : QString()),
                               body, 0, true),
            1);
        column->addLayout(heading);
        column->addWidget(makeLabel(QStringLiteral("relayOfTotal"),
            QStringLiteral("Relay %1 of %2")
                .arg(relay ? QString::number(relay->relayNumber) : QString())
                .arg(m_flow->totalRelays()),
            body));
        // A single relay needs no strip. The strip counts from 1 to the total and matches each
        // place by relay number, so a number missing from groupRelays() still gets its dot, drawn
        // as one to come.
        if (m_flow->totalRelays() > 1) {
            auto* strip = new QHBoxLayout;
            for (int k = 1; k <= m_flow->totalRelays(); ++k) {
                const bool current = relay && relay->relayNumber == k;
                bool done = false;
                for (const competition::Relay& one : m_flow->groupRelays()) {
                    done = done || (one.relayNumber == k && one.status == competition::RelayStatus::completed);
                }
                // The relay just shot is told by its accent and its bold face.
                QString text = done && !current ? QStringLiteral("\u2022") : QStringLiteral("\u25CF");
                // Numbers stand under every dot up to ten relays; beyond that only the current one
                // has its number, to keep the strip narrow. With 12 relays and relay 5 just shot,
                // only the fifth dot reads 5.
                if (m_flow->totalRelays() <= 10 || current) {
                    text += QStringLiteral("\n%1").arg(k);
                }
                // The relay just shot in the accent, the ones shot before it dimmed, those to come green.
                const QColor colour = current ? shell::palette::primary
                    : done                    ? shell::palette::textMuted
                                              : shell::palette::success;
                QLabel* dot = makeLabel(QStringLiteral("relayDot"), text, body, 0, current, colour);
                dot->setAlignment(Qt::AlignCenter);
                strip->addWidget(dot);
            }
            strip->addStretch(1);
            column->addLayout(strip);
        }
        const bool combined = currentTab() == 1;
        column->addWidget(
            buildTable(combined ? m_flow->eventResults() : m_flow->relayResults(), combined), 1);
        // The panel needs a next relay with lanes assigned. The button further down depends on the
        // next relay alone, so a relay without players can still be loaded.
        if (m_flow->nextRelay() && !m_flow->nextAssignments().isEmpty()) {
            auto* panel = new QWidget(body);
            panel->setObjectName(QStringLiteral("nextRelayPanel"));
            auto* panelColumn = new QVBoxLayout(panel);
            panelColumn->addWidget(makeLabel(QStringLiteral("nextRelayLine"),
                QStringLiteral("NEXT: Relay %1 — %2 players")
                    .arg(m_flow->nextRelay()->relayNumber)
                    .arg(m_flow->nextAssignments().size()),
                panel, 0, true));
            QStringList chips;
            for (const competition::Assignment& lane : m_flow->nextAssignments()) {
                const auto player = m_flow->playersById().constFind(lane.playerId);
                const bool known = player != m_flow->playersById().constEnd();
                QString chip = QStringLiteral("L%1 ").arg(lane.laneNumber);
                // The bib given with the lane wins over the player's own, and without either the
                // number is left out. Lane 3 with bib 12 starts "L3 #12 "; an unknown player
                // without a lane bib reads "L3 ?".
                const std::optional<int> bib = lane.bibNumber ? lane.bibNumber
                    : known                                   ? player->bibNumber
                                                              : std::nullopt;
                if (bib) {
                    chip += QStringLiteral("#%1 ").arg(*bib);
                }
                chip += known ? player->name : QStringLiteral("?");
                chips.append(chip);
            }
            panelColumn->addWidget(
                makeLabel(QStringLiteral("nextRelayChips"), chips.join(QStringLiteral("   ")), panel));
            column->addWidget(panel);
        }
        QPushButton* action = nullptr;
        // The same place holds one of two actions: with no relay left the event is finished,
        // otherwise the next relay is loaded.
        if (!m_flow->nextRelay()) {
            action = makeButton(QStringLiteral("finishEventButton"), QStringLiteral("FINISH EVENT"), body);
            signFilledButton(action, shell::KitIcon::check);
            connect(action, &QPushButton::clicked, this, [this] { m_flow->finishEvent(); });
        } else {
            action = makeButton(QStringLiteral("loadRelayButton"),
                QStringLiteral("LOAD RELAY %1").arg(m_flow->nextRelay()->relayNumber), body);
            signFilledButton(action, shell::KitIcon::skipNext);
            connect(action, &QPushButton::clicked, this, [this] { m_flow->loadNextRelay(); });
        }
        shell::SnackBarMessenger::keepClearOf(action);
        column->addWidget(action);
    }
    m_body = body;
    m_bodyLayout->addWidget(body);
}

// Returns either a plain label for an empty list or a scroll area around the rows. Both are made
// without a parent; adding the result to the body's layout gives it one, and with it an owner.
QWidget* RelayResultsScreen::buildTable(const QList<Json>& rows, bool combined)
{
    if (rows.isEmpty()) {
        QLabel* empty = makeLabel(QStringLiteral("resultsEmpty"),
            combined ? QStringLiteral("No results yet") : QStringLiteral("No results for this relay"),
            nullptr);
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    QSet<QString> eventTypes;
    for (const Json& row : rows) {
        const QString type = resultText(row, "eventType");
        if (!type.isEmpty()) {
            eventTypes.insert(type);
        }
    }
    // Only the relay table marks events, and only when its rows name at least two different ones.
    // Rows without an event type do not count, so one type plus blanks is not mixed.
    const bool mixed = !combined && eventTypes.size() > 1;
    auto* list = new QWidget;
    list->setObjectName(combined ? QStringLiteral("combinedTable") : QStringLiteral("relayTable"));
    auto* column = new QVBoxLayout(list);
    QStringList headers { QStringLiteral("Rank"), QStringLiteral("BIB"), QStringLiteral("Name") };
    // The extra heading goes with the combined flag passed to each row below; headings and cells
    // must keep the same order and number or the columns shift.
    if (combined) {
        headers.append(QStringLiteral("R"));
    }
    headers << QStringLiteral("Shots") << QStringLiteral("Score") << QStringLiteral("X");
    auto* header = new QHBoxLayout;
    for (const QString& text : headers) {
        header->addWidget(makeLabel(QStringLiteral("resultsHeaderCell"), text, list, 0, true),
            text == QStringLiteral("Name") ? kNameStretch : 1);
    }
    column->addLayout(header);
    const bool decimal = m_flow->decimalDisplay();
    int rank = 0;
    // The rank is the row's place in the list, counted from 1. Nothing is sorted here, so the flow
    // must deliver the rows in ranking order.
    for (const Json& row : rows) {
        column->addWidget(buildRelayResultRow({ row, ++rank, combined, mixed, decimal }, list));
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    // Lets the list follow the width of the scroll area; otherwise it would keep its own preferred
    // size and the column stretches would have no room to fill.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    return scroll;
}

// Returns null when no repository is registered, so callers must check. The screen it returns has
// no parent yet and belongs to the caller until it is placed.
QWidget* buildRelayResultsScreen(shell::ServiceLocator& locator, const CompetitionScreens* screens)
{
    RelayResultsServices services = RelayResultsScreen::registeredServices(locator);
    if (!services.repository) {
        return nullptr;
    }
    return new RelayResultsScreen(std::move(services), shell::registeredSystemActions(locator), screens);
}

} // namespace tarvex::range::contest

#include "moc_relay_results_screen.cpp"
