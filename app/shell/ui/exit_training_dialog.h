#pragma once

#include <QWidget>

namespace tarvex::shell
{

class ModalOverlay;

// "Exit Training": Cancel closes it with false, Exit with true. A tap outside does not close it.
class ExitTrainingDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ExitTrainingDialog(ModalOverlay* overlay, QWidget* parent = nullptr);
};

// Opens the dialog over the window of context; its overlay reports the answer through finished().
ModalOverlay* openExitTrainingDialog(QWidget* context);

} // namespace tarvex::shell
