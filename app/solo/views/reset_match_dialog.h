#pragma once

#include <QWidget>

#include <QCoroTask>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// The "Reset Match" confirmation: Cancel or Reset.
class ResetMatchDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ResetMatchDialog(shell::ModalOverlay* overlay, QWidget* parent = nullptr);
};

// True when the user chose "Reset".
QCoro::Task<bool> askResetMatch(QWidget* context);

} // namespace tarvex::solo
