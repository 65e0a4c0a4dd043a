#pragma once

#include <QString>

class QWidget;

namespace tarvex::reports
{

// A 4 second snack bar for the screen, red for errors and blue otherwise; nothing once the screen
// is no longer shown.
void showStatusSnack(QWidget* screen, const QString& message, bool isError = false);
// The same with green in place of blue, for the competition exports.
void showExportSnack(QWidget* screen, const QString& message, bool isError = false);

} // namespace tarvex::reports
