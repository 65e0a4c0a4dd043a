#pragma once

#include <QColor>

// The biometric colour roles of every TV view.
namespace tarvex::target::tv_bio
{

inline const QColor kFocusCyan { 0x18, 0xFF, 0xFF };
inline const QColor kHeartRed { 0xFF, 0x52, 0x52 };
inline const QColor kBlinkAmber { 0xFF, 0xC1, 0x07 };
inline const QColor kTriggerGreen { 0x69, 0xF0, 0xAE };

} // namespace tarvex::target::tv_bio
