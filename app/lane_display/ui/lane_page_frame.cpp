/*
 * Builds the shared frame of a lane display page: a filled column, a title bar with its flat
 * buttons, and the emptying of a layout that is to be built anew. A page makes its column first
 * and adds the title bar to it. The back arrow and the sign button both come from the same glyph
 * button, so they share its look.
 */
#include "lane_display/ui/lane_page_frame.h"

#include "shell/ui/elided_lines_label.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvex::lane_display
{

QVBoxLayout* lanePageColumn(QWidget* page, const QColor& background)
{
    page->setAutoFillBackground(true);
    QPalette shade = page->palette();
    // Auto-fill paints with the palette's Window role, so that is the role to recolour.
    shade.setColor(QPalette::Window, background);
    page->setPalette(shade);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void dropLayoutContent(QLayout* layout)
{
    // takeAt hands over the item, so it is deleted below. Deleting a widget's item leaves the
    // widget itself alive, which is why the widget gets its own deleteLater. A spacer has neither
    // widget nor layout and just loses its item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            dropLayoutContent(inner);
        }
        delete item;
    }
}

QPushButton* lanePageBarButton(
    const QString& glyph, const QString& tooltip, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(glyph, parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none;"
                                         " font-size: 22px; padding: 4px 10px; }"));
    return button;
}

QPushButton* lanePageSignButton(
    shell::KitIcon sign, const QString& tooltip, const QString& objectName, QWidget* parent)
{
    QPushButton* button = lanePageBarButton(QString(), tooltip, objectName, parent);
    button->setIcon(shell::kitIcon(sign, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setAccessibleName(tooltip);
    return button;
}

QHBoxLayout* lanePageTitleBar(QWidget* page, const QString& title, const QString& titleName,
    const QString& backName, std::function<void()> onBack, QWidget* trailing)
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 12, 8);
    auto* back = lanePageBarButton(QStringLiteral("←"), QStringLiteral("Back"), backName, page);
    // The page is the connection's context, so the handler goes with the page; an empty handler
    // makes the arrow do nothing.
    QObject::connect(back, &QPushButton::clicked, page, [onBack = std::move(onBack)] {
        if (onBack) {
            onBack();
        }
    });
    bar->addWidget(back);
    // A page named after a shooter can have a title longer than a narrow tablet's bar: it ends in
    // an ellipsis (the whole title as its tooltip) instead of being cut mid-letter.
    auto* heading = new shell::ElidedLinesLabel(title, 1, page);
    heading->setObjectName(titleName);
    solo::styleLabel(heading, 20, 700, Qt::white);
    bar->addWidget(heading, 1);
    if (trailing != nullptr) {
        bar->addWidget(trailing);
    }
    return bar;
}

} // namespace tarvex::lane_display
