#pragma once

#include "range/controller/lane_state.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace tarvex::range
{

class LaneManager;
class LaneTransfer;
class ShotCorrections;

enum class CorrectionChoice { overrideShot, voidShot };

struct CorrectionPick {
    // 1-based position in the copied match shots.
    int shotNumber = 0;
    CorrectionChoice choice = CorrectionChoice::voidShot;
};

// "Select Shot to Correct": the copied shots newest first.
QCoro::Task<std::optional<CorrectionPick>> askCorrectionPick(
    QWidget* context, ShotList matchShots, bool useDecimal);

// "Correct": the picker, then the void or override dialog, then the correction and its snack bar.
QCoro::Task<> runShotCorrection(
    QWidget* panel, ShotCorrections& corrections, int lane, ShotList matchShots, bool useDecimal);

// "Transfer to Another Lane": the candidates, the "Transfer Shooter" dialog, the transfer and its snack bar.
QCoro::Task<> runLaneTransfer(QWidget* panel, LaneTransfer& transfer, LaneManager& lanes, int lane);

} // namespace tarvex::range
