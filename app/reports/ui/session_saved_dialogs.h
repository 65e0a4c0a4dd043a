#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvex::reports
{

// A file written on the user's behalf: the title, the lines, "File: <path>" and "OK". The names are
// the content's object name and those of its file line and its button.
struct SavedFileDialogNames {
    QString dialog;
    QString file;
    QString ok;
};
void showSavedFileDialog(QWidget* context, const SavedFileDialogNames& names, const QString& title,
    const QStringList& lines, const QString& path);

// "PDF Generated Successfully" after the single page went to a file instead of the print dialog.
void showSinglePageSavedDialog(QWidget* context, const QString& path);
// "PDF Generated Successfully" after the pie-chart analysis went to a file instead of the print dialog.
void showShotAnalysisSavedDialog(QWidget* context, const QString& path);

} // namespace tarvex::reports
