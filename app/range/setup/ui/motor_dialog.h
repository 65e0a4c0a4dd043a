#pragma once

#include "range/controller/target_motor_settings.h"
#include "range/setup/ui/apply_scope.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tarvex::range
{

class ApplyScopeChooser;
class ControllerService;
class LaneManager;

enum class MotorPreset { airRifle, airPistol, custom };

// The range controller's paper-advance and motor settings for one lane's target, selected lanes
// or every connected target, and the paper feed test with the same reach. Its values start from
// the lane's motor settings each time it opens; only the lanes' settings in memory outlive it.
class MotorDialog : public QWidget
{
    Q_OBJECT

public:
    MotorDialog(ControllerService& controller, LaneManager& lanes, int lane, QWidget* parent = nullptr);

    MotorPreset preset() const { return m_preset; }
    int paperTime() const { return m_paperTime; }
    int motorPwm() const { return m_motorPwm; }
    bool motorRamp() const { return m_motorRamp; }
    int paperEco() const { return m_paperEco; }
    ApplyScope scope() const;
    const QSet<int>& selection() const;
    bool applying() const { return m_applying; }

    void choosePreset(MotorPreset preset);
    void apply();
    void sendPaperTest();

Q_SIGNALS:
    // The dialog is done: the opener closes it.
    void closeRequested();

private:
    void buildScreen();
    void refresh();
    void report(const QString& text, const QColor& colour, int durationMs);

    QPointer<ControllerService> m_controller;
    LaneManager& m_lanes;
    int m_lane;
    MotorPreset m_preset = MotorPreset::custom;
    int m_paperTime = 200;
    int m_motorPwm = 3;
    bool m_motorRamp = true;
    int m_paperEco = 0;
    bool m_applying = false;

    QMap<MotorPreset, QRadioButton*> m_presets;
    QSlider* m_paperSlider = nullptr;
    QLabel* m_paperLabel = nullptr;
    QSlider* m_powerSlider = nullptr;
    QLabel* m_powerLabel = nullptr;
    QCheckBox* m_ramp = nullptr;
    QCheckBox* m_eco = nullptr;
    QSlider* m_ecoSlider = nullptr;
    QLabel* m_ecoLabel = nullptr;
    ApplyScopeChooser* m_scopeChooser = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace tarvex::range
