#pragma once

#include "modes/challenges/catch_me/catch_me_session.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

namespace tarvex::solo
{
class HomeScreenController;
}

namespace tarvex::modes
{

// The live Zirav Ov run under the solo screen's score panel: the stage, the combined total against
// the target (or the run's end), the shots left, the progress and the mean still needed.
class CatchMeTrackerCard : public QWidget
{
    Q_OBJECT

public:
    CatchMeTrackerCard(solo::HomeScreenController& screen, QWidget* parent = nullptr);

    // Shows the run, or hides the card without one.
    void showRun(const std::optional<CatchMeSession>& run);

    QString statusText() const;
    QString needText() const;

private:
    void refresh();

    solo::HomeScreenController& m_screen;
    QLabel* m_stage;
    QLabel* m_status;
    QLabel* m_left;
    QProgressBar* m_progress;
    QLabel* m_need;
    QLabel* m_yours;
};

} // namespace tarvex::modes
