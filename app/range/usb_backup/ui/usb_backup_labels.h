#pragma once

#include "shell/ui/own_font.h"

#include <QColor>
#include <QLabel>
#include <QString>

namespace tarvex::range::usb_backup
{

// A label of the drive backup's dialogs and screen.
inline QLabel* usbBackupLabel(const QString& objectName, const QString& text, QWidget* parent,
    int pointSize = 0, bool bold = false, const QColor& colour = QColor())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0) {
        // The application's style sheet gives every label the body size; a size of its own is
        // written as its rule, after its colour.
        font.setPointSize(pointSize);
    }
    shell::setOwnFont(label, font);
    return label;
}

} // namespace tarvex::range::usb_backup
