#pragma once

#include "analysis/analysis_documents.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

namespace tarvex::analysis
{

// The last steps of both analysis exports: build the document, save it into Downloads and show the
// export-complete dialog. Without a registered document builder the screen says unavailableText;
// a failure shows the red notice "Export failed: <error>" for 4 s and writes nothing. A screen
// closed meanwhile gets neither dialog nor notice.
QCoro::Task<> finishPdfExport(QPointer<QWidget> screen, std::function<QByteArray(AnalysisDocuments&)> build,
    QString fileName, QString unavailableText);

} // namespace tarvex::analysis
