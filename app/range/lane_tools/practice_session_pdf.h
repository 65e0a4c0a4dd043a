#pragma once

#include "range/controller/lane_state.h"
#include "pdf/pdf_elements.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::range
{

enum class PracticeDocumentKind { scoresheet, leaderboard };

// The documents of a range practice session: a one-page scoresheet per lane and the ranked squad
// leaderboard. The lanes come in rank order; the moment is the export's date and time.
namespace PracticeSessionPdf
{

pdf::PdfElementPtr buildPracticeHeader(const QDateTime& moment, const QString& title, PracticeDocumentKind kind);
// The clock gives the footer's time (the current time when empty).
pdf::PdfElementPtr buildPracticeFooter(int page, int pageCount, const std::function<QDateTime()>& clock = {});
pdf::PdfElementPtr buildSignatureBox(const QString& label);
pdf::PdfElementPtr buildShooterScoresheetPage(
    const range::LaneState& lane, const QDateTime& moment, const QString& title);
pdf::PdfElementPtr buildSquadLeaderboardTable(const QList<range::LaneState>& lanes);

QByteArray practiceScoresheetsPdf(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title);
QByteArray squadLeaderboardPdf(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, const std::function<QDateTime()>& clock = {});

// Build the document and hand it to the share sheet as "<stem>_Scoresheets.pdf" or
// "<stem>_SquadLeaderboard.pdf". Throw std::runtime_error when it cannot be made or shared.
void exportPracticeScoresheets(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& share);
void exportSquadLeaderboard(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& share);

} // namespace PracticeSessionPdf

using PracticeSessionPdf::exportPracticeScoresheets;
using PracticeSessionPdf::exportSquadLeaderboard;

} // namespace tarvex::range
