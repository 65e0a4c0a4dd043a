#pragma once

#include <QWidget>

class QAction;
class QPushButton;
class QToolButton;

namespace tarvex::solo
{

class CourseBar;
class HomeScreenController;
class TimerControls;

// The phase control row of the solo screen's side column: the match clock with pause / resume and,
// in practice, reset (a 25 m course shows its course bar instead); outside the finals modes, while
// the session is not in its match phase, "Skip to Next Phase" with the voice switch menu beside it;
// and while the speech recogniser listens, the live microphone. Hidden once the session is complete. Redraws itself on the controller's changes.
class PhaseControlRow : public QWidget
{
    Q_OBJECT

public:
    explicit PhaseControlRow(HomeScreenController& controller, QWidget* parent = nullptr);

    void refresh();

    QToolButton* voiceSwitchMenuButton() const { return m_voiceMenu; }
    // The menu's one entry: "Voice switch ON" or "Voice switch OFF".
    QAction* voiceSwitchEntry() const { return m_voiceEntry; }

private:
    void toggleVoiceSwitch();

    HomeScreenController& m_controller;
    TimerControls* m_timer;
    // The 25 m course's bar in the clock's place; none before the course exists.
    CourseBar* m_courseBar = nullptr;
    QPushButton* m_skip;
    QToolButton* m_voiceMenu;
    QAction* m_voiceEntry;
    // Lit at the menu button's top right corner while the voice switch is on.
    QWidget* m_voiceDot;
};

} // namespace tarvex::solo
