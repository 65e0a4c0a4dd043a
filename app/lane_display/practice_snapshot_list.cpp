/*
 * Lists the practice snapshots saved in a folder and shares, deletes or previews them. Nothing is
 * stored beside the files: the time and shooter name are read back from the file name, and a PDF
 * belongs to a PNG through the same stem. Listed entries are a picture of the folder at that
 * moment, so later steps can meet files that have gone.
 */
#include "lane_display/practice_snapshot_list.h"

#include "shell/system_actions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

// Eight date digits, "_" and six time digits: 8 + 1 + 6 = 15.
constexpr int kSnapshotStampLength = 15;

} // namespace

std::optional<QDateTime> snapshotStampOf(const QString& stem)
{
    if (stem.size() < kSnapshotStampLength) {
        return std::nullopt;
    }
    const QDateTime at
        = QDateTime::fromString(stem.left(kSnapshotStampLength), QStringLiteral("yyyyMMdd_HHmmss"));
    // A prefix of the right length can still be no date: "20251301_120000" has month 13 and gives
    // none.
    if (!at.isValid()) {
        return std::nullopt;
    }
    return at;
}

QString snapshotDisplayName(const QString& stem)
{
    // The extra character is the "_" after the stamp. "20250301_093000" has 15 characters, fewer
    // than 16, and is returned whole.
    if (stem.size() < kSnapshotStampLength + 1) {
        return stem;
    }
    // Skipping empty parts keeps word[0] valid below when underscores are doubled or trailing.
    QStringList words = stem.mid(kSnapshotStampLength + 1).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QList<SavedPracticeSnapshot> listPracticeSnapshots(const QString& folder)
{
    QList<SavedPracticeSnapshot> snapshots;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().toLower() != QLatin1String("png")) {
            continue;
        }
        // Cuts only the last extension, so "a.b.png" looks for "a.b.pdf".
        const QString stem = entry.completeBaseName();
        SavedPracticeSnapshot snapshot;
        snapshot.pngPath = entry.absoluteFilePath();
        const QString pdf = dir.absoluteFilePath(stem + QStringLiteral(".pdf"));
        snapshot.pdfPath = QFileInfo::exists(pdf) ? pdf : QString();
        snapshot.savedAt = snapshotStampOf(stem).value_or(entry.lastModified());
        snapshot.shooterName = snapshotDisplayName(stem);
        snapshots.append(std::move(snapshot));
    }
    // The swapped comparison puts the newest first; entries with equal times keep the directory's
    // order.
    std::stable_sort(snapshots.begin(), snapshots.end(),
        [](const SavedPracticeSnapshot& a, const SavedPracticeSnapshot& b) { return b.savedAt < a.savedAt; });
    return snapshots;
}

QString snapshotTimeText(const QDateTime& at)
{
    // The fixed English locale keeps month names and AM/PM the same whatever the device language.
    return QLocale(QLocale::English).toString(at, QStringLiteral("d MMM yyyy \u00B7 h:mm AP"));
}

QString listedSnapshotShareText(const SavedPracticeSnapshot& snapshot)
{
    return snapshot.shooterName + QStringLiteral(" \u2014 practice on ")
        + QLocale(QLocale::English).toString(snapshot.savedAt, QStringLiteral("d MMM yyyy"));
}

void shareListedSnapshot(const SavedPracticeSnapshot& snapshot, shell::SystemActions& actions)
{
    const QString text = listedSnapshotShareText(snapshot);
    actions.share(snapshot.pngPath, text);
    // Checked again here because the PDF may have been removed since the list was made.
    if (!snapshot.pdfPath.isEmpty() && QFileInfo::exists(snapshot.pdfPath)) {
        actions.share(snapshot.pdfPath, text);
    }
}

bool deletePracticeSnapshotFiles(const SavedPracticeSnapshot& snapshot)
{
    // If the PNG can't be removed the PDF is left alone. A false result can also mean that the PNG
    // is gone and only removing the PDF failed.
    if (!QFile::remove(snapshot.pngPath)) {
        return false;
    }
    return snapshot.pdfPath.isEmpty() || QFile::remove(snapshot.pdfPath);
}

QImage snapshotThumbnail(const QString& pngPath, int side)
{
    QImageReader reader(pngPath);
    // The size is needed before decoding to work out the scale; an invalid or empty one ends here.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || side <= 0) {
        return {};
    }
    // Filled: the shorter side becomes the thumbnail's side; the rest is cropped around the centre.
    const QSize scaled = size.scaled(side, side, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(scaled);
    // With a 1600 × 800 image and side 200, the scaled size is 400 × 200 and the crop starts at x
    // = 100, y = 0. Both settings must come before read().
    reader.setScaledClipRect(QRect((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side));
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    return image;
}

} // namespace tarvex::lane_display
