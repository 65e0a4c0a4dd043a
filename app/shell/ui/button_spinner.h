#pragma once

#include "shell/ui/progress_spinner.h"

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QAbstractButton;

namespace tarvex::shell
{

// A button whose icon is, while it runs, the progress ring turning once a second: a control that
// says it is busy in its own face ("SCANNING..." with its ring) rather than beside it.
class ButtonSpinner : public QObject
{
    Q_OBJECT

public:
    ButtonSpinner(QAbstractButton* button, ProgressSpinner::Look look);
    ~ButtonSpinner() override;

    // Starts the turn, or goes on with it in colour; the icon shows the ring at once.
    void start(const QColor& colour);
    // Stops the turn and takes the ring off the icon.
    void stop();
    bool isRunning() const;
    QColor colour() const { return m_look.colour; }

private:
    void draw(double turn);

    QPointer<QAbstractButton> m_button;
    ProgressSpinner::Look m_look;
    QVariantAnimation m_turn;
};

} // namespace tarvex::shell
