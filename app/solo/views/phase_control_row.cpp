/*
 * Lays out the controls once in the constructor and leaves everything that depends on the session
 * to refresh(), which runs at the end of construction and again on each changed signal of the
 * controller. A press goes the other way: it acts on the controller, its phase timer or its remote
 * switch, and the row does not change its own widgets in response. The clock and the course bar
 * share one place in the row, and the skip and the voice menu appear and disappear together.
 */
#include "solo/views/phase_control_row.h"

#include "audio/remote_switch_controller.h"
#include "audio/ui/microphone_live_indicator.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "solo/views/course_bar.h"
#include "solo/views/timer_controls.h"
#include "training/event_rules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tarvex::solo
{

// The dot is a child of the menu button, so m_voiceMenu has to stay declared before m_voiceDot in
// the class. The controller is held by reference and must outlive the row.
PhaseControlRow::PhaseControlRow(HomeScreenController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_timer(new TimerControls(this))
    , m_skip(new QPushButton(this))
    , m_voiceMenu(new QToolButton(this))
    , m_voiceEntry(new QAction(this))
    , m_voiceDot(new QWidget(m_voiceMenu))
{
    setObjectName(QStringLiteral("phaseControlRow"));
    m_skip->setObjectName(QStringLiteral("skipPhaseButton"));
    m_skip->setToolTip(QStringLiteral("Skip to Next Phase"));
    m_skip->setAccessibleName(QStringLiteral("Skip to Next Phase"));
    m_skip->setProperty("sign", static_cast<int>(shell::KitIcon::skipNext));
    m_skip->setStyleSheet(
        QStringLiteral("background: #21262D; color: white; border: none; border-radius: 8px; padding: 8px 10px;"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_timer, 1);
    // The bar is made only here: if there is no flow at this moment, the row has no bar for its
    // whole life. Clock and bar have the same stretch, and a hidden widget takes no room in the
    // layout, so whichever is shown fills the place.
    if (Course25mFlow* course = m_controller.course25mFlow()) {
        m_courseBar = new CourseBar(*course, this);
        row->addWidget(m_courseBar, 1);
    }
    row->addWidget(m_skip);

    m_voiceMenu->setObjectName(QStringLiteral("voiceSwitchMenuButton"));
    m_voiceMenu->setToolTip(QStringLiteral("Voice switch: say \"go for record\" to start record shots"));
    m_voiceMenu->setText(QStringLiteral("▾"));
    // A press opens the menu straight away, with no separate click action. The button's own text
    // is the arrow, which is why the style sheet removes the stock menu indicator.
    m_voiceMenu->setPopupMode(QToolButton::InstantPopup);
    m_voiceMenu->setStyleSheet(QStringLiteral("QToolButton { background: #21262D; color: white; border: none; "
                                              "border-radius: 8px; padding: 8px 10px; } "
                                              "QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(m_voiceMenu);
    menu->setObjectName(QStringLiteral("voiceSwitchMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
    m_voiceEntry->setObjectName(QStringLiteral("voiceSwitchEntry"));
    menu->addAction(m_voiceEntry);
    m_voiceMenu->setMenu(menu);
    connect(m_voiceEntry, &QAction::triggered, this, &PhaseControlRow::toggleVoiceSwitch);
    m_voiceDot->setObjectName(QStringLiteral("voiceSwitchDot"));
    m_voiceDot->setAttribute(Qt::WA_StyledBackground);
    // The dot lies over the button, so presses on it have to fall through to the button. It is in
    // no layout; refresh() places it by hand.
    m_voiceDot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_voiceDot->setStyleSheet(QStringLiteral("background: #3FB950; border-radius: 3px;"));
    m_voiceDot->setFixedSize(7, 7);
    row->addWidget(m_voiceMenu);
    // Beside the skip: the voice switch's "go for record" moves on from the sighting as well.
    if (audio::SpeechRecognizer* recogniser = m_controller.services().recogniser) {
        row->addWidget(new audio::ui::MicrophoneLiveIndicator(*recogniser, this));
    }

    // While a competition runs the lane, its clock and phases are the range controller's.
    connect(m_timer, &TimerControls::togglePauseRequested, this, [this] {
        // The state is read at the moment of the press, so a competition that starts after the row
        // was built counts too. refresh() disables only the skip button, so for pause and reset
        // this check is what holds them back.
        if (!m_controller.state.competitionLaneState.active) {
            m_controller.phaseTimer().togglePause();
        }
    });
    connect(m_timer, &TimerControls::resetRequested, this, [this] {
        if (!m_controller.state.competitionLaneState.active) {
            m_controller.confirmResetMatch();
        }
    });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (!m_controller.state.competitionLaneState.active) {
            m_controller.phaseTimer().skipPhase();
        }
    });
    connect(&m_controller, &HomeScreenController::changed, this, &PhaseControlRow::refresh);
    // Gives the widgets their first values, since nothing is shown correctly until the
    // controller's state has been read once.
    refresh();
}

void PhaseControlRow::refresh()
{
    const HomeScreenState& state = m_controller.state;
    const training::MatchMode mode = m_controller.mode();
    // Leaves the children as they were; the next call that gets past this point updates them
    // before it shows the row again.
    if (state.phase == training::MatchPhase::complete || !m_controller.isShown()) {
        setVisible(false);
        return;
    }
    const bool practice = mode == training::MatchMode::practice;
    // Practice shows the elapsed time whatever the preset says; other modes show the time left
    // only when the preset counts down.
    const bool countDown = !practice && m_controller.preset().timerMode == training::TimerMode::countDown;
    TimerControls::Inputs inputs;
    inputs.isPaused = state.isPaused;
    inputs.time = countDown ? std::chrono::microseconds(state.timeLeft) : std::chrono::microseconds(state.elapsed);
    inputs.showReset = practice;
    const QWidget* host = window() ? window() : this;
    // The size that counts is the whole window's, not the row's: a shortest side of 560 is
    // compact, one of 600 is not. It is measured anew at each refresh.
    inputs.compact = shell::ResponsiveMetrics::of(QSizeF(host->size())).shortestSide() < 600;
    m_timer->setInputs(inputs);
    // The 25 m course shows its own bar; the skip belongs to the sighting steps outside the finals.
    const bool is25m = m_controller.event() && training::is25mEvent(*m_controller.event());
    m_timer->setVisible(!is25m);
    // The flow is used without a null check of its own: the bar exists only if there was a flow at
    // construction, and this relies on the flow still being there.
    const bool course = m_courseBar && m_controller.course25mFlow()->is25mEvent();
    if (m_courseBar) {
        m_courseBar->setVisible(course);
        if (course) {
            m_courseBar->refresh(inputs.compact);
        }
    }
    // The voice menu follows the same condition further down. During a competition the skip stays
    // visible but disabled, which is when the icon's Disabled picture is used.
    const bool skipShown = !training::isFinalsMode(mode) && state.phase != training::MatchPhase::match;
    m_skip->setVisible(skipShown);
    m_skip->setEnabled(!state.competitionLaneState.active);
    // The kit's painted skip in the white of the row's words on its dark face, and in the closed
    // words' grey while the range controller holds the phases: the style's stock drawing is dark
    // and all but vanishes there.
    const QColor face(0x21, 0x26, 0x2D);
    // The side changes with the window, so both pictures are painted again at each refresh, at the
    // exact size set as the icon size.
    const int side = inputs.compact ? 16 : 22;
    QIcon skipSign;
    skipSign.addPixmap(shell::kitIcon(shell::KitIcon::skipNext, shell::readableInkOn(Qt::white, face), side)
                           .pixmap(side, side),
        QIcon::Normal);
    skipSign.addPixmap(
        shell::kitIcon(shell::KitIcon::skipNext, shell::disabledTextOn(face), side).pixmap(side, side),
        QIcon::Disabled);
    m_skip->setIcon(skipSign);
    m_skip->setIconSize(QSize(side, side));
    m_voiceMenu->setVisible(skipShown);
    const audio::RemoteSwitchController* remote = m_controller.remoteSwitch();
    // The remote switch, when there is one, has the last word; the value kept in the state serves
    // only when there is none.
    const bool voiceOn = remote ? remote->voiceSwitchEnabled() : state.voiceSwitchEnabled;
    // The kit's painted microphone or muted speaker beside the words: the range machine's fonts draw
    // their picture characters in colour or as empty boxes.
    m_voiceEntry->setText(voiceOn ? QStringLiteral("Voice switch ON") : QStringLiteral("Voice switch OFF"));
    m_voiceEntry->setIcon(shell::kitIcon(
        voiceOn ? shell::KitIcon::microphone : shell::KitIcon::speakerOff, shell::palette::text));
    m_voiceDot->setVisible(voiceOn);
    // Puts the dot 4 pixels from the top and right edges: on a button 40 wide it starts at 40 - 4
    // - 7 = 29. The width is the one the button has now, so a later change of width moves the dot
    // only at the next refresh.
    m_voiceDot->move(m_voiceMenu->width() - 4 - m_voiceDot->width(), 4);
    setVisible(true);
}

void PhaseControlRow::toggleVoiceSwitch()
{
    audio::RemoteSwitchController* remote = m_controller.remoteSwitch();
    if (!remote) {
        return;
    }
    // The new value is read back from the remote switch after the toggle, not worked out by
    // negating the old one, so the state agrees with the switch even if it did not turn. Without a
    // remote switch the entry does nothing.
    remote->toggleVoiceSwitch();
    m_controller.state.voiceSwitchEnabled = remote->voiceSwitchEnabled();
    m_controller.requestUpdate();
}

} // namespace tarvex::solo

#include "moc_phase_control_row.cpp"
