#pragma once

#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// "Exit Training": Cancel closes it with false, Exit with true. A tap outside does not close it.
class ExitTrainingDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ExitTrainingDialog(shell::ModalOverlay* overlay, QWidget* parent = nullptr);
};

// Opens the dialog over the window of context; its overlay reports the answer through finished().
shell::ModalOverlay* openExitTrainingDialog(QWidget* context);

} // namespace tarvex::solo
