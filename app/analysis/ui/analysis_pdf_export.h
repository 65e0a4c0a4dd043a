#pragma once

#include "analysis/analysis_documents.h"
#include "players/player.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::analysis
{

// The document builder, asked for when a document is exported; none without a registered one.
using DocumentsSource = std::function<std::shared_ptr<AnalysisDocuments>()>;

// The last steps of both analysis exports: build the document, save it into Downloads and show the
// export-complete dialog. Without a document builder the screen says unavailableText;
// a failure shows the red notice "Export failed: <error>" for 4 s and writes nothing. A screen
// closed meanwhile gets neither dialog nor notice.
QCoro::Task<> finishPdfExport(QPointer<QWidget> screen, DocumentsSource source,
    std::function<QByteArray(AnalysisDocuments&)> build, QString fileName, QString unavailableText);

// The share route of both analysis exports: build the document and hand it to the share action
// under fileName. Without a builder the screen says unavailableText; a failure shows the
// red notice "Export failed: <error>" for 4 s.
// The share sheet is the actions' (none: the desktop's own).
QCoro::Task<> sharePdfExport(QPointer<QWidget> screen, DocumentsSource source,
    std::function<QByteArray(AnalysisDocuments&)> build, QString fileName, QString unavailableText,
    std::shared_ptr<shell::SystemActions> actions);

// The analysis report as "<Name>-Analysis-<date>.pdf".
QCoro::Task<> exportAnalysisDocument(
    QPointer<QWidget> screen, DocumentsSource source, AnalysisPdfInputs inputs);
// The comparison of the chosen sessions (newest first) as "<Name>-Comparison-<date>.pdf".
QCoro::Task<> exportComparisonDocument(QPointer<QWidget> screen, DocumentsSource source,
    players::Player player, QString eventLabel, std::optional<QString> coachName, bool useDecimal,
    QList<SessionAnalysis> chosen);
// The same two documents on the share route.
QCoro::Task<> exportAnalysisReportPdf(QPointer<QWidget> screen, DocumentsSource source, AnalysisPdfInputs inputs,
    std::shared_ptr<shell::SystemActions> actions);
QCoro::Task<> exportComparisonPdf(QPointer<QWidget> screen, DocumentsSource source, players::Player player,
    QString eventLabel, bool useDecimal, QList<SessionAnalysis> chosen, std::shared_ptr<shell::SystemActions> actions);

} // namespace tarvex::analysis
