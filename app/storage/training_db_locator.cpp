/*
 * Looks through a fixed order of places for a training database and classifies a file by its
 * schema version and table names. The search for a database and the search for a leftover sidecar
 * both walk candidatePaths(), so its order decides which file wins. Classification turns errors
 * into a shape instead of passing them on, which lets locate() judge one path after another
 * without handling exceptions.
 */
#include "storage/training_db_locator.h"

#include "platform/error_text.h"
#include "platform/startup_log.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace tarvex::storage
{

QStringList TrainingDbLocator::candidatePaths(const QString& proDbPath)
{
    QStringList paths { proDbPath };
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        const QString bundle = QLatin1String(kTrainingBundleId);
        paths.append(home + QStringLiteral("/Library/Application Support/") + bundle + QStringLiteral("/tarvex.db"));
        paths.append(home + QStringLiteral("/Library/Containers/") + bundle + QStringLiteral("/Data/Library/Application Support/")
            + bundle + QStringLiteral("/tarvex.db"));
    }
    return paths;
}

TrainingDbShape TrainingDbLocator::fingerprint(const QString& path)
{
    const QFileInfo file(path);
    // An empty file holds no data, so it counts as absent and the search moves on to the next
    // place.
    if (!file.exists() || file.size() == 0) {
        return TrainingDbShape::absent;
    }
    try {
        // Read-only and without creating: the file under inspection is never written.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        int version = 0;
        {
            SQLite::Statement pragma(db, "PRAGMA user_version");
            // SQLite does not check the file's content on opening, so a file that is no database
            // usually throws at this first read; the try block has to cover the queries as well.
            if (pragma.executeStep()) {
                version = pragma.getColumn(0).getInt();
            }
        }
        QSet<QString> tables;
        SQLite::Statement names(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.executeStep()) {
            tables.insert(QString::fromStdString(names.getColumn(0).getString()));
        }
        // Tested first, so it outranks the training tables: version 50 with zero_shot_log is still
        // proShaped, while version 49 without competitions goes on to the next test.
        if (version > 49 || tables.contains(QStringLiteral("competitions"))) {
            return TrainingDbShape::proShaped;
        }
        if (tables.contains(QStringLiteral("zero_shot_log")) || tables.contains(QStringLiteral("catch_me_progress"))) {
            return TrainingDbShape::trainingShaped;
        }
        // A file with no tables but version 12 is unknownShape; only version 0 with no tables is
        // treated as absent.
        if (!tables.isEmpty() || version != 0) {
            return TrainingDbShape::unknownShape;
        }
        return TrainingDbShape::absent;
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[TrainingDbLocator] fingerprint(") + path
            + QStringLiteral(") data-condition error (classified corrupt): ") + errorText(e));
        return TrainingDbShape::corrupt;
    }
}

std::optional<TrainingDbCandidate> TrainingDbLocator::locate(const QString& proDbPath)
{
    for (const QString& path : candidatePaths(proDbPath)) {
        const TrainingDbShape shape = fingerprint(path);
        // Anything but absent ends the search, so a corrupt or unknown file at an earlier path is
        // returned even if a good training file lies at a later one.
        if (shape != TrainingDbShape::absent) {
            return TrainingDbCandidate { path, shape };
        }
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> TrainingDbLocator::findUnfinishedSidecar(const QString& proDbPath)
{
    QSet<QString> seen;
    for (const QString& path : candidatePaths(proDbPath)) {
        const QString folder = QFileInfo(path).absolutePath();
        // Candidates can share a folder, and the sidecar name depends only on the folder, so one
        // look per folder is enough.
        if (seen.contains(folder)) {
            continue;
        }
        seen.insert(folder);
        const QString sidecar = QDir(folder).filePath(QLatin1String(kSidecarFileName));
        if (QFileInfo::exists(sidecar)) {
            // Only the sidecar is known to exist at this point; the candidate path is returned
            // even if no file is there.
            return std::make_pair(path, sidecar);
        }
    }
    return std::nullopt;
}

} // namespace tarvex::storage
