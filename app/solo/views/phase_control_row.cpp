#include "solo/views/phase_control_row.h"

#include "audio/ui/microphone_live_indicator.h"
#include "shell/responsive_metrics.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/phase_timer.h"
#include "solo/views/course_bar.h"
#include "solo/views/timer_controls.h"
#include "training/event_rules.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace tarvex::solo
{

PhaseControlRow::PhaseControlRow(HomeScreenController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_timer(new TimerControls(this))
    , m_skip(new QPushButton(this))
{
    setObjectName(QStringLiteral("phaseControlRow"));
    m_skip->setObjectName(QStringLiteral("skipPhaseButton"));
    m_skip->setToolTip(QStringLiteral("Skip to Next Phase"));
    m_skip->setAccessibleName(QStringLiteral("Skip to Next Phase"));
    m_skip->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    m_skip->setStyleSheet(
        QStringLiteral("background: #21262D; color: white; border: none; border-radius: 8px; padding: 8px 10px;"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_timer, 1);
    if (Course25mFlow* course = m_controller.course25mFlow()) {
        m_courseBar = new CourseBar(*course, this);
        row->addWidget(m_courseBar, 1);
    }
    row->addWidget(m_skip);
    // Beside the skip: the voice switch's "go for record" moves on from the sighting as well.
    if (audio::SpeechRecognizer* recogniser = m_controller.services().recogniser) {
        row->addWidget(new audio::ui::MicrophoneLiveIndicator(*recogniser, this));
    }

    connect(m_timer, &TimerControls::togglePauseRequested, this, [this] { m_controller.phaseTimer().togglePause(); });
    connect(m_timer, &TimerControls::resetRequested, this, [this] { m_controller.confirmResetMatch(); });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_controller.phaseTimer().skipPhase(); });
    connect(&m_controller, &HomeScreenController::changed, this, &PhaseControlRow::refresh);
    refresh();
}

void PhaseControlRow::refresh()
{
    const HomeScreenState& state = m_controller.state;
    const training::MatchMode mode = m_controller.mode();
    if (state.phase == training::MatchPhase::complete || !m_controller.isShown()) {
        setVisible(false);
        return;
    }
    const bool practice = mode == training::MatchMode::practice;
    const bool countDown = !practice && m_controller.preset().timerMode == training::TimerMode::countDown;
    TimerControls::Inputs inputs;
    inputs.isPaused = state.isPaused;
    inputs.time = countDown ? std::chrono::microseconds(state.timeLeft) : std::chrono::microseconds(state.elapsed);
    inputs.showReset = practice;
    const QWidget* host = window() ? window() : this;
    inputs.compact = shell::ResponsiveMetrics::of(QSizeF(host->size())).shortestSide() < 600;
    m_timer->setInputs(inputs);
    // The 25 m course shows its own bar; the skip belongs to the sighting steps outside the finals.
    const bool is25m = m_controller.event() && training::is25mEvent(*m_controller.event());
    m_timer->setVisible(!is25m);
    const bool course = m_courseBar && m_controller.course25mFlow()->is25mEvent();
    if (m_courseBar) {
        m_courseBar->setVisible(course);
        if (course) {
            m_courseBar->refresh(inputs.compact);
        }
    }
    m_skip->setVisible(!training::isFinalsMode(mode) && state.phase != training::MatchPhase::match);
    setVisible(true);
}

} // namespace tarvex::solo
