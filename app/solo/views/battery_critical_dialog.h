#pragma once

#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// "Battery Critical": the level is below 5 %; OK or a tap outside closes it.
class BatteryCriticalDialog : public QWidget
{
    Q_OBJECT

public:
    explicit BatteryCriticalDialog(shell::ModalOverlay* overlay, QWidget* parent = nullptr);
};

shell::ModalOverlay* openBatteryCriticalDialog(QWidget* context);

} // namespace tarvex::solo
