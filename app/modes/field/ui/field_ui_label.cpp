/*
 * Builds a label whose closing style rules win over any background or border in the caller's
 * style.
 */
#include "modes/field/ui/field_ui_label.h"

namespace tarvex::field
{

QLabel* fieldUiLabel(const QString& text, const QString& style, const QString& key)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(style + QStringLiteral(" background: transparent; border: none;"));
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    return label;
}

} // namespace tarvex::field
