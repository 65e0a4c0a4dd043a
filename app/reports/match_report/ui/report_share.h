#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::match_report
{

class MatchReportScreen;

// Where the share sheet is anchored: the laid-out context in screen coordinates, else a 1 by 1
// rectangle at its screen's centre, else (0, 0) to (1, 1).
QRectF shareOriginRect(const QWidget* context = nullptr);

// Hands the files and the text to the actions' share sheet, anchored at origin or else at the
// context's shareOriginRect. Raises what the share sheet raises, and when there are no actions. Where
// the share sheet left copies for the user (the desktop's Downloads), the "Export complete" dialog over
// the context names them.
QString shareFiles(const std::shared_ptr<shell::SystemActions>& actions, const QStringList& files, const QString& text, const QString& subject = {},
    std::optional<QRectF> origin = std::nullopt, const QWidget* context = nullptr);

// A widget rendered off-screen at the pixel ratio and encoded as PNG; none when it has no size or
// nothing was encoded.
std::optional<QByteArray> renderWidgetPng(QWidget* widget, double pixelRatio);

// Renders a widget off-screen at pixel ratio 3 and writes it as PNG; none when it has no size or the
// file cannot be written.
std::optional<QString> captureWidgetPng(QWidget* widget, const QString& path, double pixelRatio = 3.0);

// The pictures of the report's pages: the one on screen as review_session_page.png, or every page in
// turn as one A4 page each of a PDF in the temporary folder.
class ReportPageCapture
{
public:
    explicit ReportPageCapture(std::chrono::milliseconds flip = std::chrono::milliseconds(300),
        std::chrono::milliseconds settle = std::chrono::milliseconds(500));

    static std::optional<QString> captureReportPng(QWidget* pageArea);
    // Flips to each page, waits for the flip and the pause, captures it; leaves the last page shown.
    QCoro::Task<std::optional<QString>> buildReportPagesPdf(
        QPointer<MatchReportScreen> screen, QString fileName) const;

private:
    std::chrono::milliseconds m_flip;
    std::chrono::milliseconds m_settle;
};

// "Ann's AR 10mW 60 Shot Match session on 05/03/2025"; a guest's second-generation report shares
// "Check out my shooting session results!".
QString reportShareText(const MatchReportScreen& screen);
// "<player>-<category>-<label>-<dmyyyy>.pdf".
QString reportPdfFileName(const MatchReportScreen& screen);

// The "Share to" dialog: "general", "whatsapp", "facebook", "instagram" or "image"; none when dismissed.
QCoro::Task<std::optional<QString>> shareTargetDialog(QWidget* context);

// The report's "Share Report" action. Never raises.
QCoro::Task<> shareMatchReport(
    QPointer<MatchReportScreen> screen, ReportPageCapture capture = ReportPageCapture());

} // namespace tarvex::match_report
