#pragma once

#include <QWidget>

class QPushButton;

namespace tarvex::solo
{

class CourseBar;
class HomeScreenController;
class TimerControls;

// The phase control row of the solo screen's side column: the match clock with pause / resume and,
// in practice, reset (a 25 m course shows its course bar instead); and outside the finals modes, while the session is not in its match phase,
// "Skip to Next Phase"; and while the speech recogniser listens, the live microphone. Hidden once
// the session is complete. Redraws itself on the controller's changes.
class PhaseControlRow : public QWidget
{
    Q_OBJECT

public:
    explicit PhaseControlRow(HomeScreenController& controller, QWidget* parent = nullptr);

    void refresh();

private:
    HomeScreenController& m_controller;
    TimerControls* m_timer;
    // The 25 m course's bar in the clock's place; none before the course exists.
    CourseBar* m_courseBar = nullptr;
    QPushButton* m_skip;
};

} // namespace tarvex::solo
