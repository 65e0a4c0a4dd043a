#pragma once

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
    QFont font = label->font();
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    return label;
}

} // namespace tarvex::range::usb_backup
