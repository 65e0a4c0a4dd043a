/*
 * Supplies the shared parts of list screens: a scrolling column, its emptying, a centred note, a
 * card button and a yes-or-no dialog. A screen keeps the layout returned by
 * addSimulationListBody(), fills it with cards or a note, and passes it to
 * clearSimulationListBody() before filling it again. Widgets belong to their Qt parents, so the
 * returned pointers are not for the caller to delete.
 */
#include "modes/range_simulation/ui/simulation_list_parts.h"

#include "shell/ui/app_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

QVBoxLayout* addSimulationListBody(QWidget* page, QBoxLayout* outer, int spacing)
{
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* body = new QVBoxLayout(column);
    body->setSpacing(spacing);
    scroll->setWidget(column);
    // The stretch factor of 1 gives the list the height that the page's other items leave over.
    outer->addWidget(scroll, 1);
    return body;
}

void clearSimulationListBody(QVBoxLayout* body)
{
    // takeAt() returns null once the layout is empty, which ends the loop, and it leaves each item
    // to the caller to delete.
    while (QLayoutItem* item = body->takeAt(0)) {
        // Deleting a layout does not delete the widgets it arranges, so a row's widgets are
        // deleted first. This goes one level down: a row must hold its widgets directly.
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        // Null for a nested layout or a stretch, where the delete does nothing.
        delete item->widget();
        delete item;
    }
}

QLabel* addSimulationListNote(
    QVBoxLayout* body, QWidget* parent, const QString& name, const QString& text, const QString& colour)
{
    auto* note = new QLabel(text, parent);
    note->setObjectName(name);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    body->addWidget(note, 0, Qt::AlignCenter);
    // Takes up the space below the note; anything added to the column later lands under this
    // stretch.
    body->addStretch(1);
    return note;
}

QPushButton* simulationListCard(QWidget* parent, const QString& name, int minimumHeight, const QString& style)
{
    auto* card = new QPushButton(parent);
    card->setObjectName(name);
    card->setMinimumHeight(minimumHeight);
    card->setStyleSheet(style);
    return card;
}

// The strings are taken by value because the coroutine outlives the call, and references to a
// caller's temporaries would dangle while the dialog is open.
QCoro::Task<bool> confirmSimulationStep(QWidget* context, QString prefix, QString title, QString text, QString confirm)
{
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(context, [prefix, title, text, confirm](shell::ModalOverlay* overlay) -> QWidget* {
              auto* content = new QWidget(overlay);
              content->setObjectName(prefix + QStringLiteral("Dialog"));
              auto* layout = new QVBoxLayout(content);
              auto* heading = new QLabel(title, content);
              heading->setObjectName(prefix + QStringLiteral("Title"));
              heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
              auto* body = new QLabel(text, content);
              body->setObjectName(prefix + QStringLiteral("Text"));
              body->setWordWrap(true);
              layout->addWidget(heading);
              layout->addWidget(body);
              auto* buttons = new QHBoxLayout;
              buttons->addStretch(1);
              auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
              cancel->setObjectName(prefix + QStringLiteral("Cancel"));
              cancel->setFlat(true);
              auto* accept = new QPushButton(confirm, content);
              accept->setObjectName(prefix + QStringLiteral("Confirm"));
              accept->setFlat(true);
              // The value given to close() is what the awaited dialog returns.
              QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
              QObject::connect(accept, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
              buttons->addWidget(cancel);
              buttons->addWidget(accept);
              layout->addLayout(buttons);
              return content;
          });
    // A dialog that ends without a value counts as a refusal, just like "Cancel".
    co_return answer && answer->toBool();
}

} // namespace tarvex::simulation
