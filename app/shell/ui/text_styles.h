#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace tarvex::shell
{

// A text style that sets family, weight, colour and size and leaves
// everything else to the surrounding text.
struct TextStyle {
    QString family;
    int weight = 400;
    QColor color;
    double fontSize = 14.0;

    // The ambient font with this style's family, weight and pixel size.
    QFont font(const QFont& ambient = QFont()) const;
    // The same as style sheet declarations (no selector).
    QString styleSheet() const;
    // Applies font and text colour to a widget (labels, buttons). Style sheet
    // rules of the application would override a plain font and palette, so
    // this sets the widget's own style sheet as well.
    void applyTo(QWidget* widget) const;
};

TextStyle arialStyle(std::optional<int> weight = std::nullopt, std::optional<QColor> color = std::nullopt,
    std::optional<double> fontSize = std::nullopt);
TextStyle arialMediumStyle(const QColor& color, std::optional<int> weight = std::nullopt,
    std::optional<double> fontSize = std::nullopt);
TextStyle impactStyle(const QColor& color, std::optional<int> weight = std::nullopt,
    std::optional<double> fontSize = std::nullopt);
TextStyle timesBoldStyle(double fontSize, std::optional<QColor> color = std::nullopt);

} // namespace tarvex::shell
