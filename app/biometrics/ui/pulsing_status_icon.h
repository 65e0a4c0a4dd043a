#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace tarvex::biometrics
{

// One of the kit's signs whose size breathes slowly (0.8 to 1.0 and back, 1.5 s each way),
// to say that something is awaited. Its layout size stays that of the whole sign.
class PulsingStatusIcon : public QWidget
{
    Q_OBJECT

public:
    PulsingStatusIcon(shell::KitIcon sign, double size, QColor colour, QWidget* parent = nullptr);

    void setSign(shell::KitIcon sign);
    shell::KitIcon sign() const { return m_sign; }
    // The drawn size over the full size, 0.8 to 1.0.
    double scale() const;
    // The same at a time into the pulse: 0.8 at 0 ms, 1.0 at 1500 ms, 0.8 again at 3000 ms.
    static double scaleAt(int elapsedMs);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shell::KitIcon m_sign;
    double m_size;
    QColor m_colour;
    QVariantAnimation m_pulse;
};

} // namespace tarvex::biometrics
