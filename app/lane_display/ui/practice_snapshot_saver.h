#pragma once

#include "lane_display/display_state.h"
#include "lane_display/practice_snapshot_list.h"
#include "reports/practice_snapshot_pdf.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::lane_display
{

using PracticeSummary = reports::PracticeSnapshotFigures;

PracticeSummary practiceSummaryOf(const DisplayState& state);

// "<documents>/Tarvex/PracticeSnapshots", created when missing. Throws std::runtime_error when it
// cannot be made.
QString practiceSnapshotsFolder();

// "yyyyMMdd_HHmmss_<slug>" of the first second from at on whose files do not exist yet, so that
// a second save in the same second keeps the first.
QString freePracticeSnapshotStem(const QString& folder, const QString& slug, QDateTime at);

// Writes the PNG, then the one-page PDF. Throws std::runtime_error on a file or PDF error; a
// PNG written before the failure stays.
SavedPracticeSnapshot savePracticeSnapshotFiles(
    const PracticeSummary& summary, const QByteArray& png, QDateTime at = QDateTime::currentDateTime());

// The boundary rendered at pixel ratio 2 as PNG; none without a boundary or bytes.
std::optional<QByteArray> captureTargetPng(QWidget* boundary);

// Hands the PNG, and the PDF while it exists, to the share action.
void sharePracticeSnapshot(const SavedPracticeSnapshot& snapshot, shell::SystemActions& actions);

} // namespace tarvex::lane_display
