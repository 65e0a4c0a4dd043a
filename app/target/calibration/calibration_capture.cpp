/*
 * Carries one calibration run from capture to the target. startCalibration() clears the former
 * run, takeShot() adds reported positions in plan order, setMark() and nudgeMark() record where
 * the holes really are, calculate() stores a result and applyCalibration() sends it. Commands go
 * through sendCalibrationCommand(), which drops them when the run began disconnected.
 */
#include "target/calibration/calibration_capture.h"

#include "platform/debug_log.h"
#include "target/calibration/calibration_calculator.h"
#include "target/calibration/calibration_commands.h"
#include "target/calibration/calibration_shot_plan.h"

#include <algorithm>

namespace tarvex::target::calibration
{

CalibrationCapture::CalibrationCapture(training::EventType eventType, bool targetConnected, Sender send)
    : m_eventType(eventType)
    , m_targetConnected(targetConnected)
    , m_send(std::move(send))
{
}

int CalibrationCapture::plannedCount() const
{
    return plannedShotCount(m_includeDoppler);
}

bool CalibrationCapture::allMarked() const
{
    // all_of is true for an empty list, so a run without shots has to be ruled out first.
    return !m_shots.isEmpty()
        && std::all_of(m_shots.begin(), m_shots.end(), [](const CalibrationShot& shot) { return shot.isMarked(); });
}

bool CalibrationCapture::takeShot(double x, double y)
{
    if (m_shotsReceived >= plannedCount()) {
        return false;
    }
    // Plan numbers start at 1: with none received, this is shot 1, NORTH. The check above keeps
    // the number within the plan.
    m_shots.append(plannedShot(m_shotsReceived + 1, x, y));
    ++m_shotsReceived;
    return true;
}

void CalibrationCapture::setMark(int index, double x, double y)
{
    // The index counts from zero, so shot number 1 has index 0.
    if (index < 0 || index >= m_shots.size()) {
        return;
    }
    m_shots[index].markedX = x;
    m_shots[index].markedY = y;
}

void CalibrationCapture::nudgeMark(int index, double dx, double dy)
{
    if (index < 0 || index >= m_shots.size() || !m_shots[index].isMarked()) {
        return;
    }
    m_shots[index].markedX = *m_shots[index].markedX + dx;
    m_shots[index].markedY = *m_shots[index].markedY + dy;
}

void CalibrationCapture::refreshCurrentDoppler(std::optional<double> reported)
{
    if (reported) {
        m_currentDoppler = *reported;
        return;
    }
    const bool tenMetre
        = m_eventType == training::EventType::airPistol10m || m_eventType == training::EventType::airRifle10m;
    m_currentDoppler = tenMetre ? 55.0 : 70.0;
}

void CalibrationCapture::clearShots()
{
    m_shots.clear();
    m_shotsReceived = 0;
}

void CalibrationCapture::startCalibration(std::optional<double> reportedDoppler)
{
    sendCalibrationCommand(QStringLiteral(R"({"INIT":1})"));
    refreshCurrentDoppler(reportedDoppler);
    clearShots();
    // Without this, applyCalibration() could still send the values of the former run.
    m_result.reset();
}

void CalibrationCapture::resetCalibrationToFactory()
{
    sendCalibrationCommand(QStringLiteral(R"({"INIT":1})"));
}

void CalibrationCapture::calculate()
{
    // Call this once allMarked() holds; the calculator expects a mark on every shot and this
    // method does not check.
    m_result = CalibrationCalculator().computeSensorCalibration(m_shots, m_currentDoppler);
}

std::optional<QString> CalibrationCapture::applyCalibration()
{
    if (!m_result) {
        return std::nullopt;
    }
    for (const Json& command : calibrationCommands(*m_result)) {
        sendCalibrationCommand(jsonText(command));
    }
    return calibrationAppliedMessage(*m_result);
}

void CalibrationCapture::sendCalibrationCommand(const QString& text)
{
    if (!m_targetConnected) {
        return;
    }
    try {
        // Text that does not parse throws, and so does anything but an object; both end in the log
        // below, as does a standard exception from the sender.
        const Json command = Json::parse(text.toStdString());
        if (!command.is_object()) {
            throw std::runtime_error("not a JSON object");
        }
        if (m_send) {
            m_send(command);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("CalibrationWizard: Failed to send command: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tarvex::target::calibration
