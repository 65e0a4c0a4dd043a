#pragma once

#include "analysis/analysis_documents.h"
#include "players/player.h"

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

// The analysis report as "<Name>-Analysis-<date>.pdf".
QCoro::Task<> exportAnalysisDocument(QPointer<QWidget> screen, AnalysisPdfInputs inputs);
// The comparison of the chosen sessions (newest first) as "<Name>-Comparison-<date>.pdf".
QCoro::Task<> exportComparisonDocument(QPointer<QWidget> screen, players::Player player, QString eventLabel,
    std::optional<QString> coachName, bool useDecimal, QList<SessionAnalysis> chosen);

} // namespace tarvex::analysis
