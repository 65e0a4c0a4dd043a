#pragma once

#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// "Saving session..." with a small progress ring, shown while the screen is left. Not dismissible:
// the screen closes it.
class SavingSessionDialog : public QWidget
{
    Q_OBJECT

public:
    explicit SavingSessionDialog(QWidget* parent = nullptr);

protected:
    // Escape must not close it.
    void keyPressEvent(QKeyEvent* event) override;
};

shell::ModalOverlay* openSavingSessionDialog(QWidget* context);

} // namespace tarvex::solo
