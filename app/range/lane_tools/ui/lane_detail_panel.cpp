/*
 * Shows one lane in a side panel and offers the actions that its present state allows. The
 * constructor builds all the widgets once; after that redraw() derives a LaneDetailView from the
 * lane's state and sets texts, colours and visibility from it. A redraw is set off by the lane's
 * own notifier, by lanes coming and going, by a timer that keeps the clock moving, and by
 * reconnect(). Clicks run the callbacks in m_actions and change no lane state here. The last view
 * is kept in m_view, because the connection button decides by it what a click means.
 */
#include "range/lane_tools/ui/lane_detail_panel.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/ui/lane_session_sections.h"
#include "range/lane_tools/ui/lane_shot_list.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// Kept as strings because they go straight into stylesheets; where a QColor is needed it is built
// from the same string.
const QString kPanelGreen = QStringLiteral("#3FB950");
const QString kPanelBlue = QStringLiteral("#58A6FF");
const QString kPanelRed = QStringLiteral("#F85149");
const QString kPanelOrange = QStringLiteral("#FF6B35");
const QString kPanelGrey = QStringLiteral("#8B949E");

// The kit's painted sign, side pixels square, in ink, named in its "kitSign" property as the
// settings headings' are: the range machine's fonts draw picture characters in colour or as empty
// boxes.
void showSign(QLabel* label, shell::KitIcon sign, const QColor& ink, int side)
{
    // Says which sign is shown in a form that can be read back, which the pixmap alone does not
    // allow.
    label->setProperty("kitSign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    // The fixed square keeps the neighbouring text in place when one sign replaces another, as
    // happens beside the clock.
    label->setFixedSize(side, side);
}

// Makes an empty label; until showSign() is called on it, it has neither a picture nor a fixed
// size.
QLabel* signLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// A heading as the settings sections draw theirs: the sign in the heading's grey, then the title.
QWidget* sectionHeading(shell::KitIcon sign, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* mark = signLabel(QStringLiteral("sectionSign"), row);
    showSign(mark, sign, QColor(0x8B, 0x94, 0x9E), 14);
    line->addWidget(mark);
    auto* label = new QLabel(title, row);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setStyleSheet(
        QStringLiteral("color: #8B949E; font-size: 11px; font-weight: bold; letter-spacing: 1px;"));
    // The title takes all the spare width, so the sign stays at the left edge next to it.
    line->addWidget(label, 1);
    return row;
}

// The shell's filled face with the words that read on it (white read at 2.5 to 3.4 : 1 on the green,
// blue and red), in the panel's own shape; a disabled one is greyed whatever its colour.
QString panelButtonStyle(const QString& colour)
{
    // The three pieces form one sheet, and between equally specific rules the later one wins, so
    // their order matters: the panel's shape goes over the shell's face, and the disabled look
    // comes last.
    return shell::filledButtonStyle(QColor(colour))
        + QStringLiteral("QPushButton { font-weight: bold; padding: 8px; border-radius: 6px; }")
        + shell::disabledButtonStyle(QColor(0x30, 0x36, 0x3D));
}

} // namespace

// Ends with a redraw, so the panel is right before the first tick. The lane number stays the same
// for the panel's life; another lane needs another panel.
LaneDetailPanel::LaneDetailPanel(int lane, LaneDetailServices services, LaneDetailActions actions,
    LaneDetailTiming timing, QWidget* parent)
    : QFrame(parent)
    , m_lane(lane)
    , m_services(std::move(services))
    , m_actions(std::move(actions))
    , m_timing(std::move(timing))
    , m_ticker(new QTimer(this))
{
    // The stylesheet below selects by this name, so the two must change together.
    setObjectName(QStringLiteral("laneDetailPanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#laneDetailPanel { background: #161B22; border-left: 1px solid #30363D; }"
                                 "#laneDetailPanel QLabel { color: white; }"));
    // A starting width, which stands until setScreenWidth() replaces it.
    setFixedWidth(360);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("laneDetailHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground, true);
    auto* header = new QVBoxLayout(m_header);
    auto* titleRow = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("laneDetailTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    m_link = new QLabel(m_header);
    m_link->setObjectName(QStringLiteral("laneDetailLink"));
    titles->addWidget(m_title);
    titles->addWidget(m_link);
    titleRow->addLayout(titles, 1);
    // This button has an icon and no text, so the tooltip doubles as its accessible name.
    QPushButton* close = addButton(QStringLiteral("laneDetailClose"), QString(), m_header);
    close->setIcon(shell::kitIcon(shell::KitIcon::close, Qt::white, 18));
    close->setIconSize(QSize(18, 18));
    close->setProperty("kitSign", static_cast<int>(shell::KitIcon::close));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(close->toolTip());
    close->setFlat(true);
    titleRow->addWidget(close, 0, Qt::AlignTop);
    header->addLayout(titleRow);
    // Created without text: redraw() gives it its wording, colour and enabled state according to
    // the link, or hides it.
    m_connection = addButton(QStringLiteral("laneDetailConnection"), QString(), m_header);
    header->addWidget(m_connection);
    root->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("laneDetailSections"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: #161B22; } #laneDetailSections { background: #161B22; }"));
    auto* sections = new QVBoxLayout(content);
    sections->setSpacing(24);
    // Three separate hosts, so that redraw() can hide the settings, the competitor and the scoring
    // each as a whole while LaneSessionSections looks after what is inside them.
    m_settingsHost = new QWidget(content);
    m_settingsHost->setObjectName(QStringLiteral("laneSettingsSections"));
    m_competitorHost = new QWidget(content);
    m_competitorHost->setObjectName(QStringLiteral("laneCompetitorSection"));
    m_scoringHost = new QWidget(content);
    m_scoringHost->setObjectName(QStringLiteral("laneScoringSections"));
    // The hosts get their layouts before they are handed to LaneSessionSections below, and the
    // order in this list is their order down the panel.
    for (QWidget* host : { m_settingsHost, m_competitorHost, m_scoringHost }) {
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        sections->addWidget(host);
    }
    m_sections = new LaneSessionSections(m_lane, m_services.lanes, m_services.controller, m_services.players,
        { m_settingsHost, m_competitorHost, m_scoringHost }, this);
    m_shotDetails = new QWidget(content);
    m_shotDetails->setObjectName(QStringLiteral("laneShotDetails"));
    auto* details = new QVBoxLayout(m_shotDetails);
    details->setContentsMargins(0, 0, 0, 0);
    auto* detailsHead = new QHBoxLayout;
    detailsHead->addWidget(
        sectionHeading(shell::KitIcon::menu, QStringLiteral("SHOT DETAILS"), m_shotDetails), 1);
    m_correct = addButton(QStringLiteral("laneShotCorrect"), QStringLiteral("Correct"), m_shotDetails);
    detailsHead->addWidget(m_correct);
    details->addLayout(detailsHead);
    m_shotList = new LaneShotList(m_shotDetails);
    details->addWidget(m_shotList);
    sections->addWidget(m_shotDetails);
    sections->addStretch(1);
    // Set once the content has its layout, as QScrollArea requires; the phase strip and the
    // buttons stay outside the scroll area and so remain in view.
    scroll->setWidget(content);
    root->addWidget(scroll, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("laneDetailBottom"));
    auto* bar = new QVBoxLayout(bottom);
    m_phaseStrip = new QFrame(bottom);
    m_phaseStrip->setObjectName(QStringLiteral("lanePhaseStrip"));
    m_phaseStrip->setAttribute(Qt::WA_StyledBackground, true);
    auto* strip = new QHBoxLayout(m_phaseStrip);
    m_phaseName = new QLabel(m_phaseStrip);
    m_phaseName->setObjectName(QStringLiteral("lanePhaseName"));
    m_phaseShots = new QLabel(m_phaseStrip);
    m_phaseShots->setObjectName(QStringLiteral("lanePhaseShots"));
    m_clockSign = signLabel(QStringLiteral("laneClockSign"), m_phaseStrip);
    m_clock = new QLabel(m_phaseStrip);
    m_clock->setObjectName(QStringLiteral("laneClock"));
    m_timeUp = new QLabel(QStringLiteral("TIME UP"), m_phaseStrip);
    m_timeUp->setObjectName(QStringLiteral("laneTimeUp"));
    // The words' colour is worked out from the shell's error colour while the background is
    // written out here, so a change to either has to be checked against the other.
    m_timeUp->setStyleSheet(
        QStringLiteral("background: #F85149; color: %1; font-weight: bold; padding: 1px 4px;")
            .arg(shell::readableTextOn(shell::palette::error).name()));
    strip->addWidget(m_phaseName);
    strip->addStretch(1);
    strip->addWidget(m_phaseShots);
    strip->addStretch(1);
    strip->addWidget(m_clockSign);
    strip->addWidget(m_clock);
    strip->addWidget(m_timeUp);
    bar->addWidget(m_phaseStrip);

    m_assign
        = addButton(QStringLiteral("laneAssignShooter"), QStringLiteral("ASSIGN SHOOTER TO START"), bottom);
    // A notice in the shape of a button: it says what the lane is waiting for, stays disabled and
    // has no click handler.
    m_assign->setEnabled(false);
    m_assign->setStyleSheet(panelButtonStyle(QStringLiteral("#30363D")));
    m_start = addButton(QStringLiteral("laneStart"), QStringLiteral("START SESSION"), bottom);
    m_start->setStyleSheet(panelButtonStyle(kPanelGreen));
    m_newSession = addButton(QStringLiteral("laneNewSession"), QStringLiteral("NEW SESSION"), bottom);
    m_newSession->setStyleSheet(panelButtonStyle(kPanelBlue));
    m_statusBox = new QFrame(bottom);
    m_statusBox->setObjectName(QStringLiteral("laneStatusBox"));
    m_statusBox->setAttribute(Qt::WA_StyledBackground, true);
    auto* box = new QHBoxLayout(m_statusBox);
    m_statusSign = signLabel(QStringLiteral("laneStatusSign"), m_statusBox);
    // This sign stays the same from here on; redraw() just shows it while paused and hides it
    // while live.
    showSign(m_statusSign, shell::KitIcon::pause, Qt::white, 14);
    box->addWidget(m_statusSign);
    m_statusTitle = new QLabel(m_statusBox);
    m_statusTitle->setObjectName(QStringLiteral("laneStatusTitle"));
    m_statusTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_statusCount = new QLabel(m_statusBox);
    m_statusCount->setObjectName(QStringLiteral("laneStatusCount"));
    box->addWidget(m_statusTitle, 1);
    box->addWidget(m_statusCount);
    // The casts are needed because a braced list in a range-based for must have a single element
    // type, and these are buttons and a frame.
    for (QWidget* line : { static_cast<QWidget*>(m_assign), static_cast<QWidget*>(m_start),
             static_cast<QWidget*>(m_newSession), static_cast<QWidget*>(m_statusBox) }) {
        bar->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    // These buttons are not kept as members. redraw() looks them up by object name and uses the
    // result without a null check, so a name changed here must be changed there too.
    QPushButton* pause = addButton(QStringLiteral("lanePause"), QStringLiteral("PAUSE"), bottom);
    QPushButton* resume = addButton(QStringLiteral("laneResume"), QStringLiteral("RESUME"), bottom);
    QPushButton* stop = addButton(QStringLiteral("laneStop"), QStringLiteral("STOP"), bottom);
    stop->setStyleSheet(panelButtonStyle(kPanelRed));
    QPushButton* clear = addButton(QStringLiteral("laneClear"), QStringLiteral("CLEAR"), bottom);
    for (QPushButton* button : { pause, resume, stop, clear }) {
        row->addWidget(button);
    }
    bar->addLayout(row);
    bar->addWidget(
        addButton(QStringLiteral("laneSkipSighting"), QStringLiteral("SKIP SIGHTING → MATCH"), bottom));
    bar->addWidget(addButton(QStringLiteral("laneMotorSettings"), QStringLiteral("MOTOR SETTINGS"), bottom));
    bar->addWidget(
        addButton(QStringLiteral("laneReplaceMachine"), QStringLiteral("REPLACE MACHINE"), bottom));
    root->addWidget(bottom);

    // Turns a member of LaneDetailActions into a click handler. The inner lambda copies the member
    // pointer and this, so it outlives the helper, and it reads the callback at the click; a
    // callback that was not supplied makes the click do nothing.
    const auto run = [this](std::function<void()> LaneDetailActions::*action) {
        return [this, action] {
            if (m_actions.*action) {
                (m_actions.*action)();
            }
        };
    };
    connect(close, &QPushButton::clicked, this, run(&LaneDetailActions::onClose));
    connect(m_start, &QPushButton::clicked, this, run(&LaneDetailActions::onStart));
    // A new session on a completed lane and CLEAR run the same callback; they differ in wording
    // and in when they are shown.
    connect(m_newSession, &QPushButton::clicked, this, run(&LaneDetailActions::onClear));
    connect(pause, &QPushButton::clicked, this, run(&LaneDetailActions::onPause));
    connect(resume, &QPushButton::clicked, this, run(&LaneDetailActions::onResume));
    connect(stop, &QPushButton::clicked, this, run(&LaneDetailActions::onStop));
    connect(clear, &QPushButton::clicked, this, run(&LaneDetailActions::onClear));
    connect(button(QStringLiteral("laneSkipSighting")), &QPushButton::clicked, this,
        run(&LaneDetailActions::onSkipSighting));
    connect(button(QStringLiteral("laneMotorSettings")), &QPushButton::clicked, this,
        run(&LaneDetailActions::onMotorSettings));
    connect(button(QStringLiteral("laneReplaceMachine")), &QPushButton::clicked, this,
        run(&LaneDetailActions::onReplaceMachine));
    // One button with several meanings, so the handler goes by the view last drawn, which is what
    // the user saw when clicking. In the connecting state neither branch applies and the click is
    // ignored.
    connect(m_connection, &QPushButton::clicked, this, [this] {
        if (m_view.headerButton == LaneHeaderButton::reconnect) {
            reconnect();
        } else if (m_view.headerButton == LaneHeaderButton::disconnect && m_actions.onDisconnect) {
            m_actions.onDisconnect();
        }
    });
    connect(m_correct, &QPushButton::clicked, this, [this] {
        // Looked up at the click rather than held, since the lane can vanish or change between
        // redraws. The shots passed on are those of that moment.
        const LaneState* state = m_services.lanes ? m_services.lanes->lanePointer(m_lane) : nullptr;
        if (state && m_actions.onCorrectShots) {
            m_actions.onCorrectShots(state->matchShots);
        }
    });

    // Decided once, here: a panel built without a transfer callback leaves the signal unconnected.
    if (m_actions.onTransferLane) {
        connect(m_sections, &LaneSessionSections::transferRequested, this, [this] {
            if (m_actions.onTransferLane) {
                m_actions.onTransferLane();
            }
        });
    }

    // Watching starts before the first redraw, so no change can slip in between. The timer is
    // needed because the clock moves on even when the lane's state does not change.
    watchLane();
    m_ticker->setInterval(m_timing.tickMs);
    connect(m_ticker, &QTimer::timeout, this, &LaneDetailPanel::redraw);
    m_ticker->start();
    redraw();
}

// Takes the listener off the lane's notifier, which is not a Qt connection and so would not end by
// itself with this object.
LaneDetailPanel::~LaneDetailPanel()
{
    m_ticker->stop();
    unwatchLane();
}

// Must not be called twice without unwatchLane() in between: the second listener number would
// overwrite the first, which could then not be removed, and the signal would be connected twice.
void LaneDetailPanel::watchLane()
{
    if (m_services.lanes == nullptr) {
        return;
    }
    // The lane's own notifier: a shot on another lane does not redraw this panel.
    if (ObservableValue<LaneState>* observable = m_services.lanes->laneObservable(m_lane)) {
        // The listener holds a QPointer, so a call that arrives after the panel has gone does
        // nothing. If the lane does not exist yet there is no notifier, m_listener stays 0, and
        // the signal below is what brings the panel to life later.
        QPointer<LaneDetailPanel> self(this);
        m_listener = observable->addListener([self](const LaneState&) {
            if (self) {
                self->redraw();
            }
        });
    }
    // Lanes coming and going: the lane may appear, vanish or get a new notifier.
    connect(m_services.lanes, &LaneManager::changed, this, [this] {
        // The old listener goes first, then the lane is looked up afresh, since its notifier may
        // be another one now. unwatchLane() also drops this very connection and watchLane() makes
        // it again, so connections do not pile up with each change.
        unwatchLane();
        watchLane();
        redraw();
    });
}

void LaneDetailPanel::unwatchLane()
{
    if (m_services.lanes == nullptr) {
        return;
    }
    // Drops every connection from this signal to the panel, whichever call of watchLane() made it.
    disconnect(m_services.lanes, &LaneManager::changed, this, nullptr);
    // Zero stands for no listener. If the lane has gone there is no notifier left to take it from,
    // and the number is simply forgotten, which also makes a second call harmless.
    if (m_listener != 0) {
        if (ObservableValue<LaneState>* observable = m_services.lanes->laneObservable(m_lane)) {
            observable->removeListener(m_listener);
        }
        m_listener = 0;
    }
}

void LaneDetailPanel::setScreenWidth(int width)
{
    // The computed width is cut to whole pixels, not rounded.
    setFixedWidth(static_cast<int>(laneDetailPanelWidth(width)));
}

QPushButton* LaneDetailPanel::addButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

QPushButton* LaneDetailPanel::button(const QString& objectName) const
{
    // Searches the whole tree below the panel, not just its direct children, and gives null for a
    // name that no button has.
    return findChild<QPushButton*>(objectName);
}

QString LaneDetailPanel::text(const QString& objectName) const
{
    // A label that does not exist and one without text both give an empty string, so the caller
    // cannot tell them apart.
    const QLabel* label = findChild<QLabel*>(objectName);
    return label ? label->text() : QString();
}

// Sets everything afresh from the current state instead of tracking what changed, so it can be
// called at any time and as often as needed. What it shows in one state it must also hide in the
// others, because the widgets live on between calls.
void LaneDetailPanel::redraw()
{
    const LaneState* state = m_services.lanes ? m_services.lanes->lanePointer(m_lane) : nullptr;
    const bool exists = state != nullptr;
    // Reaches the direct children, meaning the header, the scroll area and the bottom part;
    // objects that are no widgets, such as the timer, are passed over. A lane that has gone thus
    // leaves an empty frame, and when it returns the parts are shown again before the details are
    // settled below.
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->setVisible(exists);
        }
    }
    if (!exists) {
        return;
    }
    const bool competition = m_services.controller && m_services.controller->competitionContext().active;
    // The clock can be supplied through the timing, with nowMicros() as the fallback. Passing
    // m_reconnecting in lets the view show an attempt under way, which the lane's state does not
    // hold.
    m_view = laneDetailView(
        *state, competition, m_reconnecting, m_timing.clockUs ? m_timing.clockUs() : nowMicros());
    const LaneDetailView& v = m_view;

    m_title->setText(v.title);
    // Grey is for a lane without a target, where red would wrongly suggest a lost connection; red
    // covers the remaining states that are not connected.
    const QString linkColour = v.link == LaneLinkState::noTarget
        ? kPanelGrey
        : (v.link == LaneLinkState::connected ? kPanelGreen : kPanelRed);
    m_link->setText(QStringLiteral("● ") + v.linkText);
    m_link->setStyleSheet(QStringLiteral("color: %1;").arg(linkColour));
    m_header->setStyleSheet(v.headerTinted
            ? QStringLiteral("#laneDetailHeader { background: #3D1418; }")
            : QStringLiteral("#laneDetailHeader { background: transparent; }"));
    m_connection->setVisible(v.headerButton != LaneHeaderButton::none);
    m_connection->setEnabled(v.headerButtonEnabled);
    switch (v.headerButton) {
    case LaneHeaderButton::reconnect:
        m_connection->setText(QStringLiteral("RECONNECT"));
        m_connection->setStyleSheet(panelButtonStyle(kPanelBlue));
        break;
    case LaneHeaderButton::connecting:
        m_connection->setText(QStringLiteral("CONNECTING..."));
        m_connection->setStyleSheet(panelButtonStyle(kPanelBlue));
        break;
    case LaneHeaderButton::disconnect:
        m_connection->setText(QStringLiteral("DISCONNECT"));
        m_connection->setStyleSheet(panelButtonStyle(kPanelRed));
        break;
    case LaneHeaderButton::none:
        break;
    }

    // Updates the contents of the hosts before their visibility is set, so a host that appears
    // already holds the current state.
    m_sections->show(*state, competition);
    m_settingsHost->setVisible(v.settingsSections);
    m_competitorHost->setVisible(v.competitorCard);
    m_scoringHost->setVisible(v.scoringSections);
    m_shotDetails->setVisible(v.shotDetails);
    m_correct->setVisible(v.correctButton);
    // The list is refilled just when it is on view, which spares the work on each tick while the
    // section is hidden.
    if (v.shotDetails) {
        m_shotList->showShots(state->matchShots, state->sightingShots, state->useDecimal, 10);
    }

    m_phaseStrip->setVisible(v.phaseStrip);
    if (v.phaseStrip) {
        const QString phaseColour = v.sighting ? kPanelBlue : kPanelGreen;
        m_phaseStrip->setStyleSheet(
            QStringLiteral("#lanePhaseStrip { border: 1px solid %1; border-radius: 6px; }").arg(phaseColour));
        m_phaseName->setText(QStringLiteral("● ") + v.phaseName);
        m_phaseName->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(phaseColour));
        m_phaseShots->setText(v.phaseShots);
        const QString clockColour = v.clockTone == LaneClockTone::timeUp
            ? kPanelRed
            : (v.clockTone == LaneClockTone::warning ? kPanelOrange : QStringLiteral("#F0F6FC"));
        // Untimed the clock counts up by the stopwatch; timed it counts down by the hourglass, and
        // once the time is up the error sign stands before it.
        const shell::KitIcon clockSign = !v.timed  ? shell::KitIcon::timer
            : v.clockTone == LaneClockTone::timeUp ? shell::KitIcon::error
                                                   : shell::KitIcon::hourglass;
        showSign(m_clockSign, clockSign, QColor(clockColour), 14);
        // The arrow goes with a clock that is still running down. A timed phase with time left
        // shows the hourglass and "↓ " before the text; once time is up it shows the error sign,
        // red text without an arrow, and the TIME UP label.
        const bool countingDown = v.timed && v.clockTone != LaneClockTone::timeUp;
        m_clock->setText((countingDown ? QStringLiteral("↓ ") : QString()) + v.clockText);
        m_clock->setStyleSheet(
            QStringLiteral("color: %1; font-family: monospace; font-weight: bold;").arg(clockColour));
        m_timeUp->setVisible(v.clockTone == LaneClockTone::timeUp);
    }

    // The status has one value at a time, so at most one of these lines shows: the notice for
    // empty, START SESSION for ready, NEW SESSION for completed, and the status box for live or
    // paused.
    m_assign->setVisible(v.status == LaneStatus::empty);
    m_start->setVisible(v.status == LaneStatus::ready);
    m_newSession->setVisible(v.status == LaneStatus::completed);
    const bool running = v.status == LaneStatus::live || v.status == LaneStatus::paused;
    m_statusBox->setVisible(running);
    if (running) {
        const bool live = v.status == LaneStatus::live;
        m_statusBox->setStyleSheet(QStringLiteral("#laneStatusBox { background: %1; border-radius: 6px; }")
                                       .arg(live ? QStringLiteral("#12261A") : QStringLiteral("#2D1E12")));
        // Paused, the kit's pause sign stands before the title; live, the dot.
        m_statusSign->setVisible(!live);
        m_statusTitle->setText((live ? QStringLiteral("● ") : QString()) + v.statusTitle);
        m_statusCount->setText(v.statusCount);
    }
    // Which of these buttons appear is decided by the view, not here, so a change to the rules
    // belongs in laneDetailView().
    button(QStringLiteral("lanePause"))->setVisible(v.pause);
    button(QStringLiteral("laneResume"))->setVisible(v.resume);
    button(QStringLiteral("laneStop"))->setVisible(v.stop);
    button(QStringLiteral("laneClear"))->setVisible(v.clear);
    button(QStringLiteral("laneSkipSighting"))->setVisible(v.skipSighting);
    button(QStringLiteral("laneMotorSettings"))->setVisible(v.motorSettings);
    button(QStringLiteral("laneReplaceMachine"))->setVisible(v.replaceMachine);
}

// Raises the flag, redraws, waits for the callback, then lowers the flag and redraws again. The
// click handler does not wait for the returned task, so everything after the wait has to look
// after itself.
QCoro::Task<> LaneDetailPanel::reconnect()
{
    // A second call during an attempt ends here, so two attempts cannot overlap and the first to
    // finish cannot lower the flag of the other.
    if (m_reconnecting || !m_actions.onReconnect) {
        co_return;
    }
    QPointer<LaneDetailPanel> self(this);
    m_reconnecting = true;
    // Redraws before the wait so that the header shows the attempt at once rather than at the next
    // tick.
    redraw();
    co_await m_actions.onReconnect();
    // The panel may have been closed and deleted during the wait, and touching a member would then
    // reach freed memory.
    if (!self) {
        co_return;
    }
    // Lowered whatever came of the attempt; the redraw then reads the link from the lane's state,
    // so success or failure shows there.
    m_reconnecting = false;
    redraw();
}

} // namespace tarvex::range

#include "moc_lane_detail_panel.cpp"
