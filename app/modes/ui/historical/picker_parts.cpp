/*
 * Supplies the sizes, labels, search field and painted button signs that the picker sheets share.
 * PickerSizes::of chooses the pixel sizes first, and callers hand those numbers on to the label
 * and search builders. The builders return widgets owned by the parent passed in, while the sign
 * functions only restyle a button or field that already exists.
 */
#include "modes/ui/historical/picker_parts.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/icon_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace tarvex::historical
{

// A null view gets the header's fixed defaults even on the desktop, so the metrics below are read
// only from a real widget.
PickerSizes PickerSizes::of(PickerGeneration generation, const QWidget* view)
{
    if (generation == PickerGeneration::laneDisplay || view == nullptr) {
        return {};
    }
    const double body = shell::ResponsiveMetrics::of(view).bodyFontSize();
    // Rounds to whole pixels with a floor of 10: a body size of 12 gives title 16 (16.2), row 12,
    // rowSmall 11 (10.8) and search 13 (12.6).
    const auto scaled = [body](double share) { return std::max(10, int(std::lround(body * share))); };
    return PickerSizes { scaled(1.35), scaled(1.0), scaled(0.9), scaled(1.05) };
}

QLabel* pickerLabel(const QString& text, int pixelSize, const QString& colour, QWidget* parent, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;%3")
                             .arg(colour)
                             .arg(pixelSize)
                             .arg(bold ? QStringLiteral(" font-weight: bold;") : QString()));
    return label;
}

QLineEdit* pickerSearchField(const QString& hint, int pixelSize, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: #1E1E1E; color: white; border: 1px solid #333; "
                       "border-radius: 8px; padding: 8px; font-size: %1px; }")
            .arg(pixelSize));
    addSearchSign(field);
    return field;
}

void addSearchSign(QLineEdit* field)
{
    field->addAction(shell::kitIcon(shell::KitIcon::search, QColor(0x9E, 0x9E, 0x9E), 18),
        QLineEdit::LeadingPosition);
}

void setCloseSign(QToolButton* button)
{
    button->setIcon(shell::kitIcon(shell::KitIcon::close, QColor(0x9E, 0x9E, 0x9E), 18));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(QStringLiteral("Clear"));
    button->setAccessibleName(QStringLiteral("Clear"));
}

void setFavoriteSign(QToolButton* button, bool favorite)
{
    button->setIcon(favorite ? shell::kitIcon(shell::KitIcon::star, QColor(0xFF, 0xD5, 0x4F), 18)
                             : shell::kitIcon(shell::KitIcon::starOutline, QColor(0x9E, 0x9E, 0x9E), 18));
    button->setIconSize(QSize(18, 18));
    // Records which sign is drawn, because a finished QIcon can't be asked that.
    button->setProperty(
        "kitSign", static_cast<int>(favorite ? shell::KitIcon::star : shell::KitIcon::starOutline));
    const QString name
        = favorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites");
    button->setToolTip(name);
    button->setAccessibleName(name);
}

} // namespace tarvex::historical
