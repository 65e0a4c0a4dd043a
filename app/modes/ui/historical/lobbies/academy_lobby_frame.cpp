/*
 * Runs the part of an Academy lobby that does not depend on the mode: title bar, fading body, data
 * load and start button. A derived constructor calls open(), which starts the fade and load();
 * when the data is in, load() calls ready() and then redraw(), which empties the body and has
 * build() fill it again. redraw() also sets the start button from canStart(), so a change of
 * choice must be followed by a redraw. A press on the button goes through start() to startRun(),
 * which ends an unfinished run of the mode before it opens the shooting screen.
 */
#include "modes/ui/historical/lobbies/academy_lobby_frame.h"

#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/debug_log.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/solo_screen_route.h"
#include "training/match_mode_titles.h"
#include "training/session_timing_preset.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tarvex::historical
{

namespace
{

const QColor kLobbyAmber { 0xFF, 0xB3, 0x00 };
const QColor kLobbyPanel { 0x30, 0x36, 0x3D };

// A symmetric ease-in and ease-out: halfway through the time the value is 0.5, so the 800 ms fade
// is at half opacity after 400 ms. The segment ends at (1, 1), the end point a full easing curve
// needs.
QEasingCurve lobbyFadeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

QString lobbyEventGroup(const players::Player& player)
{
    return eventGroupFor(players::primaryEventType(player), player.isMale);
}

// Only builds the widgets. The load waits for open() in the derived constructor, because ready(),
// build() and canStart() are pure virtual and cannot be called while this base is being
// constructed.
AcademyLobbyFrame::AcademyLobbyFrame(players::Player player, CompetitionData* data, const QString& title,
    training::MatchMode mode, const QString& startText, const QString& startKey, const ModeHistoryHooks* historyHooks)
    : m_player(std::move(player))
    , m_data(data)
    , m_mode(mode)
    , m_history(historyHooks)
{
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("academyLobbyBack"));
    back->setText(QStringLiteral("←"));
    back->setToolTip(QStringLiteral("Back to TX Academy"));
    connect(back, &QToolButton::clicked, this, [this] {
        // Looked up at the press, since the frame has no place in a navigator yet while it is
        // being constructed.
        if (shell::Navigator* navigator = shell::Navigator::of(this)) {
            navigator->pop();
        }
    });
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("academyLobbyTitle"));
    heading->setAlignment(Qt::AlignCenter);
    auto* history = new QToolButton;
    history->setObjectName(QStringLiteral("academyLobbyTrackRecord"));
    // The kit's clock of past runs in amber, as the lane's choosers show their history: the range
    // machine's fonts drew the turning arrow character as an empty box.
    history->setIcon(shell::kitIcon(shell::KitIcon::history, kLobbyAmber, 22));
    history->setIconSize(QSize(22, 22));
    history->setToolTip(QStringLiteral("Track Record"));
    history->setAccessibleName(QStringLiteral("Track Record"));
    connect(history, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* navigator = shell::Navigator::of(this)) {
            navigator->push(lobbyHistoryPageFor(m_history, m_mode, m_player.id));
        }
    });
    bar->addWidget(back);
    bar->addWidget(heading, 1);
    bar->addWidget(history);
    column->addLayout(bar);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    m_content = new QVBoxLayout(m_body);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);
    // Set on the scroll area alone, so the title bar and the start button do not fade. The body
    // stays invisible until open() runs the animation.
    m_opacity = new QGraphicsOpacityEffect(scroll);
    m_opacity->setOpacity(0.0);
    scroll->setGraphicsEffect(m_opacity);

    m_start = new QPushButton(startText);
    m_start->setObjectName(startKey);
    connect(m_start, &QPushButton::clicked, this, [this] {
        // Asked again at the press, as the button's enabled state dates from the last redraw.
        if (canStart()) {
            start();
        }
    });
    column->addWidget(m_start);
}

double AcademyLobbyFrame::fadeValue() const
{
    return m_opacity->opacity();
}

void AcademyLobbyFrame::open()
{
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(800);
    m_fade->setEasingCurve(lobbyFadeCurve());
    connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_opacity->setOpacity(value.toDouble()); });
    m_fade->start();
    // Must be set before load(): with the data already loaded, or no data at all, load() does not
    // wait and runs ready() and build() inside this call, and both may read the group. The redraw
    // before it shows the spinner, since m_loading starts true.
    m_eventGroup = lobbyEventGroup(m_player);
    redraw();
    load();
}

QCoro::Task<> AcademyLobbyFrame::load()
{
    // The lobby may be closed and destroyed during the wait. The guard is checked before any
    // member is touched again.
    QPointer<AcademyLobbyFrame> self(this);
    m_loading = true;
    if (m_data && !m_data->isLoaded()) {
        QPointer<CompetitionData> data(m_data);
        co_await data->loadCompetitionData();
        if (!self) {
            co_return;
        }
    }
    // Cleared before ready(), not after, so a lobby that calls setLoading(true) in ready() for
    // loads of its own still has the spinner after the redraw below.
    m_loading = false;
    ready();
    redraw();
}

void AcademyLobbyFrame::redraw()
{
    while (QLayoutItem* item = m_content->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once but deleted later, because a redraw often runs inside the click
            // handler of one of these widgets. Deleting the item does not delete its widget, and
            // widgets inside a bare nested layout would stay in the body, so rows belong in a
            // wrapper widget.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_loading) {
        auto* spinner = new QProgressBar;
        spinner->setObjectName(QStringLiteral("academyLobbyLoading"));
        // An equal minimum and maximum makes the bar a busy indicator without a percentage.
        spinner->setRange(0, 0);
        m_content->addWidget(spinner, 0, Qt::AlignCenter);
    } else {
        build(m_content);
    }
    m_content->addStretch(1);
    // canStart() is not asked while loading, when the choices are not ready.
    const bool enabled = !m_loading && canStart();
    m_start->setEnabled(enabled);
    const QColor face = enabled && m_accent.isValid() ? m_accent : kLobbyPanel;
    // Closed, the words take the muted grey that still reads on the panel (the theme's closed grey
    // is set for its own darker face).
    m_start->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; background: %1; }"
                                          " QPushButton:enabled { color: %2; } QPushButton:disabled { color: %3; }")
                               .arg(face.name(), shell::readableTextOn(face).name(), shell::disabledTextOn(face).name()));
}

void AcademyLobbyFrame::addHeaderCard(
    QVBoxLayout* content, shell::KitIcon sign, const QString& name, const QString& text)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("academyLobbyHeader"));
    auto* layout = new QVBoxLayout(card);
    // The kit's painted sign in the mode's colour on the page: the range machine's fonts draw the
    // picture characters in colour or as empty boxes.
    QLabel* mark = LaneChooserFrame::addSign(nullptr, sign, 32,
        shell::readableInkOn(m_accent.isValid() ? m_accent : kLobbyAmber, shell::palette::background));
    mark->setObjectName(QStringLiteral("academyLobbyHeaderSign"));
    layout->addWidget(mark);
    auto* title = new QLabel(name);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);
    auto* body = new QLabel(text);
    body->setWordWrap(true);
    layout->addWidget(body);
    content->addWidget(card);
}

void AcademyLobbyFrame::start()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        return;
    }
    // Without hooks, or without an engine for the mode, a notice page goes on top of the lobby and
    // no run is started.
    if (m_history == nullptr || !m_history->lobbyModeHasEngine(m_mode)) {
        navigator->push(new shell::NotAvailablePage(training::matchModeTitle(m_mode)));
        return;
    }
    const std::optional<training::EventType> event = players::primaryEventType(m_player);
    training::SessionTimingPreset preset = training::timingPresetFor(m_mode, event);
    // A shared copy, because the preset goes on to the shooting screen while the lobby that owns
    // m_player is replaced.
    preset.player = std::make_shared<const players::Player>(m_player);
    startRun(preset.resolved(event, std::nullopt, modeOptions()));
}

// The preset is taken by value so that it lives in the coroutine across the waits. m_starting
// turns away a second press while the first is still ending the old run.
QCoro::Task<> AcademyLobbyFrame::startRun(training::SessionTimingPreset preset)
{
    QPointer<AcademyLobbyFrame> self(this);
    if (m_starting) {
        co_return;
    }
    m_starting = true;
    // An Academy run is never resumed: a run of this mode the player left unfinished (the
    // application quit, the screen closed) is ended now, completed with the shots it has or removed
    // when it has none, so its row does not wait as in progress for ever.
    // A copy: the frame holds it across the waits below.
    const shell::Navigator* where = shell::Navigator::of(this);
    const shell::SoloResumeHooks hooks = where != nullptr ? where->shellRoutes().soloResume : shell::SoloResumeHooks {};
    if (hooks.latestInProgress && hooks.abandon) {
        try {
            const std::optional<training::Session> left = co_await hooks.latestInProgress(m_player.id, m_mode);
            // A lobby closed during the lookup leaves the old run alone, as no new one will
            // follow.
            if (left && self) {
                debugLog("AcademyLobby", QStringLiteral("Ending the unfinished run ") + left->id
                        + QStringLiteral(" before a new one starts"));
                co_await hooks.abandon(*left);
            }
        } catch (const std::exception& e) {
            // A failure here is logged and does not keep the new run from starting.
            debugLog("AcademyLobby",
                QStringLiteral("Could not end the unfinished run: ") + QString::fromUtf8(e.what()));
        }
    }
    if (!self) {
        co_return;
    }
    // Reset before the checks below, so a lobby that is no longer on top drops this start and can
    // still begin a run when the player returns to it.
    m_starting = false;
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr || navigator->top() != this) {
        co_return;
    }
    // Replaces the lobby, so leaving the shooting screen does not come back here.
    shell::openSoloScreen(*navigator, preset);
}

} // namespace tarvex::historical

#include "moc_academy_lobby_frame.cpp"
