#pragma once

#include "target/stage_type_25m.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// The end of a 25 m stage: its score, the next stage, and the way on (a sighting or the next
// series). It cannot be closed by a tap outside.
class StageCompleteDialog : public QWidget
{
    Q_OBJECT

public:
    StageCompleteDialog(shell::ModalOverlay* overlay, target::StageType25m ended, target::StageType25m next,
        double stageScore, QWidget* parent = nullptr);
};

// What the shooter chose: true for SIGHTING, false for the next series; none when the dialog went
// away without a choice.
QCoro::Task<std::optional<bool>> askStageComplete(
    QWidget* context, target::StageType25m ended, target::StageType25m next, double stageScore);

} // namespace tarvex::solo
