#include "target/console/ui/console_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::target::console
{

QHBoxLayout* panelTitleRow(const QString& title, QWidget* parent, const QString& closeName, QPushButton** close)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title, parent);
    QFont big = label->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    label->setFont(big);
    row->addWidget(label, 1);
    if (!closeName.isEmpty()) {
        auto* button = new QPushButton(QStringLiteral("\u2715"), parent);
        button->setObjectName(closeName);
        row->addWidget(button);
        if (close != nullptr) {
            *close = button;
        }
    }
    return row;
}

QLabel* sectionHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace tarvex::target::console
