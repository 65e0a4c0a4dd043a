/*
 * Turns the state service's mode into the screen on display. The constructor creates the service,
 * attaches the recorder, log, announcer and 0.0 prompt to it, then shows a first screen and starts
 * the automatic dial. From then on stateChanged leads to rebuild, which asks displayMainViewFor
 * for the wanted view and calls buildView when that differs from the one shown. Child screens act
 * through callbacks that hold a QPointer, so a late call finds a null pointer instead of a deleted
 * widget. The helpers share the service by raw pointer, which is why the destructor takes things
 * down in a fixed order.
 */
#include "lane_display/ui/display_main.h"

#include "audio/solo_announcer.h"
#include "biometrics/recording/solo_biometrics_writer.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_link_recovery.h"
#include "lane_display/lane_practice.h"
#include "lane_display/solo_reconnect.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/lane_waiting_screen.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/session_results_screen.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "lane_display/zero_review_log_writer.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_routes.h"
#include "solo/views/panel_style.h"
#include "target/connection/display_target.h"
#include "target/connection/target_connection_controller.h"
#include "target/connection_preferences.h"
#include "target/ui/connection/target_connection_screen.h"
#include "training/session_repository.h"
#include "training/solo_session_recorder.h"
#include "training/zero_review_log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

// Stores the switch off first, then clears the process-wide flag.
void disableAutoReconnect(PreferenceStore* preferences)
{
    // Without a store nothing can be remembered for the next start, but the flag for this run is
    // still cleared below.
    if (preferences != nullptr) {
        preferences->setBool(QString::fromLatin1(target::display_target_keys::autoReconnect), false);
        preferences->sync();
    }
    target::setAutoReconnectEnabled(false);
}

} // namespace

// Holds no link state of its own: it never sees the connection come back. DisplayMain replaces it
// when the service's state maps to another view.
ConnectionLostView::ConnectionLostView(
    std::function<void()> onBack, std::function<void()> onReconnect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionLostView"));
    // A child widget does not paint its background by default; without this the Window colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x0A, 0x0A, 0x0A));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);
    // The kit's broken link in red: the tablet's fonts draw the chain character in colour or as a box.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("connectionLostIcon"));
    icon->setPixmap(shell::kitIcon(shell::KitIcon::linkOff, solo::soloColours::red, 96).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* title = solo::styledLabel(QStringLiteral("Connection Lost"), 32, 700, laneSurface::text, this,
        QStringLiteral("connectionLostTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line = solo::styledLabel(QStringLiteral("Attempting to reconnect..."), 18, 400, laneSurface::muted,
        this, QStringLiteral("connectionLostLine"));
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    auto* back = tintedButton(QStringLiteral("←"), QStringLiteral("BACK"), laneSurface::muted, this,
        QStringLiteral("connectionLostBack"));
    auto* reconnect = tintedSignButton(shell::KitIcon::refresh, QStringLiteral("RECONNECT"),
        solo::soloColours::blue, this, QStringLiteral("connectionLostReconnect"));
    // Either callback may be passed empty, and calling an empty std::function throws, hence the
    // check before the call. The same holds for the reconnect button.
    connect(back, &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack) {
            onBack();
        }
    });
    connect(reconnect, &QPushButton::clicked, this, [onReconnect = std::move(onReconnect)] {
        if (onReconnect) {
            onReconnect();
        }
    });
    // The stretch at both ends keeps the two buttons together in the middle of the row.
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(reconnect);
    buttons->addStretch();
    layout->addLayout(buttons);
}

// Depends on the state alone, so it can be called at any time without side effects. Modes that
// share a view keep their screen when the lane moves between them: sighting, then match, then
// paused is shooting three times, and rebuild leaves the screen standing.
DisplayMainView displayMainViewFor(const DisplayState& state)
{
    switch (state.mode) {
    case DisplayMode::connecting:
    case DisplayMode::disconnected:
        return DisplayMainView::connection;
    case DisplayMode::waiting:
    case DisplayMode::configured:
        return DisplayMainView::waiting;
    case DisplayMode::sighting:
    case DisplayMode::match:
    case DisplayMode::paused:
        return DisplayMainView::shooting;
    case DisplayMode::results:
        // Results do not always mean the results screen: with endStage at frozenLive the shooting
        // screen stays up, and a later change to another stage in the same mode brings
        // SessionResultsScreen.
        return state.endStage == EndStage::frozenLive ? DisplayMainView::shooting : DisplayMainView::results;
    case DisplayMode::error:
        // Only a link the tablet had can be lost: a first attempt that failed leaves the user on the
        // target screen, with its error card and the ways to another address.
        return state.connection ? DisplayMainView::connectionLost : DisplayMainView::connection;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a newly added mode.
    return DisplayMainView::connection;
}

// The environment must not be null. Its scan, stores and headband may be, and what depends on a
// missing one is left out: without sessions there is no recorder, without a database no zero log.
// The service comes first because the later steps attach to it.
DisplayMain::DisplayMain(LaneDisplayEnvironmentPtr environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("displayMain"));
    m_layout->setContentsMargins(0, 0, 0, 0);

    // 1. The one state service of this screen.
    m_service = m_environment->newService();
    m_service->setPreferences(m_environment->preferences);
    // 2. The recorder of the sessions the tablet runs itself. The headband's writer binds here
    // once a headband service exists.
    if (m_environment->sessions != nullptr) {
        m_recorder = std::make_unique<training::SoloSessionRecorder>(*m_environment->sessions);
        // The service receives a bare pointer while this object keeps the ownership, as with the
        // log writer and the announcer below. All three have to outlive the service.
        m_service->setRecorder(m_recorder.get());
        if (m_environment->database != nullptr && m_environment->headband != nullptr) {
            DisplayStateService* service = m_service.get();
            m_soloBiometrics = std::make_unique<biometrics::SoloBiometricsWriter>(m_environment->database,
                *m_environment->headband,
                [service] { return service->connection().biometricUplink() != nullptr; });
            m_soloBiometrics->attachToSessionRecorder(*m_recorder);
        }
    }
    // 3. The 0.0 question.
    QPointer<DisplayMain> self(this);
    // The captured pointer is read only before the first suspension. The destructor can therefore
    // clear this callback while a question is open, and the resumed coroutine does not reach into
    // the destroyed closure. With the widget gone the shot stands as a zero.
    m_service->zeroDecisionPrompt = [self](ZeroReviewPrompt prompt) -> QCoro::Task<ZeroShotDecision> {
        if (!self) {
            co_return ZeroShotDecision::acceptZero;
        }
        co_return co_await self->askZeroDecision(prompt);
    };
    // 4. The tablet's accept and reshoot decisions.
    if (m_environment->database != nullptr) {
        m_zeroLog = std::make_unique<training::ZeroReviewLog>(m_environment->database);
        m_zeroLogWriter = std::make_unique<ZeroReviewLogWriter>(*m_zeroLog);
        m_service->setZeroReviewLog(m_zeroLogWriter.get());
    }
    // 5. The spoken lines.
    m_announcer
        = std::make_unique<audio::SoloAnnouncer>(std::make_unique<audio::TtsGateway>(m_environment->speech));
    m_service->setAnnouncer(m_announcer.get());

    // Connected before the first rebuild and the dial, so no state change of the dial is missed.
    connect(m_service.get(), &DisplayStateService::stateChanged, this, [this] { rebuild(); });
    rebuild();
    // 6. Not awaited.
    autoConnect();
}

// The order matters throughout: first stop what could call back into this widget, then delete the
// screens, then dispose the helpers and the service, and free the service while the objects it
// points to still exist.
DisplayMain::~DisplayMain()
{
    // From here rebuild returns at once and isShown is false, so a coroutine or signal that still
    // arrives builds no new screen.
    m_disposed = true;
    if (m_service) {
        // Cut before the service is disposed: a state change sent out during the teardown must not
        // reach rebuild, nor a zero question open a dialog.
        m_service->disconnect(this);
        m_service->zeroDecisionPrompt = {};
    }
    if (m_soloBiometrics) {
        m_soloBiometrics->detachSoloBiometrics();
    }
    // The child screens hold the service: they go first, a replaced one still waiting for its
    // deferred delete too, which the widget's own teardown would otherwise reach after the service.
    delete m_screen.data();
    // Deleting one child can delete another in the list. The guarded pointers turn null then, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        children.append(child);
    }
    for (const QPointer<QWidget>& child : children) {
        delete child.data();
    }
    if (m_reconnect) {
        m_reconnect->dispose();
    }
    m_service->dispose();
    if (m_announcer) {
        m_announcer->dispose();
    }
    // Freed by hand because members are destroyed in reverse order of declaration: left to that,
    // the recorder, the log writer and the announcer would go before the service that was given
    // pointers to them.
    m_service.reset();
    m_reconnect.reset();
}

bool DisplayMain::isShown() const
{
    return !m_disposed && shell::isOnNavigator(this);
}

QCoro::Task<> DisplayMain::autoConnect()
{
    QPointer<DisplayMain> self(this);
    PreferenceStore* preferences = m_environment->preferences;
    // With no store there is no automatic dial and m_reconnect stays null, so its users have to
    // check it.
    if (preferences == nullptr) {
        co_return;
    }
    target::connection_preferences::loadConnectionModeGlobal(*preferences);
    target::loadAutoReconnect(*preferences);
    if (!isShown()) {
        co_return;
    }
    // Attached before the dial below, so the recovery is already in place when the first attempt
    // runs.
    m_reconnect = attachSoloReconnect(*m_service, m_environment->scan, m_environment->savedDevices,
        m_environment->reconnect, target::loadAccessPointAddress(*preferences));
    DisplayStateService* service = m_service.get();
    const int delay = m_environment->autoConnectDelayMs;
    co_await autoConnectAtStart(*service, *preferences, delay);
    if (!self) {
        co_return;
    }
}

// Called for each state change, most of which need no new screen. Only a different view, or a
// screen that has been deleted, leads to a new one.
void DisplayMain::rebuild()
{
    if (m_disposed) {
        return;
    }
    const DisplayMainView wanted = displayMainViewFor(m_service->state());
    // m_view starts as connection, which is also a real answer, so m_built tells the first call
    // apart from a repeat.
    if (m_built && wanted == m_view && m_screen) {
        return;
    }
    if (m_screen) {
        // Hidden at once so that it takes no room beside its successor, but deleted later: the
        // state change may have been set off by a button of this very screen, whose handler is
        // still running.
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_view = wanted;
    m_built = true;
    m_screen = buildView(wanted);
    m_layout->addWidget(m_screen);
    m_screen->show();
}

// Returns a widget without a parent, never null; rebuild adds it to the layout, which makes it a
// child of this widget.
QWidget* DisplayMain::buildView(DisplayMainView view)
{
    QPointer<DisplayMain> self(this);
    auto disconnectAction = [self] {
        if (self) {
            self->disconnectFromScreen();
        }
    };
    auto leaveAction = [self] {
        if (self) {
            self->leaveLaneDisplay();
        }
    };
    switch (view) {
    case DisplayMainView::connection: {
        // TargetConnectionScreen takes these three by reference, so a missing one has to be caught
        // before they are dereferenced.
        if (m_environment->scan == nullptr || m_environment->manualEntry == nullptr
            || m_environment->preferences == nullptr) {
            return new shell::NotAvailablePage(QStringLiteral("Target connection"));
        }
        // The empty callback leaves the change of screen to the service: once its state maps to
        // another view, rebuild replaces this one.
        auto* screen = new target::TargetConnectionScreen(
            *m_service, *m_environment->scan, *m_environment->preferences, *m_environment->manualEntry, [] {},
            leaveAction);
        // An access point set on this screen is the recovery's too, not only after the lane is opened again.
        connect(&screen->controller(), &target::TargetConnectionController::changed, this, [self, screen] {
            // The recovery is null until autoConnect has attached it, and remains so without
            // preferences.
            if (self && self->m_reconnect) {
                self->m_reconnect->setAccessPoint(screen->controller().accessPoint());
            }
        });
        return screen;
    }
    case DisplayMainView::waiting: {
        LaneWaitingScreen::Actions actions;
        actions.onDisconnect = disconnectAction;
        actions.onStartPractice = [self](const PracticeShooter& shooter) {
            if (self) {
                self->startTabletPractice(shooter);
            }
        };
        actions.onOpenAcademy = [self] {
            if (self) {
                self->openAcademy();
            }
        };
        return new LaneWaitingScreen(*m_service, m_environment, std::move(actions));
    }
    case DisplayMainView::shooting: {
        LaneShootingScreen::Options options;
        options.onDisconnected = disconnectAction;
        options.onHome = leaveAction;
        options.preferences = m_environment->preferences;
        options.headband = m_environment->headband;
        options.modeViews = m_environment->modeViews;
        options.presentModeResult = [views = m_environment->modeViews](QWidget* screen,
                                        LaneModeAdapter* adapter, int notifier, Json result) {
            return presentModeResultByKind(views, screen, adapter, notifier, std::move(result));
        };
        return new LaneShootingScreen(*m_service, std::move(options));
    }
    case DisplayMainView::results:
        return new SessionResultsScreen(*m_service, disconnectAction);
    case DisplayMainView::connectionLost:
        return new ConnectionLostView(leaveAction, [self] {
            if (self) {
                self->reconnectToLane();
            }
        });
    }
    // An empty widget instead of null, because rebuild adds and shows the result without checking
    // it.
    return new QWidget;
}

// The automatic reconnect goes off before the link is dropped, so that the user's own disconnect
// already finds it off.
QCoro::Task<> DisplayMain::disconnectFromScreen()
{
    QPointer<DisplayMain> self(this);
    disableAutoReconnect(m_environment->preferences);
    DisplayStateService* service = m_service.get();
    co_await service->disconnectDisplay();
    // The widget may have been deleted or left during the wait. The null check comes first because
    // isShown is itself a call on the object.
    if (!self || !isShown()) {
        co_return;
    }
    // Does nothing if stateChanged has already brought the right view.
    rebuild();
}

void DisplayMain::leaveLaneDisplay()
{
    disableAutoReconnect(m_environment->preferences);
    // Started before the navigator is looked up, so the link is dropped even when there is no
    // navigator and the screen stays.
    m_service->disconnectDisplay();
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        return;
    }
    // The screen goes with the replace; the service's disconnect ends in the background.
    navigator->replace(new shell::ModeSelectionScreen(navigator->shellRoutes().roles));
}

void DisplayMain::startTabletPractice(const PracticeShooter& shooter)
{
    startPracticeFor(*m_service, shooter);
}

void DisplayMain::openAcademy()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        return;
    }
    const LaneModeViews* views = m_environment->modeViews;
    // Three cases end on the not-available page: no mode views, no registered Academy builder, or
    // a builder that returned null. The page is pushed rather than put in place of this one, so
    // the lane display and its service live on underneath.
    QWidget* academy = views && views->academy() ? views->academy()(*m_service, m_environment) : nullptr;
    navigator->push(academy != nullptr ? academy : new shell::NotAvailablePage(QStringLiteral("TX Academy")));
}

void DisplayMain::reconnectToLane()
{
    const std::optional<DisplayConnectionInfo>& lane = m_service->state().connection;
    if (!lane) {
        return;
    }
    // Copied because lane refers into the service's own state, which connectDisplay may change
    // while it still needs the address.
    const QString host = lane->host;
    const int port = lane->port;
    m_service->connectDisplay(host, port);
}

QCoro::Task<ZeroShotDecision> DisplayMain::askZeroDecision(ZeroReviewPrompt prompt)
{
    // No dialog opens for a screen the user has left. The answer is then the same as when the
    // widget is gone: the zero is accepted.
    if (!isShown()) {
        co_return ZeroShotDecision::acceptZero;
    }
    co_return co_await askLaneZeroDecision(this, prompt);
}

} // namespace tarvex::lane_display

#include "moc_display_main.cpp"
