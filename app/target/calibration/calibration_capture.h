#pragma once

#include "platform/json.h"
#include "target/calibration/calibration_result.h"
#include "target/calibration_shot.h"
#include "training/event_type.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::target::calibration
{

// The data of one calibration run: the captured shots with their marks, the Doppler value in force
// and the result, and the commands that carry it to the target. Nothing of it is stored.
class CalibrationCapture
{
public:
    // Hands one settings object to the link; it is never called when the run began disconnected.
    using Sender = std::function<void(const Json&)>;

    CalibrationCapture(training::EventType eventType, bool targetConnected, Sender send);

    bool includeDoppler() const { return m_includeDoppler; }
    void setIncludeDoppler(bool on) { m_includeDoppler = on; }
    int plannedCount() const;
    const QList<CalibrationShot>& shots() const { return m_shots; }
    int shotsReceived() const { return m_shotsReceived; }
    bool allShotsIn() const { return m_shotsReceived >= plannedCount(); }
    bool allMarked() const;
    double currentDoppler() const { return m_currentDoppler; }
    const std::optional<CalibrationResult>& result() const { return m_result; }

    // A reported position during the capture step; false when it was not taken (all shots in).
    bool takeShot(double x, double y);
    void setMark(int index, double x, double y);
    // Moves an existing mark; nothing for an unmarked shot.
    void nudgeMark(int index, double dx, double dy);
    // The target's last reported DOPPLER, else the default of the event's distance.
    void refreshCurrentDoppler(std::optional<double> reported);
    void clearShots();
    void clearResult() { m_result.reset(); }

    void startCalibration(std::optional<double> reportedDoppler);
    void resetCalibrationToFactory();
    void calculate();
    // Sends the result's commands and returns the confirmation; none without a result.
    std::optional<QString> applyCalibration();
    // The one way a command leaves the wizard: the text is decoded into one object.
    void sendCalibrationCommand(const QString& text);

private:
    training::EventType m_eventType;
    bool m_targetConnected;
    Sender m_send;
    bool m_includeDoppler = false;
    QList<CalibrationShot> m_shots;
    int m_shotsReceived = 0;
    double m_currentDoppler = 55.0;
    std::optional<CalibrationResult> m_result;
};

} // namespace tarvex::target::calibration
