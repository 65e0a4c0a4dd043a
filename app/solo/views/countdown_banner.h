#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tarvex::solo
{

// A full-width banner with an icon, a bold line, a second line and one button:
// the record countdown of the voice switch and the completion countdown.
class CountdownBanner : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        shell::KitIcon sign = shell::KitIcon::timer;
        QString title;
        QString subtitle;
        QString buttonText;
        QColor accent;
        // Border opacity, 0 to 1.
        double borderOpacity = 0.7;
    };

    CountdownBanner(const QString& objectName, Inputs inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    QString title() const;
    QString subtitle() const;
    QPushButton* button() const { return m_button; }

Q_SIGNALS:
    void buttonPressed();

private:
    QLabel* m_sign;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_button;
};

} // namespace tarvex::solo
