#pragma once

#include "pdf/pdf_elements.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarvex::reports
{

// The figures of a practice snapshot; match shots only.
struct PracticeSnapshotFigures {
    QString shooterName;
    QString eventName;
    int shots = 0;
    double total = 0.0;
    double bestSeries = 0.0;
    int innerTens = 0;
};

// What one practice snapshot page shows.
struct PracticeSnapshotValues : PracticeSnapshotFigures {
    // PNG bytes of the captured target.
    QByteArray image;
    QDateTime builtAt = QDateTime::currentDateTime();
};

// The page's content for a content box of the given height: title, shooter, event, time,
// picture, the four figures and the foot line at the bottom.
pdf::PdfElementPtr buildPracticeSnapshot(const PracticeSnapshotValues& values, double contentHeight);
// The one-page A4 document with 36 pt margins. Throws std::runtime_error when the writer fails.
QByteArray practiceSnapshotPdf(const PracticeSnapshotValues& values);
// The shooter name in lower case, runs outside a-z and 0-9 made one "_", no "_" at either end.
QString practiceSnapshotSlug(const QString& shooterName);

} // namespace tarvex::reports
