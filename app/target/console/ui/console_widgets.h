#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::target::console
{

// The maintenance panels' title row: a large bold title and, when closeName is given, a close
// button (returned through close) at its end.
QHBoxLayout* panelTitleRow(const QString& title, QWidget* parent, const QString& closeName = {},
    QPushButton** close = nullptr);
// A button that sends what its row holds, showing the kit's painted send arrow.
QPushButton* consoleSendButton(QWidget* parent);
// A bold section heading.
QLabel* sectionHeading(const QString& text, QWidget* parent);
// A question with a declining and one confirming button; true when confirmed. The buttons are
// named objectName + "Cancel" and objectName + "Confirm".
QCoro::Task<bool> askConfirmation(QWidget* context, QString objectName,
    std::function<void(QVBoxLayout*, QWidget*)> body, QString confirm, bool danger,
    QString decline = QStringLiteral("Cancel"));

} // namespace tarvex::target::console
