/*
 * Loads one saved simulation run by its group id, lists its shooters and lets the user open a
 * shooter's details or write the match documents again. The constructor builds the frame and calls
 * load(), which swaps the body between a progress line, an error and the review. m_review stays
 * empty until a load succeeds; the list and the export are built from it. Work that has to wait
 * runs in coroutines that hold the screen through a QPointer and check it after waiting. A tapped
 * row leads through showReviewRowDetail() to openRecording() when a recording was found and the
 * user asks for it.
 */
#include "modes/range_simulation/ui/simulation_review_screen.h"

#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/records/elapsed_text.h"
#include "modes/range_simulation/ui/academy_match_export.h"
#include "modes/range_simulation/ui/simulation_list_parts.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/biometric_session_lookup.h"
#include "training/session_reader.h"
#include "training/session_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

namespace
{

const QColor kReviewNotice { 0x37, 0x47, 0x4F };
// One hour in milliseconds. It is added to the end of a row's recording window, not to its start,
// so a window of 1000000 to 1600000 is searched from 1000000 to 5200000.
constexpr qint64 kRecordingSearchAfterMs = 3600000;

// The object name is what a lookup by findChild goes by, so each label gets one together with its
// style.
QLabel* reviewLabel(const QString& text, QWidget* parent, const QString& name, const QString& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// Only the outlined style has a disabled look, its text colour worked out against the page
// background. A button that may be switched off, as Per-Player is for a run without rows,
// therefore has to be made with filled set to false.
QPushButton* exportButton(const QString& text, const QString& name, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setStyleSheet(filled
            ? QStringLiteral(
                "QPushButton { background: #7c4dff; color: white; border-radius: 8px; font-weight: bold; }")
            : QStringLiteral(
                "QPushButton { background: transparent; color: #b388ff; border: 1px solid #7c4dff; "
                "border-radius: 8px; } QPushButton:disabled { color: %1; border-color: #30363d; }")
                  .arg(shell::disabledTextOn(shell::palette::background).name()));
    return button;
}

} // namespace

// load() comes last because it writes into m_body and reads m_services and m_groupId. It may also
// finish before the constructor returns, as it does when there is no database.
SimulationReviewScreen::SimulationReviewScreen(QString groupId, SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_groupId(std::move(groupId))
{
    styleSimulationPage(this, QStringLiteral("simulationReviewScreen"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(simulationBackButton(this, QStringLiteral("simReviewBack")));
    // The stretch of 1 gives the title the width the back arrow leaves, which keeps the arrow at
    // the left edge.
    header->addWidget(reviewLabel(QStringLiteral("Review — Championship Simulation"), this,
                          QStringLiteral("simReviewTitle"), QStringLiteral("font-size: 24px; font-weight: bold; color: white;")),
        1);
    outer->addLayout(header);
    m_body = addSimulationListBody(this, outer, 12);
    load();
}

// Each state of the body starts from here, so the progress line, an error and the review replace
// one another instead of piling up.
void SimulationReviewScreen::clearBody()
{
    clearSimulationListBody(m_body);
}

// Shows the progress line at once, then reads the run in a coroutine that ends in either
// showError() or showReview(). The review is gathered in a local and handed to m_review only when
// complete, so a failed load leaves no half-filled review behind.
void SimulationReviewScreen::load()
{
    auto database = m_services.database;
    auto repository = m_services.players;
    m_loading = true;
    clearBody();
    m_body->addWidget(reviewLabel(QStringLiteral("Loading…"), this, QStringLiteral("simReviewProgress"),
                          QStringLiteral("color: #9aa4b2;")),
        0, Qt::AlignCenter);
    // The lambda captures nothing: its object is gone when this statement ends, while the
    // coroutine keeps its own copies of the parameters. The shared pointers hold the database and
    // the repository across the waits, and the QPointer turns null if the screen is destroyed
    // meanwhile.
    [](QPointer<SimulationReviewScreen> self, std::shared_ptr<storage::DatabaseHelper> database,
        std::shared_ptr<players::PlayerRepository> repository, QString groupId) -> QCoro::Task<> {
        std::optional<QString> error;
        SimulationReview review;
        try {
            // Throwing here sends a missing database down the same path as a failed read. The
            // exception is caught below and shown as "Could not load: no database".
            if (!database) {
                throw std::runtime_error("no database");
            }
            // Players are keyed by id for the review loader. Without a repository the map stays
            // empty and the load still goes on; a row may then lack its player, which the export
            // checks for.
            QMap<QString, players::Player> playersById;
            if (repository) {
                for (const players::Player& player : co_await repository->getAllPlayers()) {
                    playersById.insert(player.id, player);
                }
            }
            review = co_await loadSimulationReview(*database, playersById, groupId);
            AcademyCatalogReader catalog;
            // The scoring style is taken from the catalogue by the run's event id. An event the
            // catalogue does not hold is no error here: the review keeps the value it was loaded
            // with.
            if (const std::optional<AcademyCatalogEvent> event = catalog.findCatalogEvent(review.stateText("event_id"))) {
                review.decimalScoring = event->decimalScoring;
            }
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        // Only destruction is checked, not visibility, because the load can finish before the
        // screen is first shown and its result must still be filled in.
        if (!self) {
            co_return;
        }
        // Cleared before the outcome is looked at, so isLoading() turns false after a failure as
        // well as after a success.
        self->m_loading = false;
        if (error) {
            self->showError(*error);
            co_return;
        }
        // Has to be stored before showReview(), which dereferences m_review without testing it.
        self->m_review = review;
        self->showReview();
    }(this, database, repository, m_groupId);
}

// Replaces the body with a single note. m_review is left as it was, so after a failed first load
// exportReviewedMatch() finds it empty and returns.
void SimulationReviewScreen::showError(const QString& error)
{
    clearBody();
    addSimulationListNote(m_body, this, QStringLiteral("simReviewError"), QStringLiteral("Could not load: ") + error,
        QStringLiteral("#ff6b6b"));
}

// Rebuilds the whole body from m_review, which must hold a value: first the snapshot's header and
// elapsed time, then a card per row, then the export buttons.
void SimulationReviewScreen::showReview()
{
    clearBody();
    const SimulationReview& review = *m_review;
    auto* header = new QHBoxLayout;
    const QString status = review.stateText("operator_status").toUpper();
    // One arg() call fills both %1 places, so the chip's text and border share a colour: violet
    // for a completed run, orange for any other.
    header->addWidget(reviewLabel(status, this, QStringLiteral("simReviewStatusChip"),
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 8px; padding: 2px 8px;")
            .arg(review.completed() ? QStringLiteral("#b388ff") : QStringLiteral("#ff8a00"))));
    header->addWidget(reviewLabel(review.stateText("phase").toUpper(), this, QStringLiteral("simReviewPhase"),
        QStringLiteral("color: #9aa4b2;")));
    header->addWidget(reviewLabel(review.stateText("event_id"), this, QStringLiteral("simReviewEvent"),
        QStringLiteral("color: white; font-weight: bold;")));
    header->addStretch(1);
    m_body->addLayout(header);
    m_body->addWidget(reviewLabel(QStringLiteral("Elapsed ") + formatMinSec(review.elapsedMs())
            + QStringLiteral(" • group ") + m_groupId,
        this, QStringLiteral("simReviewElapsed"), QStringLiteral("color: #9aa4b2;")));
    // With no rows this note stands in for the list. The loop below then adds nothing, but the
    // export bar is still built.
    if (review.rows.isEmpty()) {
        m_body->addWidget(reviewLabel(QStringLiteral("No player rows recorded for this group."), this,
            QStringLiteral("simReviewEmpty"), QStringLiteral("color: #9aa4b2;")));
    }
    for (qsizetype i = 0; i < review.rows.size(); ++i) {
        const SavedMatchPlayerRow& row = review.rows[i];
        // Object names and ranks count from 1 in the order the rows are stored: the row at index 0
        // becomes simReviewRow_1 and shows "#1". Nothing is sorted here, so the rank is right only
        // if review.rows already comes in score order.
        auto* card = simulationListCard(this, QStringLiteral("simReviewRow_%1").arg(i + 1), 60,
            QStringLiteral(
                "QPushButton { background: #161b22; border: 1px solid #30363d; border-radius: 12px; text-align: left; }"));
        auto* layout = new QHBoxLayout(card);
        auto* texts = new QVBoxLayout;
        // The layout below picks these by position: 0 rank, 1 name, 2 status, 3 score, 4 chevron.
        // Adding or moving an entry means changing those indices too.
        QList<QLabel*> labels {
            reviewLabel(QStringLiteral("#%1").arg(i + 1), card, QStringLiteral("simReviewRowRank"),
                QStringLiteral("color: #b388ff; font-weight: bold;")),
            reviewLabel(reviewRowName(row), card, QStringLiteral("simReviewRowName"),
                QStringLiteral("color: white; font-weight: bold;")),
            reviewLabel(row.status, card, QStringLiteral("simReviewRowStatus"), QStringLiteral("color: #9aa4b2;")),
            reviewLabel(reviewScoreText(row, review.decimalScoring), card, QStringLiteral("simReviewRowScore"),
                QStringLiteral("color: white; font-size: 18px; font-weight: bold;")),
            reviewLabel(QStringLiteral("›"), card, QStringLiteral("simReviewRowChevron"),
                QStringLiteral("color: #9aa4b2; font-size: 22px;")),
        };
        texts->addWidget(labels[1]);
        texts->addWidget(labels[2]);
        layout->addWidget(labels[0]);
        layout->addLayout(texts, 1);
        layout->addWidget(labels[3]);
        layout->addWidget(labels[4]);
        for (QLabel* label : labels) {
            // The labels cover most of the card and would otherwise take the mouse press; letting
            // it through makes a tap anywhere on the card click the button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // The row is captured by value because the loop's reference points into m_review, which a
        // later load would replace while the card's connection still exists.
        connect(card, &QPushButton::clicked, this, [this, row] { showReviewRowDetail(row); });
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
    auto* bar = new QHBoxLayout;
    auto* leaderboard = exportButton(QStringLiteral("Leaderboard"), QStringLiteral("simReviewExportLeaderboard"), false, this);
    auto* full = exportButton(QStringLiteral("Full Match"), QStringLiteral("simReviewExportFull"), true, this);
    auto* perPlayer = exportButton(QStringLiteral("Per-Player"), QStringLiteral("simReviewExportPlayers"), false, this);
    // Without rows there is no one to write a page for, so Per-Player is off; the other two scopes
    // stay available.
    perPlayer->setEnabled(!review.rows.isEmpty());
    connect(leaderboard, &QPushButton::clicked, this,
        [this] { exportReviewedMatch(AcademyMatchCompleteAction::leaderboardOnly); });
    connect(full, &QPushButton::clicked, this, [this] { exportReviewedMatch(AcademyMatchCompleteAction::both); });
    connect(perPlayer, &QPushButton::clicked, this,
        [this] { exportReviewedMatch(AcademyMatchCompleteAction::perPlayerOnly); });
    bar->addWidget(leaderboard, 1);
    bar->addWidget(full, 1);
    bar->addWidget(perPlayer, 1);
    m_body->addLayout(bar);
}

// Shows a notice for four seconds. When no messenger is found for this screen the text is dropped
// silently.
void SimulationReviewScreen::showMessage(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, kReviewNotice, 4000);
    }
}

// Looks for a recording that belongs to the row first, since the dialog's buttons depend on the
// result, then shows the dialog and follows the answer. Taking the row by value into the coroutine
// keeps it valid while the dialog is open.
void SimulationReviewScreen::showReviewRowDetail(const SavedMatchPlayerRow& row)
{
    auto database = m_services.database;
    [](QPointer<SimulationReviewScreen> self, std::shared_ptr<storage::DatabaseHelper> database,
        SavedMatchPlayerRow row) -> QCoro::Task<> {
        std::optional<QString> recording;
        // A row without a recording window, or a screen without a database, skips the search; the
        // dialog then opens without the VELORIN button.
        if (const std::optional<ReviewRecordingWindow> window = reviewRecordingWindow(row); window && database) {
            try {
                storage::Database* db = co_await database->database();
                recording = training::biometricSessionsForPlayer(
                    *db, row.playerId, window->startMs, window->endMs + kRecordingSearchAfterMs, window->startMs);
            } catch (const std::exception&) {
                // A failed search counts as no recording: the stored details are still worth
                // showing, so the error does not stop the dialog.
                recording.reset();
            }
        }
        // The user may have left the page during the search, and a dialog should not open over
        // another screen.
        if (!self || !self->isVisible()) {
            co_return;
        }
        const QString name = reviewRowName(row);
        // Without a review the score is formatted with no known scoring style instead of
        // dereferencing an empty m_review.
        const QString score = reviewScoreText(row, self->m_review ? self->m_review->decimalScoring : std::nullopt);
        const bool withRecording = recording.has_value();
        const std::optional<QVariant> answer = co_await shell::showAppDialog(
            self, [name, row, score, withRecording](shell::ModalOverlay* overlay) -> QWidget* {
                auto* content = new QWidget(overlay);
                content->setObjectName(QStringLiteral("simReviewRowDialog"));
                auto* layout = new QVBoxLayout(content);
                auto* title = new QLabel(name, content);
                title->setObjectName(QStringLiteral("simReviewRowDialogTitle"));
                title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
                layout->addWidget(title);
                const QList<std::pair<QString, QString>> lines {
                    { QStringLiteral("Status"), row.status },
                    { QStringLiteral("Started"), row.startTime.value_or(QStringLiteral("—")) },
                    { QStringLiteral("Updated"), row.updatedAt.value_or(QStringLiteral("—")) },
                    { QStringLiteral("Total score"), score },
                };
                for (const auto& [label, value] : lines) {
                    auto* line = new QLabel(label + QStringLiteral(": ") + value, content);
                    // Spaces are taken out of the label to form the object name, so "Total score"
                    // gives simReviewDetail_Totalscore.
                    line->setObjectName(QStringLiteral("simReviewDetail_") + QString(label).remove(QLatin1Char(' ')));
                    layout->addWidget(line);
                }
                auto* buttons = new QHBoxLayout;
                buttons->addStretch(1);
                if (withRecording) {
                    auto* velorin = new QPushButton(QStringLiteral("VELORIN"), content);
                    velorin->setObjectName(QStringLiteral("academy_velorin_button"));
                    velorin->setFlat(true);
                    // The answer travels as a bool: true asks for the analysis, false from Close
                    // just ends the dialog.
                    QObject::connect(velorin, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
                    buttons->addWidget(velorin);
                }
                auto* close = new QPushButton(QStringLiteral("Close"), content);
                close->setObjectName(QStringLiteral("simReviewRowClose"));
                close->setFlat(true);
                QObject::connect(close, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
                buttons->addWidget(close);
                layout->addLayout(buttons);
                return content;
            });
        // An empty answer and a false one both end here. The screen is checked again because the
        // dialog may have stayed open for any length of time.
        if (!self || !self->isVisible() || !answer || !answer->toBool() || !recording) {
            co_return;
        }
        self->openRecording(row, *recording);
    }(this, database, row);
}

// Reads the row's stored session and opens the analysis on it together with the recording. A
// missing repository and a missing session end in the same notice.
void SimulationReviewScreen::openRecording(const SavedMatchPlayerRow& row, const QString& recordingId)
{
    auto sessions = m_services.sessions;
    [](QPointer<SimulationReviewScreen> self, std::shared_ptr<training::SessionRepository> sessions,
        SavedMatchPlayerRow row, QString recordingId) -> QCoro::Task<> {
        std::optional<training::Session> session;
        if (sessions) {
            session = co_await sessions->reader().getSessionById(row.sessionId);
        }
        if (!self || !self->isVisible()) {
            co_return;
        }
        if (!session) {
            self->showMessage(QStringLiteral("Session data unavailable"));
            co_return;
        }
        shell::Navigator* nav = shell::Navigator::of(self);
        if (!nav) {
            co_return;
        }
        players::ui::VelorinAnalysisRequest request;
        request.sessionId = row.sessionId;
        request.series = session->series;
        request.player = row.player;
        // Holds because this method is reached only after a recording was found for the row.
        request.sessionHasHeadbandData = true;
        request.recordingId = recordingId;
        const std::shared_ptr<const players::ui::MatchReportPages>& reports = self->m_services.reports;
        players::ui::openVelorinAnalysis(
            *nav, reports ? reports->velorinAnalysis : players::ui::VelorinAnalysisBuilder(), request);
    }(this, sessions, row, recordingId);
}

// Writes the match documents for the chosen scope from stored data, then reports the path and
// shares the file. It returns at once while no review is loaded.
void SimulationReviewScreen::exportReviewedMatch(AcademyMatchCompleteAction scope)
{
    if (!m_review) {
        return;
    }
    auto sessions = m_services.sessions;
    // The review is copied in, so the document is built from the run as it was at the tap, even if
    // the screen is closed while sessions are read.
    [](QPointer<SimulationReviewScreen> self, std::shared_ptr<training::SessionRepository> sessions,
        SimulationReview review, AcademyMatchCompleteAction scope,
        std::shared_ptr<shell::SystemActions> actions) -> QCoro::Task<> {
        const QString eventId = review.stateText("event_id");
        // An absent key and a dash both count as no event id. Nothing has been awaited yet, so the
        // screen is still there and needs no check.
        if (review.state.find("event_id") == review.state.end() || eventId == QLatin1String("—")) {
            self->showMessage(QStringLiteral("Source event id missing from snapshot."));
            co_return;
        }
        std::optional<QString> failure;
        QString path;
        try {
            AcademyCatalogReader catalog;
            const std::optional<AcademyCatalogEvent> event = catalog.findCatalogEvent(eventId);
            if (!event) {
                if (self && self->isVisible()) {
                    self->showMessage(QStringLiteral("Source event ") + eventId + QStringLiteral(" no longer in catalog."));
                }
                co_return;
            }
            historical::HistoricalCompetitorSource source;
            const SimulationLineup lineup = reviewLineupFor(review, *event, source.competitorsFor(*event), QString());
            QList<simulation::AcademyMatchPdfPlayer> players;
            for (const SavedMatchPlayerRow& row : review.rows) {
                // A row without a player or a readable session gets no scoresheet but does not
                // stop the export. Without a session repository the player list stays empty and
                // the document is still generated.
                if (!row.player || !sessions) {
                    continue;
                }
                const std::optional<training::Session> session = co_await sessions->reader().recoverSession(row.sessionId);
                if (!session) {
                    continue;
                }
                simulation::AcademyMatchPdfPlayer player { .player = *row.player };
                // The lane comes from the rebuilt lineup by player id; with no match the lane
                // keeps its default.
                for (const RealLaneAssignment& lane : lineup.lanes) {
                    if (lane.player && lane.player->id == row.player->id) {
                        player.lane = lane.lane;
                        break;
                    }
                }
                // Shots are joined in series order, with sighting shots kept apart: two series of
                // 10 match shots give 20 in matchShots.
                for (const training::Series& series : session->series) {
                    player.matchShots.append(series.shots);
                    player.sightingShots.append(series.sightingShots);
                }
                players.append(player);
            }
            path = simulation::AcademyMatchPdfService().generateAcademyMatchPdf(
                review.elapsedMs(), !review.completed(), lineup, players, academyPdfScopeFor(scope));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The document has been written by now even if the user has left; only the notice and the
        // sharing are skipped.
        if (!self || !self->isVisible()) {
            co_return;
        }
        if (failure) {
            self->showMessage(QStringLiteral("Export failed: ") + *failure);
            co_return;
        }
        self->showMessage(QStringLiteral("Saved: ") + path);
        actions->share(path, QStringLiteral("TX Academy match — ") + eventId);
    }(this, sessions, *m_review, scope, shell::orDesktopSystemActions(m_services.actions));
}

} // namespace tarvex::simulation

#include "moc_simulation_review_screen.cpp"
