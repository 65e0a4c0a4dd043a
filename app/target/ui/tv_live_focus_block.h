#pragma once

#include "target/lane_bio_status.h"

#include <QWidget>

class QLabel;

namespace tarvex::target
{
class TvBioMark;
}

namespace tarvex::shell
{
class AnimatedValue;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::target
{

// The live face of the TV biometric block: the focus figure with "FOCUS",
// the eye (closed and enlarged while a blink shows) and the heart, sized by
// its pulse and followed by the heart rate when there is one.
class TvLiveFocusBlock : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        LaneBioStatus live;
        double shownFocus = 0.0;
        bool blinking = false;
        // 0.85 to 1.0.
        double heartPulse = 1.0;
        double unit = 16.0;
    };

    static constexpr qint64 kEyeScaleMs = 120;

    TvLiveFocusBlock(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);

    QString focusText() const;
    double eyeScale() const;
    // The heart's colour: red with a heart rate, dim white without.
    QColor heartColour() const;

private:
    void applyInputs();

    Inputs m_inputs;
    QLabel* m_focusValue;
    QLabel* m_focusLabel;
    TvBioMark* m_eye;
    TvBioMark* m_heart;
    QLabel* m_bpm;
    shell::AnimatedValue* m_eyeScale;
};

} // namespace tarvex::target
