#pragma once

#include "storage/migration_vocabulary.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tarvex::storage
{

// Finds the older training edition's database and tells what a database file is.
class TrainingDbLocator
{
public:
    // The older edition's bundle identifier, which names its folders under the home folder.
    static constexpr char kTrainingBundleId[] = "com.tarvex.txone";

    // This edition's path, then the older edition's two places under HOME (when HOME is set).
    static QStringList candidatePaths(const QString& proDbPath);
    // Opens the file read-only on a handle of its own. Never throws.
    static TrainingDbShape fingerprint(const QString& path);
    static TrainingDbShape fingerprintFile(const QString& path) { return fingerprint(path); }
    // The first candidate that is not absent; none when all are.
    static std::optional<TrainingDbCandidate> locate(const QString& proDbPath);
    // (candidate path, sidecar path) of the first candidate folder that holds a pending sidecar.
    static std::optional<std::pair<QString, QString>> findUnfinishedSidecar(const QString& proDbPath);
};

} // namespace tarvex::storage
