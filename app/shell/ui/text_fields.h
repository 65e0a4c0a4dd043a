#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tarvex::shell
{

// The fields a user can type into within a widget, each once: shown (as far as within is), enabled
// and not read-only. A spin box's or a combo box's own line is that box's.
inline QList<QWidget*> editableTextFields(const QWidget& within)
{
    QList<QWidget*> fields;
    for (QWidget* widget : within.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&within) || !widget->isEnabled()) {
            continue;
        }
        bool field = false;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            field = !line->isReadOnly() && qobject_cast<QAbstractSpinBox*>(line->parentWidget()) == nullptr
                && qobject_cast<QComboBox*>(line->parentWidget()) == nullptr;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            field = !spin->isReadOnly();
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            field = !text->isReadOnly();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            field = !plain->isReadOnly();
        }
        if (field) {
            fields.append(widget);
        }
    }
    return fields;
}

} // namespace tarvex::shell
