#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// One saved practice snapshot: its two files.
struct SavedPracticeSnapshot {
    QString pngPath;
    QString pdfPath;
    QString shooterName;
    QDateTime savedAt;

    bool operator==(const SavedPracticeSnapshot&) const = default;
};

// The local time of a stem's "yyyyMMdd_HHmmss" prefix; none when it has none.
std::optional<QDateTime> snapshotStampOf(const QString& stem);
// The words after the stamp and its "_", each capitalised ("demo_shooter" → "Demo Shooter"); a stem
// too short for a name is its own name.
QString snapshotDisplayName(const QString& stem);

// The PNG files directly in folder (extension compared in lower case) with the PDF of the same
// stem when it exists, newest first; time from the name, else the PNG's modification time.
QList<SavedPracticeSnapshot> listPracticeSnapshots(const QString& folder);

// "1 Mar 2025 · 9:30 AM".
QString snapshotTimeText(const QDateTime& at);
// "<name> — practice on 1 Mar 2025".
QString listedSnapshotShareText(const SavedPracticeSnapshot& snapshot);
// The PNG, and the PDF when it still exists, with the list's text.
void shareListedSnapshot(const SavedPracticeSnapshot& snapshot, shell::SystemActions& actions);
// Deletes the PNG, then the PDF when there is one; stops at the first failure. True when both went.
bool deletePracticeSnapshotFiles(const SavedPracticeSnapshot& snapshot);

// The PNG decoded to a side × side square, filled and cropped; a null image when it cannot be read.
QImage snapshotThumbnail(const QString& pngPath, int side);

} // namespace tarvex::lane_display
