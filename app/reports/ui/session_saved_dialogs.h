#pragma once

#include <QString>

class QWidget;

namespace tarvex::reports
{

// "PDF Generated Successfully" after the single page went to a file instead of the print dialog.
void showSinglePageSavedDialog(QWidget* context, const QString& path);
// "PDF Generated Successfully" after the pie-chart analysis went to a file instead of the print dialog.
void showShotAnalysisSavedDialog(QWidget* context, const QString& path);

} // namespace tarvex::reports
