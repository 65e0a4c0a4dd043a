#pragma once

#include "training/discipline_enums.h"

#include <QWidget>

#include <QCoroTask>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// "Skip Sighting?" for one position: "Cancel" or "Skip & Start Match".
class SkipSightingDialog : public QWidget
{
    Q_OBJECT

public:
    SkipSightingDialog(training::RiflePosition position, shell::ModalOverlay* overlay, QWidget* parent = nullptr);
};

// True only for "Skip & Start Match"; a tap outside does not close it, any other close is false.
QCoro::Task<bool> askSkipSighting(QWidget* context, training::RiflePosition position);

} // namespace tarvex::solo
