#pragma once

#include "biometrics/band/shot_windows.h"
#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace tarvex::biometrics
{

class VelorinBandService;

// Every focus window the band completes, handed on a delay later with the ECG and EMG windows of the
// same shot, so those can complete first. Each shot gets its own hand-off: in rapid fire a later
// shot's window never replaces an earlier one still waiting.
class ShotWindowQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowsKept = 30;

    ShotWindowQueue(VelorinBandService& band, int delayMs, QObject* parent = nullptr);
    ~ShotWindowQueue() override;

    void start();
    void stop();
    bool started() const { return m_started; }

    // The window in the band's window form ("shot_ts", "focus" and, of the same shot, "ecg" and "emg").
    std::function<void(const Json&)> onReady;

private:
    void onFocusWindow(const std::optional<FocusShotWindow>& window);
    void release(int generation, FocusShotWindow window);

    QPointer<VelorinBandService> m_band;
    int m_delayMs;
    bool m_started = false;
    int m_generation = 0;
    int m_focusListener = 0;
    int m_ecgListener = 0;
    int m_emgListener = 0;
    QList<EcgShotWindow> m_ecg;
    QList<EmgShotWindow> m_emg;
};

} // namespace tarvex::biometrics
