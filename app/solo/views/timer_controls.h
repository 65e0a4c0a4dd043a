#pragma once

#include <QWidget>

#include <chrono>

class QLabel;
class QPushButton;

namespace tarvex::solo
{

// The session clock of the phase control row with its pause / resume button and, in practice, the
// reset button. Keeps no state of its own: the screen sets its inputs on every redraw.
class TimerControls : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool isPaused = false;
        std::chrono::microseconds time { 0 };
        bool showReset = false;
        bool compact = false;
    };

    explicit TimerControls(QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    QString clockText() const;

Q_SIGNALS:
    void togglePauseRequested();
    void resetRequested();

private:
    QLabel* m_clock;
    QPushButton* m_pause;
    QPushButton* m_reset;
};

} // namespace tarvex::solo
