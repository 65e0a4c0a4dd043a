/*
 * Shows the stored championship runs as a list of cards and leads from a chosen card either to its
 * review or back into the running match. The list is read from the database asynchronously, and
 * the body area shows one state at a time: loading, error, empty or the cards. Review, cleanup and
 * resumed match screens are all pushed through one helper that reads the list again when this
 * screen returns to the top. Resuming takes two coroutines in turn, one for the question and one
 * that rebuilds the lineup, and both check after waiting that the screen is still there and
 * visible.
 */
#include "modes/range_simulation/ui/championship_sim_load_screen.h"
#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/linked_lane_targets.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/simulation_list_parts.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/simulation_review_screen.h"
#include "modes/range_simulation/ui/cleanup_past_matches_screen.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/registry/range_registry.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace tarvex::simulation
{

namespace
{

// The same orange as the RESUME chip, whose style sheet spells it #ff8a00.
const QColor kLoadNoticeColour { 0xFF, 0x8A, 0x00 };
constexpr int kLoadNoticeMs = 4000;

} // namespace

// The widgets are built first and the read starts last, because loadSavedSimulations() clears and
// refills m_body at once, even when there is no database and only an error is shown.
ChampionshipSimLoadScreen::ChampionshipSimLoadScreen(SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
{
    styleSimulationPage(this, QStringLiteral("championshipSimLoadScreen"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(simulationBackButton(this, QStringLiteral("simLoadBack")));
    auto* title = new QLabel(QStringLiteral("Load Championship Simulation"), this);
    title->setObjectName(QStringLiteral("simLoadTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: white;"));
    // The stretch of 1 gives the title the spare width, which keeps the menu button at the right
    // edge.
    header->addWidget(title, 1);
    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("simLoadMore"));
    more->setText(QStringLiteral("⋮"));
    more->setToolTip(QStringLiteral("More"));
    more->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() does not take ownership, so the menu is given the button as its
    // parent and is destroyed with it.
    auto* menu = new QMenu(more);
    QAction* cleanup = menu->addAction(QStringLiteral("Cleanup Past Matches…"));
    cleanup->setObjectName(QStringLiteral("simLoadCleanup"));
    cleanup->setData(QStringLiteral("cleanup"));
    connect(cleanup, &QAction::triggered, this, [this] { openCleanup(); });
    more->setMenu(menu);
    header->addWidget(more);
    outer->addLayout(header);

    m_body = addSimulationListBody(this, outer, 12);
    loadSavedSimulations();
}

// Each of the show methods calls this before adding its own widgets, so two states never stand in
// the body together.
void ChampionshipSimLoadScreen::clearBody()
{
    clearSimulationListBody(m_body);
}

// Replacing the old cards here also means that none of them can be clicked while a new read is
// under way.
void ChampionshipSimLoadScreen::showLoading()
{
    clearBody();
    auto* progress = new QLabel(QStringLiteral("Loading…"), this);
    progress->setObjectName(QStringLiteral("simLoadProgress"));
    progress->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    m_body->addWidget(progress, 0, Qt::AlignCenter);
    m_body->addStretch(1);
}

// Serves both a missing database and a failed read; the error text goes under a fixed first line
// and wraps, since its length is not known.
void ChampionshipSimLoadScreen::showError(const QString& error)
{
    clearBody();
    auto* text = new QLabel(QStringLiteral("Could not load saved matches:\n") + error, this);
    text->setObjectName(QStringLiteral("simLoadError"));
    text->setStyleSheet(QStringLiteral("color: #ff6b6b;"));
    text->setWordWrap(true);
    m_body->addWidget(text, 0, Qt::AlignCenter);
    m_body->addStretch(1);
}

// Rebuilds the whole body from m_entries, one card for each entry in the order the list holds
// them. With no entries it shows the sign and a line of text and returns before the loop.
void ChampionshipSimLoadScreen::showEntries()
{
    clearBody();
    if (m_entries.isEmpty()) {
        // The kit's history sign at a symbol's size above the line: at the text's size it was a
        // speck, and the range machine's fonts draw a clock character in colour or as an empty box.
        auto* mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("simLoadEmptyMark"));
        mark->setPixmap(shell::kitIcon(shell::KitIcon::history, QColor(0x6b, 0x72, 0x80), 36).pixmap(36, 36));
        m_body->addWidget(mark, 0, Qt::AlignHCenter);
        auto* empty = new QLabel(QStringLiteral("No saved Championship Simulation matches."), this);
        empty->setObjectName(QStringLiteral("simLoadEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        m_body->addWidget(empty, 0, Qt::AlignCenter);
        m_body->addStretch(1);
        return;
    }
    for (const SavedSimulationEntry& entry : m_entries) {
        auto* card = simulationListCard(this, QStringLiteral("simLoadCard_") + entry.groupId, 72,
            QStringLiteral(
                "QPushButton { background: #161b22; border: 1px solid #30363d; border-radius: 12px; text-align: left; }"));
        auto* layout = new QHBoxLayout(card);
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(entry.sourceRef.isEmpty() ? QStringLiteral("(no source)") : entry.sourceRef, card);
        title->setObjectName(QStringLiteral("simLoadCardTitle"));
        title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 16px;"));
        auto* detail = new QLabel(entry.detailLine(), card);
        detail->setObjectName(QStringLiteral("simLoadCardDetail"));
        detail->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        texts->addWidget(title);
        texts->addWidget(detail);
        // Any status other than "completed" counts as resumable. chooseEntry() makes the same
        // comparison, so the two must change together or a chip would promise a different action
        // from the one the click takes.
        const bool completed = entry.status == QLatin1String("completed");
        auto* chip = new QLabel(completed ? QStringLiteral("REVIEW") : QStringLiteral("RESUME"), card);
        chip->setObjectName(QStringLiteral("simLoadCardChip"));
        // arg() replaces both places of %1, so a single colour sets the chip's text and its
        // border.
        chip->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 8px; padding: 2px 8px;")
                                .arg(completed ? QStringLiteral("#b388ff") : QStringLiteral("#ff8a00")));
        auto* chevron = new QLabel(QStringLiteral("›"), card);
        chevron->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 22px;"));
        // The labels lie on top of the button; letting mouse events through makes the whole card
        // one click target.
        for (QLabel* label : { title, detail, chip, chevron }) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        layout->addLayout(texts, 1);
        layout->addWidget(chip);
        layout->addWidget(chevron);
        // The entry is captured by value because a reload replaces m_entries, which would leave a
        // reference into the list dangling.
        connect(card, &QPushButton::clicked, this, [this, entry] { chooseEntry(entry); });
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
}

// Runs at construction and again after each return from a pushed page. Without a database it ends
// in the error state and m_loading is never set; otherwise the flag is cleared by whichever of the
// two callbacks runs.
void ChampionshipSimLoadScreen::loadSavedSimulations()
{
    auto database = m_services.database;
    if (!database) {
        showError(QStringLiteral("no database"));
        return;
    }
    m_loading = true;
    showLoading();
    // The simulation:: qualifier is needed: inside the class the plain name finds this method,
    // which hides the free function that does the reading. Both callbacks capture database without
    // using it, so that their copy lasts as long as they do.
    loadIntoSimulationScreen(QPointer<ChampionshipSimLoadScreen>(this), simulation::loadSavedSimulations(*database),
        [database](ChampionshipSimLoadScreen& self, QList<SavedSimulationEntry> entries) {
            self.m_loading = false;
            self.m_entries = std::move(entries);
            self.showEntries();
        },
        [database](ChampionshipSimLoadScreen& self, const QString& error) {
            self.m_loading = false;
            self.showError(error);
        });
}

// A finished run needs only its group id to be reviewed, while an unfinished one is first
// confirmed with the user.
void ChampionshipSimLoadScreen::chooseEntry(const SavedSimulationEntry& entry)
{
    if (entry.status == QLatin1String("completed")) {
        pushAndReloadOnReturn(new SimulationReviewScreen(entry.groupId, m_services));
        return;
    }
    confirmResume(entry);
}

void ChampionshipSimLoadScreen::openCleanup()
{
    pushAndReloadOnReturn(new CleanupPastMatchesScreen(m_services));
}

// Takes over the page: it is handed to the navigator, or deleted here when this screen is on none.
// The signal is connected before the push.
void ChampionshipSimLoadScreen::pushAndReloadOnReturn(QWidget* page)
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (!nav) {
        delete page;
        return;
    }
    // What the page did (a run resumed and ended, groups deleted) changes the list: it is read again
    // once this screen is on top again, so an ended run no longer offers RESUME.
    QPointer<QWidget> opened(page);
    // The lambda has to disconnect itself, but its handle exists only once connect() has returned.
    // The shared pointer is captured beforehand and filled afterwards, so the lambda finds the
    // handle when it runs.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(nav, &shell::Navigator::topChanged, this, [this, opened, connection](QWidget* top) {
        // Waits for this screen to be on top with the opened page gone from the navigator. A page
        // already destroyed leaves the QPointer null and counts as gone.
        if (top != this || (opened && shell::isOnNavigator(opened))) {
            return;
        }
        // Disconnecting first makes the reload happen once per pushed page; otherwise each later
        // return would trigger the handlers of all earlier pages too.
        disconnect(*connection);
        loadSavedSimulations();
    });
    nav->push(page);
}

// The entry is taken by value since the question can outlast the card whose click supplied it. The
// lambda captures nothing and gets everything as parameters: those are kept in the coroutine
// frame, whereas captures would die with the temporary lambda at the first suspension.
void ChampionshipSimLoadScreen::confirmResume(SavedSimulationEntry entry)
{
    [](QPointer<ChampionshipSimLoadScreen> self, SavedSimulationEntry entry) -> QCoro::Task<> {
        const QString text = QStringLiteral("Pick up where you left off at ") + formatMinSec(entry.elapsedMs)
            + QStringLiteral("? The ghost field will fast-forward to that point and continue firing from there.");
        const bool resume = co_await confirmSimulationStep(
            self, QStringLiteral("simResume"), QStringLiteral("Resume match?"), text, QStringLiteral("Resume"));
        // The screen may have been destroyed or hidden while the question was open, so self is
        // tested before anything else is done with it.
        if (!self || !self->isVisible() || !resume) {
            co_return;
        }
        self->resumeSavedSimulation(entry);
    }(this, std::move(entry));
}

// Without a messenger above this screen the text is dropped silently.
void ChampionshipSimLoadScreen::showMessage(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, kLoadNoticeColour, kLoadNoticeMs);
    }
}

// Rebuilds the lineup from the catalog event, its historical field, the stored players and the
// currently linked targets, then opens the live screen. The repository is passed as a parameter so
// that the coroutine holds its own share of it across the wait.
void ChampionshipSimLoadScreen::resumeSavedSimulation(const SavedSimulationEntry& entry)
{
    auto repository = m_services.players;
    [](QPointer<ChampionshipSimLoadScreen> self, SavedSimulationEntry entry,
        std::shared_ptr<players::PlayerRepository> repository) -> QCoro::Task<> {
        std::optional<SimulationLineup> lineup;
        std::optional<QString> failure;
        try {
            AcademyCatalogReader catalog;
            const std::optional<AcademyCatalogEvent> event = catalog.findCatalogEvent(entry.sourceRef);
            if (!event) {
                // Nothing has been awaited yet at this point, so self can be used without a test.
                self->showMessage(QStringLiteral("Event ") + entry.sourceRef + QStringLiteral(" is no longer in the catalog."));
                co_return;
            }
            historical::HistoricalCompetitorSource source;
            const HistoricalField field = source.competitorsFor(*event);
            QMap<QString, players::Player> playersById;
            // Without a repository the map stays empty and the lineup is still built.
            if (repository) {
                const QList<players::Player> all = co_await repository->getAllPlayers();
                for (const players::Player& player : all) {
                    playersById.insert(player.id, player);
                }
            }
            // The lanes sit on the targets the controller has linked under their numbers now.
            QMap<int, target::DiscoveredDevice> linked;
            // With no running controller service the map of linked targets stays empty, and the
            // later check for busy lanes is passed over as well.
            if (std::shared_ptr<range::ControllerService> controller = range::runningControllerService()) {
                linked = linkedLaneTargets(*controller);
            }
            lineup = resumeLineupFor(entry, *event, field, playersById, linked);
        } catch (const std::exception& error) {
            // The error is only stored here, so that success and failure both go through the
            // visibility test before anything is shown.
            failure = QString::fromUtf8(error.what());
        }
        if (!self || !self->isVisible()) {
            co_return;
        }
        if (failure) {
            self->showMessage(QStringLiteral("Could not resume: ") + *failure);
            co_return;
        }
        // A lane running a session of its own refuses the resume before anything is touched.
        if (std::shared_ptr<range::ControllerService> controller = range::runningControllerService()) {
            // The lineup is certain to hold a value here: the try block either assigned it,
            // returned early or left a failure that has already ended the coroutine.
            const QList<int> busy = AcademyLaneBridge::lanesInUse(controller->lanes(), *lineup);
            if (!busy.isEmpty()) {
                self->showMessage(AcademyLaneBridge::lanesInUseMessage(busy));
                co_return;
            }
        }
        // The saved time goes in beside the context: an elapsedMs of 90000 opens the match at once
        // at one and a half minutes, while 0 does not open it at once.
        const std::optional<SimResumeContext> resume = resumeContextFor(entry);
        self->pushAndReloadOnReturn(
            new ChampionshipSimLiveScreen(*lineup, self->m_services, resume, nullptr, entry.elapsedMs));
    }(this, entry, repository);
}

} // namespace tarvex::simulation

#include "moc_championship_sim_load_screen.cpp"
