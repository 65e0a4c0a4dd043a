#include "modes/academy/ui/academy_label.h"

#include <QLabel>

namespace tarvex::academy
{

QLabel* academyLabel(const QString& text, const QString& style, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

} // namespace tarvex::academy
