#pragma once

#include "target/ui/bio_curve_painters.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvex::tv
{

// One biometric curve of a shot under its label: the label in the curve's colour, the curve across
// the full width on a 0 to 100 scale, with the marker level when one is given.
class TvBioCurveStrip : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QString label;
        QColor colour;
        QList<double> values;
        std::optional<double> marker;
        // The label's size; the curve takes curveHeight below it.
        double base = 12.0;
        int curveHeight = 40;
    };

    explicit TvBioCurveStrip(Inputs inputs, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // How often the curve was asked to draw again.
    int curveRepaints() const { return m_curveRepaints; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    target::BioCurvePainter painter() const;

    Inputs m_inputs;
    std::optional<target::BioCurvePainter> m_drawn;
    int m_curveRepaints = 0;
};

} // namespace tarvex::tv
