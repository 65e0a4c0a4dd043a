#pragma once

#include "training/match_mode.h"

#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::solo
{

// Leaving the solo screen for another mode or home: the saving dialog, the session save with its
// time limit, the disconnect, the screen's clean-up and the navigation. The screen hands in the
// steps it owns.
class ModeChangeFlow : public QObject
{
    Q_OBJECT

public:
    struct Steps {
        std::function<bool()> isShown;
        std::function<QCoro::Task<>()> save;
        // Starts a save on the next event-loop turn without waiting.
        std::function<void()> saveLater;
        std::function<bool()> isConnected;
        std::function<QCoro::Task<>()> disconnect;
        // Timers, finals controller, target log and link; nothing may dial again.
        std::function<void()> cleanUp;
    };
    struct Timings {
        std::chrono::milliseconds step { 100 };
        std::chrono::milliseconds saveLimit { 3000 };
        std::chrono::milliseconds disconnectLimit { 5000 };
        std::chrono::milliseconds savingDialogEmergency { 4000 };
    };

    ModeChangeFlow(Steps steps, Timings timings, QObject* parent = nullptr);
    ~ModeChangeFlow() override;

    // The dialog's choice, after it closed: waits a step, then run while still shown.
    void choose(bool goHome, std::optional<training::MatchMode> targetMode);
    QCoro::Task<> run(bool goHome, std::optional<training::MatchMode> targetMode);
    bool savingDialogShown() const { return m_savingDialogShown; }
    void closeSavingDialog();
    // Disposal: the emergency close of the saving dialog is not needed any more.
    void cancel() { m_emergencyTimer.stop(); }

Q_SIGNALS:
    void savingDialogRequested();
    void savingDialogDismissed();
    void navigateHome();
    void navigateToMatchSelection(std::optional<tarvex::training::MatchMode> preselected);
    void snackBar(const QString& text, bool error, int durationMs);
    void changed();

private:
    bool shown() const { return m_steps.isShown && m_steps.isShown(); }

    Steps m_steps;
    Timings m_timings;
    QTimer m_emergencyTimer;
    bool m_savingDialogShown = false;
};

} // namespace tarvex::solo
