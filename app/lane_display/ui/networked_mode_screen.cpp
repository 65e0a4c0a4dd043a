/*
 * Runs the tablet's networked lane screen as one page at a time, chosen from the state of the
 * setup object. The setup reaches the screen through the view interface; decideView names the page
 * that the state asks for, and refresh swaps pages only where needed. Clicks on a page start
 * coroutines that have the setup change its controller, lane or link. Changing lane or leaving
 * goes through releaseLinkAfterGuard first, and only then is the lane or mode forgotten. The
 * screen can go while a coroutine waits, so each one that uses it after a wait checks a QPointer
 * to it first.
 */
#include "lane_display/ui/networked_mode_screen.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_cache.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/lane_practice.h"
#include "lane_display/sync_indicator_model.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/connection_settings_sheet.h"
#include "lane_display/ui/controller_picker.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_picker.h"
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/review_overlays.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "solo/views/panel_style.h"
#include "training/event_rules.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

const QColor kNetworkedCyan { 0x00, 0xBC, 0xD4 };

// Turns the dot name of a ControllerStatus into a colour. A name that matches none of the four
// gives a translucent white, so an unknown status still draws something.
QColor statusColour(const QString& name)
{
    if (name == QLatin1String("red")) {
        return solo::soloColours::red;
    }
    if (name == QLatin1String("amber")) {
        return solo::soloColours::amber;
    }
    if (name == QLatin1String("green")) {
        return solo::soloColours::green;
    }
    if (name == QLatin1String("cyan")) {
        return kNetworkedCyan;
    }
    return QColor(255, 255, 255, 150);
}

// Tells which modes liveMatchPosition counts as two series of five shots followed by single shots,
// instead of by the event's series length.
bool isGuardFinalsMode(training::MatchMode mode)
{
    return mode == training::MatchMode::finals || mode == training::MatchMode::txFinalsComp
        || mode == training::MatchMode::shadowFinals;
}

// The page comes back without a parent; refresh gives it one by adding it to the layout. The
// background has to be auto-filled, or the black of the palette would not be painted.
QWidget* blackPage(const QString& name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::black);
    page->setPalette(pal);
    return page;
}

// The live view's stack: the banner runs along the top edge, the shooting screen fills the rest
// below it (the banner's strip never lies over the header's buttons, the connection settings among
// them), and the chip sits 12 from the right edge and 12 below the banner or the top.
class NetworkedLiveView : public QWidget
{
public:
    explicit NetworkedLiveView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("networkedLiveView"));
    }
    // These are children of the view that can be deleted on their own, as the test shot overlay is
    // when it ends. The QPointers then read null and place skips them.
    QPointer<LaneShootingScreen> shooting;
    QPointer<QWidget> banner;
    QPointer<QWidget> chip;
    QPointer<QWidget> overlay;

    // Must run after the banner is assigned, as it does nothing without one; from then on
    // eventFilter hears of the banner showing and hiding.
    void watchBanner()
    {
        if (banner) {
            banner->installEventFilter(this);
        }
    }

    // Lays the parts out by hand, and the order matters: the raise calls stack the banner over the
    // shooting screen, the chip over the banner, and the overlay over them all.
    void place()
    {
        // isHidden reads the banner's own flag, so a banner that is due to show already counts
        // while the view itself is not on screen yet. A hidden banner gives 0 and the shooting
        // screen starts at the top edge.
        const int top = banner && !banner->isHidden() ? banner->sizeHint().height() : 0;
        if (banner) {
            banner->setGeometry(0, 0, width(), banner->sizeHint().height());
        }
        if (shooting) {
            // The height is held at 0 or more, since a view lower than its banner would otherwise
            // give a negative one.
            shooting->setGeometry(0, top, width(), std::max(0, height() - top));
        }
        if (banner) {
            banner->raise();
        }
        if (chip) {
            const QSize hint = chip->sizeHint();
            // With a view 1000 wide, a chip hint of 200 by 30 and a banner 40 high, the chip lands
            // at x 788 and y 52.
            chip->setGeometry(width() - 12 - hint.width(), top + 12, hint.width(), hint.height());
            chip->raise();
        }
        if (shooting) {
            // Comes after the chip has its new geometry, so that the header makes room for where
            // the chip is now and not where it was.
            shooting->keepHeaderClearOf(chip);
        }
        if (overlay) {
            overlay->setGeometry(rect());
            overlay->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The strip comes and goes with the client's state: the screen below moves with it.
        if (watched == banner && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            place();
        }
        // The event is passed on and not swallowed: the filter only watches, and the banner must
        // still handle its own show and hide.
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

// Works out the place of the next shot, not of the last one fired: the shots already in the series
// are counted and one is added at the end.
LiveMatchPosition liveMatchPosition(const DisplayState& state)
{
    LiveMatchPosition position;
    // Sighting counts as being in the match too, so the guard also asks before the first match
    // shot is fired.
    position.inMatch = state.mode == DisplayMode::sighting || state.mode == DisplayMode::match;
    // Serves as a divisor below, for the series number and for the total, so it must not be zero.
    position.shotsPerSeries = training::shotsPerSeriesForEvent(state.displayEventType());
    const int perSeries = position.shotsPerSeries;
    const int n = static_cast<int>(state.matchShots.size());
    const bool finals = isGuardFinalsMode(state.displayMatchMode());
    int inSeries = 0;
    if (n == 0) {
        position.seriesNumber = 1;
        inSeries = 0;
    } else if (finals) {
        // Shots 1 to 5 are series 1 and 6 to 10 are series 2; after that each shot is a series of
        // its own. The eleventh gives 11 - 8 = 3 and the twelfth gives 4, so the count runs on
        // without a gap.
        position.seriesNumber = n <= 5 ? 1 : (n <= 10 ? 2 : n - 8);
        inSeries = n <= 5 ? n : (n <= 10 ? n - 5 : 1);
    } else {
        // Rounds up, so a series that has begun counts as the current one. With 23 shots in series
        // of 10 it is (23 + 9) / 10 = 3, and 23 - 20 = 3 shots lie in it, which makes the next one
        // shot 4.
        position.seriesNumber = (n + perSeries - 1) / perSeries;
        inSeries = n - (position.seriesNumber - 1) * perSeries;
    }
    position.shotNumber = inSeries + 1;
    // Without a session the total falls back to 60 shots, which makes 6 series of 10. The division
    // drops any remainder, so a last part series is not counted.
    const int totalShots = state.session ? state.session->totalShots : 60;
    position.totalSeries = totalShots / perSeries;
    return position;
}

QString liveMatchGuardText(const LiveMatchPosition& position)
{
    // Each arg call fills the lowest placeholder left, so the calls must keep the order of the
    // sentence, which differs from the order of the fields in LiveMatchPosition.
    return QStringLiteral(
        "Series %1 of %2, Shot %3 of %4.\n\nChanging lane or mode now will close the live view "
        "for the shooter.")
        .arg(position.seriesNumber)
        .arg(position.totalSeries)
        .arg(position.shotNumber)
        .arg(position.shotsPerSeries);
}

// Builds the setup with this screen as its view, then connects to it, gives it its clock and shows
// a first page before the preparation is started, so that callbacks from the preparation find a
// complete screen.
NetworkedModeScreen::NetworkedModeScreen(LaneDisplayEnvironmentPtr environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("networkedModeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_setup = std::make_unique<NetworkedSetup>(
        *m_environment->database, *m_environment->preferences, *this,
        [env = m_environment] { return env->newService(); }, m_environment->discovery,
        m_environment->controllerPruneMs);
    // The live view goes before the service it shows.
    connect(m_setup.get(), &NetworkedSetup::serviceLeaving, this, [this] {
        // Only the live page shows the service, so other pages stay. Clearing m_page and
        // m_liveService makes the next refresh build a page even if the live view is wanted again.
        if (m_view == NetworkedView::live && m_page) {
            m_page->hide();
            m_page->deleteLater();
            m_page = nullptr;
            m_liveService = nullptr;
        }
    });
    const LaneDisplayEnvironmentPtr env = m_environment;
    m_setup->setControllerClock([env] { return env->now(); }, m_environment->controllerStaleMs);
    refresh();
    // The preparation runs on; its first step marks the screen ready.
    m_setup->initNetworkedSetup();
}

// The order matters. The flag goes first so that a refresh during the teardown returns at once.
// The page is deleted by hand because QWidget would delete its children only after the members are
// gone, while the lane picker holds a pointer to m_laneStatuses and the live view was built over
// the setup's service.
NetworkedModeScreen::~NetworkedModeScreen()
{
    m_disposed = true;
    delete m_page.data();
    m_setup->disposeNetworkedSetup();
    m_laneStatuses.dispose();
    m_discoveredListings.dispose();
}

// Being alive is not enough: the screen must also still be on the navigator. The coroutines ask
// this before they open a dialog or move to another screen.
bool NetworkedModeScreen::isOpen() const
{
    return !m_disposed && shell::isOnNavigator(this);
}

// Never returns an empty text, so it can fill the error page but cannot tell whether there is an
// error; decideView asks the setup itself for that.
QString NetworkedModeScreen::errorText() const
{
    return m_setup->errorText().isEmpty() ? QStringLiteral("Unknown error") : m_setup->errorText();
}

// The first condition that holds wins, so the order is the rule. A known controller without a lane
// gives the lane picker even if an error text is set, and an error hides a live view even while a
// client exists.
NetworkedView NetworkedModeScreen::decideView() const
{
    if (!m_setup->ready()) {
        return NetworkedView::starting;
    }
    if (!m_setup->controllerAddress()) {
        return NetworkedView::findController;
    }
    if (!m_setup->lane()) {
        return NetworkedView::lanePicker;
    }
    if (!m_setup->errorText().isEmpty()) {
        return NetworkedView::error;
    }
    if (m_setup->service() && m_setup->service()->connection().client()) {
        return NetworkedView::live;
    }
    return NetworkedView::connecting;
}

void NetworkedModeScreen::refresh()
{
    if (m_disposed) {
        return;
    }
    // Stands before the early return, so that an open settings dialog gets new controllers even
    // when the page below it stays.
    publishListings();
    const NetworkedView wanted = decideView();
    // The live view follows its own service; the pages are rebuilt with their lists.
    if (m_page && wanted == m_view
        && (wanted == NetworkedView::starting || wanted == NetworkedView::connecting
            || wanted == NetworkedView::lanePicker || wanted == NetworkedView::error
            || (wanted == NetworkedView::live && m_liveService == m_setup->service()))) {
        // The find page is missing from the list on purpose of this test: it takes its listings
        // once when built, so every refresh there builds it again. A live page is kept only while
        // the setup still has the service it was built over.
        return;
    }
    if (m_page) {
        m_page->hide();
        // The refresh may come from a click inside this very page, so the deletion waits for the
        // event loop; hiding it takes it out of the layout's space at once.
        m_page->deleteLater();
    }
    m_view = wanted;
    switch (wanted) {
    case NetworkedView::starting:
    case NetworkedView::connecting:
        m_page = spinnerPage();
        break;
    case NetworkedView::findController:
        m_page = findControllerPage();
        break;
    case NetworkedView::lanePicker:
        m_page = lanePickerPage();
        break;
    case NetworkedView::error:
        m_page = errorPage();
        break;
    case NetworkedView::live:
        m_page = liveView();
        break;
    }
    // Adding the page to the layout also makes it a child of this screen, which owns it from here
    // on.
    m_layout->addWidget(m_page);
    m_page->show();
}

void NetworkedModeScreen::publishListings()
{
    const QList<ControllerListing> listings = listingsFromDiscovered(m_setup->discoveredControllers());
    // Listeners are told only of a real change, so repeated refreshes with the same controllers
    // leave an open dialog alone.
    if (listings != m_discoveredListings.value()) {
        m_discoveredListings.set(listings);
    }
}

// Needs no page choice of its own: with a controller known and no lane stored, decideView arrives
// at the lane picker.
void NetworkedModeScreen::askForLane()
{
    refresh();
}

QWidget* NetworkedModeScreen::spinnerPage()
{
    QWidget* page = blackPage(QStringLiteral("networkedSpinner"));
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignCenter);
    auto* ring = new QProgressBar(page);
    ring->setObjectName(QStringLiteral("networkedProgress"));
    // An empty range makes Qt draw a busy bar that runs without a percentage, as the length of the
    // wait is not known.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedWidth(160);
    ring->setStyleSheet(QStringLiteral("QProgressBar { background: transparent; border: none; height: 4px; } "
                                       "QProgressBar::chunk { background: %1; }")
                            .arg(laneCss(kNetworkedCyan)));
    layout->addWidget(ring);
    return page;
}

// Builds the page from the controllers known at this moment. It does not follow later finds
// itself; refresh replaces the whole page for those.
QWidget* NetworkedModeScreen::findControllerPage()
{
    QWidget* page = blackPage(QStringLiteral("networkedFindController"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton(page);
    back->setObjectName(QStringLiteral("networkedBack"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    QPointer<NetworkedModeScreen> self(this);
    connect(back, &QToolButton::clicked, this, [self] {
        if (self) {
            // The returned task is dropped here and in the other handlers. A QCoro task starts at
            // once and runs on without anyone awaiting it.
            self->leaveNetworkedMode();
        }
    });
    bar->addWidget(back);
    bar->addWidget(solo::styledLabel(QStringLiteral("Networked Mode"), 20, 700, laneSurface::text, page,
        QStringLiteral("networkedTitle")));
    bar->addStretch();
    layout->addLayout(bar);

    auto* column = new QWidget(page);
    column->setMaximumWidth(400);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setSpacing(12);
    columnLayout->addWidget(solo::styledLabel(QStringLiteral("Find Controller"), 26, 800, laneSurface::text,
        column, QStringLiteral("findControllerHeading")));
    auto* hint = solo::styledLabel(QStringLiteral("Tap a controller to connect, or enter an IP manually."),
        15, 400, laneSurface::muted, column, QStringLiteral("findControllerHint"));
    hint->setWordWrap(true);
    columnLayout->addWidget(hint);
    auto* picker = new ControllerPicker(column);
    picker->setListings(listingsFromDiscovered(m_setup->discoveredControllers()));
    connect(picker, &ControllerPicker::connectRequested, this, [self](const ControllerListing& listing) {
        if (self) {
            // A listed controller is first turned into its socket address, while an address typed
            // by hand is passed on as entered.
            self->pickController(controllerWsAddress(listing));
        }
    });
    connect(picker, &ControllerPicker::manualAddressEntered, this, [self](const QString& address) {
        if (self) {
            self->pickController(address);
        }
    });
    connect(picker, &ControllerPicker::rescanRequested, this, [self] {
        if (self) {
            self->rescanControllers();
        }
    });
    columnLayout->addWidget(picker);
    columnLayout->addStretch();
    layout->addWidget(column, 1, Qt::AlignHCenter);
    return page;
}

QWidget* NetworkedModeScreen::lanePickerPage()
{
    QPointer<NetworkedModeScreen> self(this);
    // The picker gets a pointer to the status list and not a copy, so the list must outlive it;
    // the destructor deletes the page first for that reason.
    auto* picker
        = new LanePicker(m_setup->controllerAddress().value_or(QString()), &m_laneStatuses, kRangeLaneCount);
    connect(picker, &LanePicker::laneChosen, this, [self](int lane) {
        if (self) {
            self->pickLane(lane);
        }
    });
    connect(picker, &LanePicker::backRequested, this, [self] {
        if (self) {
            self->pickAnotherController();
        }
    });
    return picker;
}

QWidget* NetworkedModeScreen::errorPage()
{
    QWidget* page = blackPage(QStringLiteral("networkedErrorPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignCenter);
    auto* column = new QWidget(page);
    column->setMaximumWidth(400);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setSpacing(16);
    auto* icon = solo::styledLabel(QStringLiteral("⊘"), 56, 400, solo::soloColours::red, column);
    icon->setAlignment(Qt::AlignCenter);
    columnLayout->addWidget(icon);
    // Uses the screen's errorText with its fallback, so the line after the colon is never blank.
    auto* text = solo::styledLabel(QStringLiteral("Could not reach Controller:\n") + errorText(), 16, 400,
        laneSurface::text, column, QStringLiteral("networkedErrorText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    columnLayout->addWidget(text);
    QPushButton* again = tintedSignButton(shell::KitIcon::refresh, QStringLiteral("Re-enter Controller IP"),
        kNetworkedCyan, column, QStringLiteral("networkedReenter"));
    QPointer<NetworkedModeScreen> self(this);
    connect(again, &QPushButton::clicked, this, [self] {
        if (self) {
            self->reenterControllerAddress();
        }
    });
    columnLayout->addWidget(again, 0, Qt::AlignHCenter);
    layout->addWidget(column);
    return page;
}

// Expects a service with a client, which decideView has checked before refresh calls this. The
// view owns the shooting screen, banner and chip, so deleting the page removes them together.
QWidget* NetworkedModeScreen::liveView()
{
    DisplayStateService* service = m_setup->service();
    // Remembered so that refresh can tell a new service from the one shown and rebuild the page
    // for it.
    m_liveService = service;
    auto* view = new NetworkedLiveView;
    QPointer<NetworkedModeScreen> self(this);
    LaneShootingScreen::Options options;
    options.onResults = [] {};
    options.onDisconnected = [self] {
        if (self) {
            // A disconnect asked for on the shooting screen takes the same way as a lane change,
            // with the guard for a running match.
            self->changeLane();
        }
    };
    options.onConnectionSettings = [self] {
        if (self) {
            self->m_setup->openControllerSettings();
        }
    };
    options.preferences = m_environment->preferences;
    options.headband = m_environment->headband;
    options.modeViews = m_environment->modeViews;
    view->shooting = new LaneShootingScreen(*service, std::move(options), view);
    view->banner = new ControllerBanner(service->connection().client(), view);
    view->watchBanner();
    m_chip = new LaneStatusChip(view);
    m_chip->setObjectName(QStringLiteral("networkedStatusChip"));
    view->chip = m_chip;
    if (SyncIndicatorModel* sync = m_setup->syncIndicator()) {
        // The chip is the context of the connection, so it ends when the page and its chip are
        // deleted. Rebuilding the live view therefore does not pile up connections on the sync
        // model.
        connect(sync, &SyncIndicatorModel::changed, m_chip, [self] {
            if (self) {
                self->refreshChip();
            }
        });
    }
    refreshChip();
    if (m_testShotScore) {
        showTestShot(*m_testShotScore, m_testShotTtlMs, m_setup->lane().value_or(0));
    }
    // While this runs m_page is still the former page, so refreshChip above could not place the
    // new view; it is done here.
    view->place();
    return view;
}

// Gathers the chip's inputs afresh, once when the live view is built and again at each change of
// the sync model. It does nothing when no chip exists.
void NetworkedModeScreen::refreshChip()
{
    if (!m_chip) {
        return;
    }
    QPointer<NetworkedModeScreen> self(this);
    LaneStatusChip::Inputs inputs;
    inputs.modeText = QStringLiteral("NETWORKED");
    inputs.lane = m_setup->lane().value_or(0);
    inputs.controllerAddress = m_setup->controllerAddress();
    // Before the first sync the seconds stay unset instead of reading as zero, which would look
    // like a sync just now.
    if (SyncIndicatorModel* sync = m_setup->syncIndicator(); sync && sync->lastSyncedAt()) {
        inputs.secondsSinceSync = sync->lastSyncedAt()->secsTo(QDateTime::currentDateTime());
    }
    inputs.onTap = [self] {
        if (self) {
            self->requestSelfSync();
        }
    };
    inputs.onLongPress = [self] {
        if (self) {
            self->showControllerDiagnostics();
        }
    };
    m_chip->setInputs(std::move(inputs));
    // New text can change the chip's width, and its place is measured from the right edge, so the
    // view is laid out again.
    if (auto* view = dynamic_cast<NetworkedLiveView*>(m_page.data())) {
        view->place();
    }
}

void NetworkedModeScreen::requestSelfSync()
{
    // The same request as the shooting screen's sync chip, which then shows it under way.
    if (DisplayStateService* service = m_setup->service()) {
        service->requestManualSync();
    }
}

// Keeps the score and its time first, so testShotScore reports them even when no live view is up,
// and then puts the overlay over the live view if there is one.
void NetworkedModeScreen::showTestShot(double score, int ttlMs, int)
{
    m_testShotScore = score;
    m_testShotTtlMs = ttlMs;
    auto* view = dynamic_cast<NetworkedLiveView*>(m_page.data());
    if (view == nullptr) {
        return;
    }
    // A second test shot replaces the one still showing, so two overlays never stack up for their
    // full time.
    if (m_overlay) {
        m_overlay->deleteLater();
    }
    QPointer<NetworkedModeScreen> self(this);
    m_overlay = new TestShotOverlay(
        score, ttlMs,
        [self] {
            // Called by the overlay when it is done. The score is forgotten with it, and the
            // overlay is deleted later because its own code is still running here.
            if (!self) {
                return;
            }
            self->m_testShotScore.reset();
            if (self->m_overlay) {
                self->m_overlay->deleteLater();
            }
        },
        view);
    m_overlay->setObjectName(QStringLiteral("networkedTestShot"));
    view->overlay = m_overlay;
    // A child added to a parent that is already visible stays hidden until it is shown, so the
    // call is needed.
    m_overlay->show();
    view->place();
}

// The address is taken by value because the coroutine outlives the click: a reference to the
// signal's argument could be gone after the first wait.
QCoro::Task<> NetworkedModeScreen::pickController(QString address)
{
    QPointer<NetworkedModeScreen> self(this);
    co_await m_setup->chooseController(address);
    // The wait may have ended after the screen was deleted or left, and a link should not be
    // started for a screen nobody sees.
    if (!self || !isOpen()) {
        co_return;
    }
    // With a lane still stored the link starts at once, as applying the settings does.
    if (m_setup->lane()) {
        co_await m_setup->startNetworkedLink();
    }
}

// Does nothing without a controller address, as a lane has meaning only together with one. Both
// values are copied into the coroutine before the wait.
QCoro::Task<> NetworkedModeScreen::pickLane(int lane)
{
    QPointer<NetworkedModeScreen> self(this);
    const std::optional<QString> address = m_setup->controllerAddress();
    if (!address) {
        co_return;
    }
    const QString chosen = *address;
    const std::optional<int> picked = lane;
    co_await m_setup->applyControllerChoice(chosen, picked);
}

// Outside a match it answers yes without a dialog. The position is a copy, so the question keeps
// the numbers from when it was asked even if shots come in meanwhile.
QCoro::Task<bool> NetworkedModeScreen::confirmLeavingLiveMatch(int lane, LiveMatchPosition position)
{
    if (!position.inMatch) {
        co_return true;
    }
    LaneConfirm question;
    question.name = QStringLiteral("liveMatchGuard");
    question.title = QStringLiteral("Match in progress on Lane ") + QString::number(lane);
    question.text = liveMatchGuardText(position);
    question.cancel = QStringLiteral("Stay on Lane ") + QString::number(lane);
    question.confirm = QStringLiteral("Change anyway");
    question.confirmColour = solo::soloColours::red;
    co_return co_await askLaneConfirm(this, question);
}

QCoro::Task<bool> NetworkedModeScreen::releaseLinkAfterGuard(bool guard)
{
    QPointer<NetworkedModeScreen> self(this);
    // The question is skipped when the caller wants none, when there is no service, or when the
    // screen is off the navigator; the link is then released straight away.
    if (DisplayStateService* service = m_setup->service(); guard && service && isOpen()) {
        const int lane = m_setup->lane().value_or(0);
        const LiveMatchPosition position = liveMatchPosition(service->state());
        const bool leave = co_await confirmLeavingLiveMatch(lane, position);
        // Staying returns before the release, so the link and the live view go on untouched.
        if (!self || !leave) {
            co_return false;
        }
    }
    co_await m_setup->releaseLink();
    co_return self != nullptr;
}

// The lane is forgotten only after the link is released. The controller address is not touched
// here, so the refresh that follows can lead back to the lane picker.
QCoro::Task<> NetworkedModeScreen::changeLane()
{
    QPointer<NetworkedModeScreen> self(this);
    const bool released = co_await releaseLinkAfterGuard(true);
    if (!self || !released) {
        co_return;
    }
    m_setup->forgetLane();
    refresh();
}

QCoro::Task<> NetworkedModeScreen::leaveNetworkedMode()
{
    QPointer<NetworkedModeScreen> self(this);
    const bool released = co_await releaseLinkAfterGuard(true);
    if (!self || !released) {
        co_return;
    }
    m_setup->leaveNetworkedMode();
    // The last step, since the screen gives way to the next one here and should not be used
    // afterwards.
    leaveTo(new LaneDisplayEntry(m_environment, false));
}

// Unlike leaveNetworkedMode it releases the link without asking, even in a match, and ends at the
// mode selection instead of the lane display entry.
QCoro::Task<> NetworkedModeScreen::forgetControllerSettings()
{
    QPointer<NetworkedModeScreen> self(this);
    const bool released = co_await releaseLinkAfterGuard(false);
    if (!self || !released) {
        co_return;
    }
    m_setup->leaveNetworkedMode();
    // The next screen is made only once a navigator is found, so there is nothing to delete when
    // the screen is no longer open.
    if (shell::Navigator* navigator = isOpen() ? shell::Navigator::of(this) : nullptr) {
        navigator->replaceAll(new shell::ModeSelectionScreen(navigator->shellRoutes().roles));
    }
}

// Takes ownership of the next screen: it goes to the navigator, or is deleted here when there is
// none, so callers may pass a fresh one without keeping it.
void NetworkedModeScreen::leaveTo(QWidget* next)
{
    shell::Navigator* navigator = isOpen() ? shell::Navigator::of(this) : nullptr;
    if (navigator == nullptr) {
        delete next;
        return;
    }
    navigator->replaceAll(next);
}

QCoro::Task<> NetworkedModeScreen::reenterControllerAddress()
{
    co_await m_setup->findControllerAgain(true);
}

// The back button of the lane picker makes the same call as the button of the error page; they
// differ only in the flag they pass.
QCoro::Task<> NetworkedModeScreen::pickAnotherController()
{
    co_await m_setup->findControllerAgain(false);
}

QCoro::Task<> NetworkedModeScreen::rescanControllers()
{
    QPointer<NetworkedModeScreen> self(this);
    co_await m_setup->scanAgain();
    if (!self) {
        co_return;
    }
    // Makes refresh see a changed view for any wanted view other than starting, so its early
    // return does not keep the page from before the scan.
    m_view = NetworkedView::starting;
    refresh();
}

// Shows the link's figures as they stand when the dialog opens; they are copied and do not move
// while it is up. Without a client there is nothing to show and it ends quietly.
QCoro::Task<> NetworkedModeScreen::showControllerDiagnostics()
{
    DisplayStateService* service = m_setup->service();
    LaneDisplayWS* client = service ? service->connection().client() : nullptr;
    if (client == nullptr) {
        co_return;
    }
    const int lane = client->lane();
    // Stays at 0 when the setup has no cache.
    int rows = 0;
    if (LaneDisplayCache* cache = m_setup->cache()) {
        rows = static_cast<int>(cache->loadEntries(lane).size());
    }
    if (!isOpen()) {
        co_return;
    }
    QStringList lines { QStringLiteral("Connection: ") + training::toStoredName(client->state()),
        QStringLiteral("Last received seq: ") + QString::number(client->lastReceivedSeq()),
        QStringLiteral("Server current seq: ") + QString::number(client->serverSeq()),
        QStringLiteral("Cache rows: ") + QString::number(rows) };
    const std::optional<QString> error = client->lastError();
    const QString title
        = QStringLiteral("Lane ") + QString::number(lane) + QStringLiteral(" · ") + m_setup->tabletId();
    QPointer<NetworkedModeScreen> self(this);
    // Captures copies, not references, so the content does not depend on the client or this
    // coroutine's locals when it is built.
    shell::ModalBuilder builder = [title, lines, error](shell::ModalOverlay* overlay) {
        overlay->setObjectName(QStringLiteral("controllerDiagnostics"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 22, 24, 14);
        column->addWidget(solo::styledLabel(
            title, 19, 800, shell::appDialogColours::onSurface, content, QStringLiteral("diagnosticsTitle")));
        column->addWidget(solo::styledLabel(lines.join(QLatin1Char('\n')), 14, 400,
            shell::appDialogColours::onSurfaceVariant, content, QStringLiteral("diagnosticsLines")));
        if (error) {
            column->addWidget(solo::styledLabel(QStringLiteral("Error: ") + *error, 14, 400,
                solo::soloColours::red, content, QStringLiteral("diagnosticsError")));
        }
        // The three actions go on in a further row on a narrow tablet rather than cut their words.
        auto* buttons = new shell::FlowRowLayout;
        const std::pair<const char*, QString> choices[]
            = { { "diagnosticsSnapshot", QStringLiteral("Force full snapshot") },
                  { "diagnosticsRepick", QStringLiteral("Disconnect & re-pick lane") },
                  { "diagnosticsClose", QStringLiteral("Close") } };
        for (const auto& [name, label] : choices) {
            auto* button = new QPushButton(shell::literalButtonText(label), content);
            button->setObjectName(QString::fromLatin1(name));
            button->setProperty("flat", true);
            // The object name doubles as the answer the dialog returns, so the names listed above
            // must match the comparisons after the wait.
            const QString choice = QString::fromLatin1(name);
            QObject::connect(
                button, &QPushButton::clicked, overlay, [overlay, choice] { overlay->close(choice); });
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> picked = co_await shell::showAppDialog(this, builder);
    if (!self || !picked) {
        co_return;
    }
    const QString choice = picked->toString();
    if (choice == QLatin1String("diagnosticsSnapshot")) {
        // Looks the service up again, as the pointer taken before the dialog may no longer hold
        // after the wait.
        requestSelfSync();
    } else if (choice == QLatin1String("diagnosticsRepick")) {
        // Goes through the usual lane change, so a match in progress still brings up its own
        // question.
        co_await changeLane();
    }
}

// Builds a block that keeps itself up to date. One closure fills all four labels, first directly
// and then at each change of the client.
QWidget* NetworkedModeScreen::controllerStatusLine(QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("controllerStatusLine"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* dot = solo::styledLabel(
        QStringLiteral("●"), 10, 400, laneSurface::muted, block, QStringLiteral("statusLineDot"));
    auto* label
        = solo::styledLabel(QString(), 15, 700, laneSurface::text, block, QStringLiteral("statusLineLabel"));
    top->addWidget(dot);
    top->addWidget(label, 1);
    column->addLayout(top);
    auto* controller = solo::styledLabel(
        QString(), 13, 400, laneSurface::muted, block, QStringLiteral("statusLineController"));
    auto* lane
        = solo::styledLabel(QString(), 13, 400, laneSurface::muted, block, QStringLiteral("statusLineLane"));
    column->addWidget(controller);
    column->addWidget(lane);
    QPointer<NetworkedModeScreen> self(this);
    auto update = [self, dot, label, controller, lane] {
        if (!self) {
            return;
        }
        const ControllerStatus status = self->m_setup->controllerStatus();
        const QColor colour = statusColour(status.dot);
        solo::styleLabel(dot, 10, 400, colour);
        solo::styleLabel(label, 15, 700, colour);
        label->setText(status.line);
        controller->setText(status.controllerLine);
        lane->setText(status.laneLine);
    };
    update();
    if (DisplayStateService* service = m_setup->service()) {
        if (LaneDisplayWS* client = service->connection().client()) {
            // The block is the context, so the connection ends with it and the closure never
            // reaches its labels after they are deleted. Without a client the block keeps the text
            // of its first fill.
            connect(client, &LaneDisplayWS::changed, block, update);
        }
    }
    return block;
}

QCoro::Task<> NetworkedModeScreen::showConnectionSettingsDialog(ConnectionSettingsRequest request)
{
    QPointer<NetworkedModeScreen> self(this);
    ConnectionSettingsInputs inputs;
    inputs.laneMode = true;
    inputs.currentLane = request.lane;
    inputs.currentHost = request.savedHost;
    // The dialog gets the observable itself, so controllers found while it is open can reach it
    // through publishListings.
    inputs.controllers = &m_discoveredListings;
    inputs.statusBlock
        = [self](QWidget* parent) -> QWidget* { return self ? self->controllerStatusLine(parent) : nullptr; };
    inputs.rescan = [self, scan = request.scanAgain] {
        if (self && scan) {
            // The dialog variant: the list empties without a rebuild of the screen.
            self->m_discoveredListings.set({});
            scan();
        }
    };
    inputs.exitToHome = [self] {
        if (self) {
            // This way out asks no question about a running match, as forgetControllerSettings
            // releases the link without the guard.
            self->forgetControllerSettings();
        }
    };
    inputs.connect = [apply = request.apply](ControllerChoice choice, std::optional<int> lane) {
        if (apply) {
            apply(choice.address, lane);
        }
    };
    // Brings the list up to date before the dialog opens, since an earlier rescan may have left it
    // empty.
    publishListings();
    // The namespace has to be spelled out: inside the class the plain name finds this method,
    // which would hide the free function.
    co_await lane_display::showConnectionSettingsDialog(this, std::move(inputs));
}

} // namespace tarvex::lane_display

#include "moc_networked_mode_screen.cpp"
