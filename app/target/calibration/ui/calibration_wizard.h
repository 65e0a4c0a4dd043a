#pragma once

#include "target/calibration/calibration_capture.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::target
{
class ConnectionHandler;
struct LinkStatus;
}

namespace tarvex::target::calibration
{

class CalibrationFaceView;

// "Target Calibration": preparation, five or nine shots taken from the link's calibration sink,
// marking the real holes on the face, and the computed corrections sent on request. The sink and
// the link subscription end with the screen, whichever way it is left.
class CalibrationWizard : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        training::EventType eventType = training::EventType::airPistol10m;
        QPointer<ConnectionHandler> connection;
        bool targetConnected = false;
    };

    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;
    static constexpr double kZoomStep = 0.25;
    static constexpr double kNudgeMm = 0.1;
    static constexpr int kNudgeRepeatMs = 100;

    explicit CalibrationWizard(Inputs inputs, QWidget* parent = nullptr);
    ~CalibrationWizard() override;

    int step() const { return m_step; }
    int markingIndex() const { return m_markingIndex; }
    double zoom() const { return m_zoom; }
    const CalibrationCapture& capture() const { return m_capture; }
    // The calibration sink: a reported shot, taken only while shooting.
    void onShot(const training::Shot& shot);

Q_SIGNALS:
    void closed();

private:
    void rebuild();
    void buildPreparation(QVBoxLayout* column);
    void buildShooting(QVBoxLayout* column);
    void buildMarking(QVBoxLayout* column);
    void buildResults(QVBoxLayout* column);
    void refreshFace();
    void goToStep(int step);
    void changeZoom(double delta);
    void markAt(QPointF millimetres);
    void nudge(double dx, double dy);
    QCoro::Task<> confirmReset();
    QCoro::Task<> confirmMarkings();
    void onLinkStatus(const LinkStatus& status);
    QCoro::Task<> showDisconnectDialog();
    void apply();
    void closeWizard();
    void release();
    std::optional<double> reportedDoppler() const;
    void showSnack(const QString& text, const QColor& colour, int durationMs);

    Inputs m_inputs;
    CalibrationCapture m_capture;
    int m_step = 0;
    int m_markingIndex = 0;
    double m_zoom = 1.0;
    bool m_disconnectDialogShown = false;
    bool m_released = false;
    QLabel* m_stepLabel = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_content = nullptr;
    CalibrationFaceView* m_face = nullptr;
    QPointer<shell::ModalOverlay> m_disconnectDialog;
};

} // namespace tarvex::target::calibration
