#pragma once

#include <QWidget>

#include <QCoroTask>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// "Complete your profile?": what the optional details bring, and "Continue". A tap outside closes
// it as well; the completion screen follows either way.
class ProfileCompletionIntroDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileCompletionIntroDialog(shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // Shows it over the window of context and waits until it closes.
    static QCoro::Task<> show(QWidget* context);
};

} // namespace tarvex::players
