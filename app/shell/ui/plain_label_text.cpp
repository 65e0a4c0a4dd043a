/*
 * Rewrites the text format of labels from an event filter on the application, which sees each
 * widget's events before the widget does. The filter belongs to the application as a child, and
 * its object name is how a second install finds it and stops.
 */
#include "shell/ui/plain_label_text.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace tarvex::shell
{

namespace
{
const char* const kFilterName = "tarvexPlainLabelText";
}

PlainLabelText::PlainLabelText(QObject* parent)
    : QObject(parent)
{
    setObjectName(QLatin1String(kFilterName));
}

void PlainLabelText::installOn(QApplication& app)
{
    if (app.findChild<PlainLabelText*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    app.installEventFilter(new PlainLabelText(&app));
}

bool PlainLabelText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label != nullptr && label->textFormat() == Qt::AutoText
            && !label->window()->inherits("QMessageBox")) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    // False passes the polish event on, so the label still gets its own styling.
    return false;
}

} // namespace tarvex::shell
