/*
 * Turns a finished practice into a summary and a pair of files, a PNG of the target and a PDF
 * around it, and shares them. The usual path is practiceSummaryOf and captureTargetPng first, then
 * savePracticeSnapshotFiles with both results, then sharePracticeSnapshot with the returned paths.
 * No state is kept between the calls.
 */
#include "lane_display/ui/practice_snapshot_saver.h"
#include "platform/exported_file.h"

#include "platform/paths.h"
#include "reports/practice_snapshot_pdf.h"
#include "shell/system_actions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

void writeSnapshotFile(const QString& path, const QByteArray& bytes)
{
    writeExportedFile(path, bytes);
}

} // namespace

// Missing parts get stand-by values: Practice for an absent or empty shooter name, an empty event
// name, and 10 shots per series without a session. No shots give a count of 0.
PracticeSummary practiceSummaryOf(const DisplayState& state)
{
    PracticeSummary summary;
    summary.shooterName
        = state.shooter && !state.shooter->name.isEmpty() ? state.shooter->name : QStringLiteral("Practice");
    summary.eventName = state.event ? state.event->name : QString();
    summary.shots = static_cast<int>(state.matchShots.size());
    for (const training::Shot& shot : state.matchShots) {
        summary.total += shot.decimalScore;
        summary.innerTens += shot.isInnerTen ? 1 : 0;
    }
    summary.bestSeries
        = bestSeriesTotal(state.matchShots, state.session ? state.session->shotsPerSeries : 10);
    return summary;
}

QString practiceSnapshotsFolder()
{
    const QString documents = Paths::documents();
    if (documents.isEmpty()) {
        throw std::runtime_error("no documents folder");
    }
    const QString folder = documents + QStringLiteral("/Tarvex/PracticeSnapshots");
    // mkpath also succeeds when the folder already exists, so false means it could not be made.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create " + folder).toStdString());
    }
    return folder;
}

// A stem is free only if neither its PNG nor its PDF exists, which keeps the pair under one name.
// If the stem ending in 101500_guest is taken, 101501_guest is tried next, so the time in a name
// can be later than the given one.
QString freePracticeSnapshotStem(const QString& folder, const QString& slug, QDateTime at)
{
    const QDir dir(folder);
    for (;;) {
        const QString stem = at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('_') + slug;
        if (!dir.exists(stem + QStringLiteral(".png")) && !dir.exists(stem + QStringLiteral(".pdf"))) {
            return stem;
        }
        at = at.addSecs(1);
    }
}

SavedPracticeSnapshot savePracticeSnapshotFiles(
    const PracticeSummary& summary, const QByteArray& png, QDateTime at)
{
    const QString folder = practiceSnapshotsFolder();
    const QString stem
        = freePracticeSnapshotStem(folder, reports::practiceSnapshotSlug(summary.shooterName), at);
    const QDir dir(folder);
    SavedPracticeSnapshot saved;
    saved.pngPath = dir.filePath(stem + QStringLiteral(".png"));
    saved.pdfPath = dir.filePath(stem + QStringLiteral(".pdf"));
    saved.shooterName = summary.shooterName;
    writeSnapshotFile(saved.pngPath, png);
    reports::PracticeSnapshotValues values;
    // Assigns the inherited summary part in one step, so fields added to PracticeSummary come
    // along.
    static_cast<PracticeSummary&>(values) = summary;
    values.image = png;
    writeSnapshotFile(saved.pdfPath, reports::practiceSnapshotPdf(values));
    // Taken after both files are written, so it can differ from the time in the file names.
    saved.savedAt = QDateTime::currentDateTime();
    return saved;
}

std::optional<QByteArray> captureTargetPng(QWidget* boundary)
{
    if (boundary == nullptr || boundary->width() <= 0 || boundary->height() <= 0) {
        return std::nullopt;
    }
    // Draws at double resolution: a 300 by 200 widget gives a 600 by 400 image. The pixel ratio of
    // 2 lets the painter go on using the widget's own coordinates.
    QImage image(boundary->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // A new QImage holds undefined pixels, which would show wherever the widget paints nothing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        boundary->render(
            &painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

void sharePracticeSnapshot(const SavedPracticeSnapshot& snapshot, shell::SystemActions& actions)
{
    const QString text = snapshot.shooterName + QStringLiteral(" \u2014 practice");
    actions.share(snapshot.pngPath, text);
    // The PDF is shared as a second, separate call, and only if its file still exists.
    if (!snapshot.pdfPath.isEmpty() && QFileInfo::exists(snapshot.pdfPath)) {
        actions.share(snapshot.pdfPath, text);
    }
}

} // namespace tarvex::lane_display
