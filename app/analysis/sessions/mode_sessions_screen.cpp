/*
 * Shows one player's sessions of one match mode in two tabs, in progress and completed, and lets
 * the user resume, view, delete or clean them up. Loading fills m_sessions, and rebuild turns that
 * list and the m_loading flag into cards, so a change on screen goes through those two members.
 * Deleting and cleaning write to the store and then load again instead of editing the list. The
 * store work and the confirmations are coroutines that can outlast the widget, so they check a
 * QPointer to it after waiting and before touching members.
 */
#include "analysis/sessions/mode_sessions_screen.h"
#include "analysis/analysis_labels.h"

#include "analysis/sessions/stored_session_dialogs.h"
#include "analysis/sessions/stored_session_texts.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/ui/match_report_slot.h"
#include "shell/shared_formatters.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/solo_screen_route.h"
#include "training/match_mode_titles.h"
#include "training/session_reader.h"
#include "training/session_resume_list.h"
#include "training/session_shot_counts.h"
#include "training/session_store.h"
#include "training/session_timing_preset.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

constexpr int kModeSnackMs = 4000;
const QColor kCleanupOrange { 0xF5, 0x9E, 0x0B };

// The values are indexes into each tab's stacked widget and must follow the order in which the
// constructor adds the pages.
enum ModeSessionsPage { spinnerPage, emptyPage, listPage };

// The screen's signs are drawn by the program, so they read the same on every desktop.
QIcon modeSign(shell::KitIcon sign, const QColor& ink = shell::palette::text, int size = 24)
{
    return shell::kitIcon(sign, ink, size);
}

QToolButton* modeBarButton(const QString& tip, const QString& name, const QIcon& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Builds the fixed frame once: bar, two tabs with three pages each, and the floating button. Only
// the cards change afterwards. The store may be null; then there is no reader either, and loading
// ends at once with empty lists.
ModeSessionsScreen::ModeSessionsScreen(players::Player player, training::MatchMode mode,
    std::shared_ptr<training::SessionStore> store,
    std::shared_ptr<const players::ui::MatchReportPages> reports, QWidget* parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_mode(mode)
    , m_reports(std::move(reports))
{
    setObjectName(QStringLiteral("modeSessionsScreen"));
    if (store) {
        m_store = std::move(store);
        m_reader = std::make_unique<training::SessionReader>(*m_store);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    auto* back = modeBarButton(
        QStringLiteral("Back"), QStringLiteral("backButton"), modeSign(shell::KitIcon::arrowBack), bar);
    // The navigator is looked up at the time of the click, and nothing happens if there is none.
    connect(back, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    barLayout->addWidget(back);
    auto* title = new QLabel(training::matchModeTitle(m_mode) + QStringLiteral(" Sessions"), bar);
    title->setObjectName(QStringLiteral("modeSessionsTitle"));
    title->setProperty("role", QStringLiteral("title"));
    barLayout->addWidget(title, 1);
    auto* clean = modeBarButton(QStringLiteral("Clean Empty Sessions"), QStringLiteral("cleanEmptySessions"),
        modeSign(shell::KitIcon::broom), bar);
    // The returned task is dropped on purpose in these handlers: a QCoro task starts running when
    // called and carries on without its handle.
    connect(clean, &QToolButton::clicked, this, [this] { cleanEmptySessions(); });
    barLayout->addWidget(clean);
    auto* refresh = modeBarButton(QStringLiteral("Refresh Sessions"), QStringLiteral("refreshSessions"),
        modeSign(shell::KitIcon::refresh), bar);
    connect(refresh, &QToolButton::clicked, this, [this] { loadSessionsForResume(); });
    barLayout->addWidget(refresh);
    root->addWidget(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("modeSessionsTabs"));
    // Tab 0 is in progress and tab 1 completed; m_lists, m_pages and rebuild depend on this
    // numbering.
    for (int tab = 0; tab < 2; ++tab) {
        auto* pages = new QStackedWidget(m_tabs);
        pages->setObjectName(tab == 0 ? QStringLiteral("inProgressPages") : QStringLiteral("completedPages"));
        auto* spinner = new QProgressBar(pages);
        spinner->setObjectName(QStringLiteral("loadingSpinner"));
        // An equal minimum and maximum make Qt draw a busy indicator instead of a percentage.
        spinner->setRange(0, 0);
        pages->addWidget(spinner);
        pages->addWidget(buildEmptyState(tab == 1, pages));
        auto* scroll = new QScrollArea(pages);
        scroll->setWidgetResizable(true);
        auto* list = new QWidget(scroll);
        list->setObjectName(tab == 0 ? QStringLiteral("inProgressList") : QStringLiteral("completedList"));
        m_lists[tab] = new QVBoxLayout(list);
        // The stretch pushes the cards to the top. It has to stay the last item, because rebuild
        // clears everything before it and inserts cards ahead of it.
        m_lists[tab]->addStretch(1);
        scroll->setWidget(list);
        pages->addWidget(scroll);
        m_pages[tab] = pages;
        m_tabs->addTab(pages,
            modeSign(
                tab == 0 ? shell::KitIcon::hourglass : shell::KitIcon::checkCircle, shell::palette::text, 18),
            tab == 0 ? QStringLiteral("IN PROGRESS") : QStringLiteral("COMPLETED"));
    }
    root->addWidget(m_tabs, 1);

    // The button belongs to no layout and floats above the tabs, so its place has to be worked out
    // by hand, here and on every resize.
    m_cleanFloating
        = new QPushButton(modeSign(shell::KitIcon::broom, shell::readableTextOn(shell::palette::primary), 20),
            QStringLiteral("CLEAN EMPTY"), this);
    m_cleanFloating->setObjectName(QStringLiteral("cleanEmptyFloating"));
    connect(m_cleanFloating, &QPushButton::clicked, this, [this] { cleanEmptySessions(); });
    placeFloatingButton();

    rebuild();
    loadSessionsForResume();
}

ModeSessionsScreen::~ModeSessionsScreen() = default;

// Asked again after a wait, because the user can leave the screen while a dialog or the store is
// still busy, even though the widget still exists.
bool ModeSessionsScreen::isShown() const
{
    return shell::isOnNavigator(this);
}

void ModeSessionsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

// Keeps the button 16 pixels from the right and bottom edges. The size is settled first because
// the position depends on it: a 150 by 36 button on an 800 by 600 screen goes to 634, 548. Raising
// it keeps it above the tab widget, its sibling.
void ModeSessionsScreen::placeFloatingButton()
{
    m_cleanFloating->adjustSize();
    m_cleanFloating->move(width() - m_cleanFloating->width() - 16, height() - m_cleanFloating->height() - 16);
    m_cleanFloating->raise();
}

// The message is dropped without a trace when the screen is not showing, so callers that need a
// record must log separately.
void ModeSessionsScreen::showSnack(const QString& text, const QColor& colour)
{
    if (!isShown()) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, colour, kModeSnackMs);
    }
}

// Rebuilds all cards as well as switching the page, so new data must be in m_sessions before this
// is called with false.
void ModeSessionsScreen::setLoading(bool loading)
{
    m_loading = loading;
    rebuild();
}

QWidget* ModeSessionsScreen::buildEmptyState(bool completed, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(modeSign(
        completed ? shell::KitIcon::checkCircle : shell::KitIcon::hourglass, shell::palette::textMuted, 64)
                        .pixmap(64, 64));
    layout->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("No ")
            + (completed ? QStringLiteral("completed") : QStringLiteral("in-progress"))
            + QStringLiteral(" sessions found"),
        box);
    text->setObjectName(QStringLiteral("emptyTitle"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* hint = new QLabel(completed ? QStringLiteral("Complete sessions will appear here")
                                      : QStringLiteral("Sessions in progress will appear here"),
        box);
    hint->setObjectName(QStringLiteral("emptyHint"));
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    layout->addStretch(1);
    return box;
}

// Builds the widget for one session. Its look, its facts and its action all follow from whether
// the session counts as completed at this moment; a later change appears only after a rebuild
// makes a new card.
QWidget* ModeSessionsScreen::buildCard(const training::Session& session, QWidget* parent)
{
    const bool completed = isCompletedSession(session);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("sessionCard_") + session.id);
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    // The card's state leads it as the kit's painted tick or play sign: the fonts drew the tick
    // character in colour or as an empty box.
    auto* state = new QLabel(card);
    state->setObjectName(QStringLiteral("cardStateSign"));
    state->setPixmap(
        modeSign(completed ? shell::KitIcon::check : shell::KitIcon::play, shell::palette::text, 16)
            .pixmap(16, 16));
    top->addWidget(state, 0, Qt::AlignTop);
    auto* headline = new QLabel(modeSessionHeadline(m_player.name, session), card);
    headline->setObjectName(QStringLiteral("cardHeadline"));
    headline->setWordWrap(true);
    top->addWidget(headline, 1);
    auto* remove = modeBarButton(QStringLiteral("Delete Session"), QStringLiteral("deleteSession"),
        modeSign(shell::KitIcon::bin, shell::palette::error), card);
    // The lambda holds its own copy of the session, since a reload replaces m_sessions while cards
    // built from the old list may still be there.
    connect(remove, &QToolButton::clicked, this, [this, session] { deleteOne(session); });
    top->addWidget(remove);
    layout->addLayout(top);

    auto* bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("cardProgress"));
    bar->setTextVisible(false);
    // The bar works in thousandths because it takes whole numbers: 0.4567 becomes 457, and the
    // clamp turns 1.2 into 1000. Without a known progress the bar shows the busy state.
    if (const std::optional<double> progress = modeSessionProgress(m_mode, session)) {
        bar->setRange(0, 1000);
        bar->setValue(static_cast<int>(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000)));
    } else {
        bar->setRange(0, 0);
    }
    layout->addWidget(bar);

    auto* facts = new QHBoxLayout;
    // The planned total is the first argument and the shots done the second; both are plain
    // counts, so swapping them would compile.
    auto* shots = new QLabel(
        shell::formatCountOfTotal(training::plannedShotCount(m_mode), modeSessionShotsDone(m_mode, session)),
        card);
    shots->setObjectName(QStringLiteral("cardShots"));
    const auto sign = [card](shell::KitIcon kind, const QString& name) {
        auto* label = new QLabel(card);
        label->setObjectName(name);
        label->setPixmap(modeSign(kind, shell::palette::textMuted, 16).pixmap(16, 16));
        return label;
    };
    facts->addWidget(sign(shell::KitIcon::targetCross, QStringLiteral("cardShotsSign")));
    facts->addWidget(shots);
    // Time left has meaning only while the session can still be resumed.
    if (!completed) {
        auto* left = new QLabel(sessionTimeLeftText(session.remainingTime), card);
        left->setObjectName(QStringLiteral("cardTimeLeft"));
        facts->addSpacing(12);
        facts->addWidget(sign(shell::KitIcon::timer, QStringLiteral("cardTimeLeftSign")));
        facts->addWidget(left);
    }
    facts->addStretch(1);
    auto* score = new QLabel(QStringLiteral("Score: ") + modeSessionScoreText(session), card);
    score->setObjectName(QStringLiteral("cardScore"));
    facts->addWidget(score);
    layout->addLayout(facts);

    auto* action = new QPushButton(
        modeSign(completed ? shell::KitIcon::eye : shell::KitIcon::play, shell::palette::text, 20),
        completed ? QStringLiteral("View Details") : QStringLiteral("Resume Session"), card);
    action->setObjectName(completed ? QStringLiteral("viewDetails") : QStringLiteral("resumeSession"));
    // The completed flag is captured along with the session, so the click does what the button's
    // label promised when the card was built.
    connect(action, &QPushButton::clicked, this, [this, session, completed] {
        if (completed) {
            viewDetails(session);
        } else {
            resume(session);
        }
    });
    layout->addWidget(action);
    return card;
}

// Throws away all cards and makes new ones from m_sessions. Sessions A, B and C with only B
// completed give A and C at places 0 and 1 of the first tab and B at place 0 of the second, in
// their list order.
void ModeSessionsScreen::rebuild()
{
    for (int tab = 0; tab < 2; ++tab) {
        QVBoxLayout* list = m_lists[tab];
        // Stops at one item so that the trailing stretch survives.
        while (list->count() > 1) {
            QLayoutItem* item = list->takeAt(0);
            // takeAt hands the item over, and deleting a layout item does not delete its widget,
            // so both are deleted, the widget first while the item can still name it.
            delete item->widget();
            delete item;
        }
        int cards = 0;
        for (const training::Session& session : m_sessions) {
            if (isCompletedSession(session) != (tab == 1)) {
                continue;
            }
            list->insertWidget(cards++, buildCard(session, list->parentWidget()));
        }
        // Loading takes precedence over the content, so an earlier list is hidden behind the
        // spinner until the load ends.
        m_pages[tab]->setCurrentIndex(m_loading ? spinnerPage : cards == 0 ? emptyPage : listPage);
    }
}

// Fetches the sessions and shows them. An error reported in the result does not stop it: the
// sessions that came with it are still displayed next to the message.
QCoro::Task<> ModeSessionsScreen::loadSessionsForResume()
{
    QPointer<ModeSessionsScreen> self(this);
    setLoading(true);
    if (!m_reader) {
        setLoading(false);
        co_return;
    }
    try {
        // The namespace qualifier is needed, because the bare name would find this member
        // function.
        training::ResumeListResult result
            = co_await training::loadSessionsForResume(*m_reader, m_player.id, m_mode);
        // After the wait the widget may be gone. From here on members are touched only once this
        // test has passed.
        if (!self) {
            co_return;
        }
        m_sessions = std::move(result.sessions);
        if (result.error) {
            const QString message = QStringLiteral("Error loading sessions: ") + *result.error;
            logError(message, *result.error, QString());
            AppLogger::logSessionData(QString(), QStringLiteral("Error loading sessions for resume"),
                Json { { "error", *result.error } });
            showSnack(message, shell::palette::error);
        }
    } catch (const std::exception& e) {
        // The pointer is tested first, since isShown is itself a call on the widget.
        if (self && isShown()) {
            setLoading(false);
        }
        debugLog("ModeSessions", QStringLiteral("Error reporting a load failure: ") + errorText(e));
        co_return;
    }
    // When the screen is no longer showing, only the flag is reset and the work of building cards
    // is spared.
    if (isShown()) {
        setLoading(false);
    } else {
        m_loading = false;
    }
}

// Takes the session by value so that the coroutine owns it: the card that started the deletion,
// and the copy held there, may disappear during the wait.
QCoro::Task<> ModeSessionsScreen::deleteOne(training::Session session)
{
    QPointer<ModeSessionsScreen> self(this);
    // Named: GCC 12 mishandles a braced temporary inside a co_await expression.
    const ConfirmTexts texts { QStringLiteral("Delete Session"),
        QStringLiteral("Are you sure you want to delete this session? This action cannot be undone."),
        QStringLiteral("CANCEL"), QStringLiteral("DELETE"), true };
    const bool yes = co_await askToConfirm(this, texts);
    // The order counts: self has to be tested before isShown and m_store, which both belong to the
    // widget. Closing the screen during the question is treated like a refusal.
    if (!self || !yes || !isShown() || !m_store) {
        co_return;
    }
    // A local share in the store keeps it alive if the screen is destroyed while the deletion is
    // pending.
    std::shared_ptr<training::SessionStore> store = m_store;
    try {
        co_await store->deleteSession(session.id);
    } catch (const std::exception&) {
        // The store has logged it; the card stays.
        co_return;
    }
    // Loads from the store again instead of removing one card, so the lists show what is really
    // stored.
    if (self) {
        loadSessionsForResume();
    }
}

// Scans the store, asks once, then deletes the empty sessions one by one. The spinner is on from
// the start, so each way out with the widget still alive has to end the loading state, directly or
// through the reload at the end.
QCoro::Task<> ModeSessionsScreen::cleanEmptySessions()
{
    QPointer<ModeSessionsScreen> self(this);
    setLoading(true);
    const QString matchType = training::toStoredName(m_mode);
    try {
        AppLogger::logSessionData(QString(), QStringLiteral("Attempting to clean empty sessions"),
            Json { { "playerId", m_player.id }, { "matchType", matchType } });
        // Thrown to reach the handler below, which logs, shows the message and ends the loading
        // state as for any other failure.
        if (!m_reader) {
            throw std::runtime_error("no session store");
        }
        // Works from a fresh scan and not from m_sessions, which may be out of date.
        const QList<training::Session> sessions
            = co_await m_reader->scanSessionsForRecovery(m_player.id, m_mode);
        if (!self) {
            co_return;
        }
        QList<training::Session> empty;
        for (const training::Session& session : sessions) {
            if (training::isEmptySession(session)) {
                empty.append(session);
            }
        }
        if (empty.isEmpty()) {
            AppLogger::logSessionData(QString(), QStringLiteral("No empty sessions found to clean"));
            showSnack(QStringLiteral("No empty sessions found"), kCleanupOrange);
            setLoading(false);
            co_return;
        }
        // Named: GCC 12 mishandles a braced temporary inside a co_await expression.
        const ConfirmTexts texts { QStringLiteral("Clean Empty Sessions"),
            QStringLiteral("Found %1 sessions with no shots. Delete them all?").arg(empty.size()),
            QStringLiteral("CANCEL"), QStringLiteral("DELETE ALL"), true };
        const bool yes = co_await askToConfirm(this, texts);
        if (!self) {
            co_return;
        }
        // Here the loading state must be ended by hand, since no reload follows a refusal.
        if (!yes || !isShown()) {
            setLoading(false);
            co_return;
        }
        // The overlay can be closed and destroyed by other means while the deletions run, hence
        // the guarded pointer and the test before closing it.
        QPointer<shell::ModalOverlay> progress
            = openBlockingProgress(this, QStringLiteral("Deleting empty sessions..."));
        // The loop uses only local variables, so it deletes all the confirmed sessions even if the
        // screen is destroyed midway.
        std::shared_ptr<training::SessionStore> store = m_store;
        int deleted = 0;
        for (const training::Session& session : empty) {
            // Caught for each session, so one failure does not stop the rest. If 1 of 5 fails, the
            // message says 4 were deleted and the log records 4 of 5.
            try {
                co_await store->deleteSession(session.id);
                ++deleted;
            } catch (const std::exception& e) {
                AppLogger::log(QStringLiteral("Error deleting session ") + session.id + QStringLiteral(": ")
                        + errorText(e),
                    QStringLiteral("APP"), LogLevel::error);
            }
        }
        // Done before the test of self, so that an overlay still open is closed even when the
        // screen is gone.
        if (progress) {
            progress->close(QVariant());
        }
        if (!self) {
            co_return;
        }
        AppLogger::logSessionData(QString(), QStringLiteral("Cleaned empty sessions"),
            Json { { "deleted", deleted }, { "total", empty.size() } });
        loadSessionsForResume();
        showSnack(QStringLiteral("Deleted %1 empty sessions").arg(deleted), shell::palette::success);
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        const QString message = QStringLiteral("Error cleaning sessions: ") + errorText(e);
        logError(message, errorText(e), QString());
        showSnack(message, shell::palette::error);
        setLoading(false);
    }
}

// Opens the solo screen with the timing preset derived from the stored session; without a
// navigator it does nothing.
void ModeSessionsScreen::resume(const training::Session& session)
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        return;
    }
    training::SessionTimingPreset preset = training::resumePresetFor(session);
    // Practice counts up on resume as it did when it started.
    if (session.matchType == training::MatchMode::practice) {
        preset.timerMode = training::TimerMode::countUp;
    }
    // The preset gets its own copy of the player and so does not depend on this screen staying
    // alive.
    preset.player = std::make_shared<const players::Player>(m_player);
    shell::openSoloScreen(*nav, preset, session);
}

// Fills a report request from the session and opens it. The adjustments below must come after the
// request is made, as they overwrite its fields.
void ModeSessionsScreen::viewDetails(const training::Session& session)
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        return;
    }
    players::ui::MatchReportRequest request = players::ui::matchReportRequestFor(2, session, m_player);
    // The type as every other opener of the report names it, in its summary and its file names.
    request.modeLabel = analysis::sessionModeLabel(session.matchType);
    // Decimal scoring is assumed when the event type is unknown. The test for a missing type comes
    // first, because it guards the dereference after it.
    request.decimalScoring
        = !request.eventType || analysis::sessionUsesDecimal(*request.eventType, session.matchType);
    players::ui::openMatchReport(*nav, m_reports.get(), request);
}

} // namespace tarvex::analysis

#include "moc_mode_sessions_screen.cpp"
