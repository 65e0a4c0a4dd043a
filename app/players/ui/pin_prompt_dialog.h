#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// "Enter PIN for <name>": one hidden field of at most four digits, "Cancel" and "Verify". Closes its
// overlay with the typed text, never with an empty one. Nothing typed is logged.
class PinPromptDialog : public QWidget
{
    Q_OBJECT

public:
    PinPromptDialog(const QString& playerName, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // Opens the prompt (not closed by a tap outside) over the window of context.
    static shell::ModalOverlay* open(QWidget* context, const QString& playerName);

    QLineEdit* field() const { return m_field; }

private:
    void submit(bool fromVerify);

    shell::ModalOverlay* m_overlay;
    QLineEdit* m_field;
};

} // namespace tarvex::players
