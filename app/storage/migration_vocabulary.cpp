#include "storage/migration_vocabulary.h"

#include <array>

namespace tarvex::storage
{

namespace
{

constexpr std::array kShapeNames { "training_shaped", "pro_shaped", "unknown_shape", "absent", "corrupt" };
constexpr std::array kShapeValues { "trainingShaped", "proShaped", "unknownShape", "absent", "corrupt" };
constexpr std::array kActionNames { "skip", "settle", "migrate", "quarantine" };
constexpr std::array kStateNames { "not_started", "started", "copied", "done" };
constexpr std::array kOutcomeNames { "migrated", "already_done", "backup_refused", "target_occupied",
    "sidecar_missing", "failed" };

} // namespace

QString shapeName(TrainingDbShape shape)
{
    return QLatin1String(kShapeNames[static_cast<std::size_t>(shape)]);
}

QString actionName(MigrationBootAction action)
{
    return QLatin1String(kActionNames[static_cast<std::size_t>(action)]);
}

QString stateName(TrainingMigrationState state)
{
    return QLatin1String(kStateNames[static_cast<std::size_t>(state)]);
}

TrainingMigrationState stateFromName(const QString& name)
{
    for (std::size_t i = 0; i < kStateNames.size(); ++i) {
        if (name == QLatin1String(kStateNames[i])) {
            return static_cast<TrainingMigrationState>(i);
        }
    }
    return TrainingMigrationState::notStarted;
}

QString outcomeName(TrainingMigrationOutcome outcome)
{
    return QLatin1String(kOutcomeNames[static_cast<std::size_t>(outcome)]);
}

QString shapeText(TrainingDbShape shape)
{
    return QStringLiteral("TrainingDbShape.") + QLatin1String(kShapeValues[static_cast<std::size_t>(shape)]);
}

QString TrainingDbCandidate::toString() const
{
    return QStringLiteral("TrainingDbCandidate(") + path + QStringLiteral(", ") + shapeText(shape) + QLatin1Char(')');
}

QString phaseLabel(MigrationPhase phase, const QString& item)
{
    switch (phase) {
    case MigrationPhase::preparing:
        return QStringLiteral("Preparing…");
    case MigrationPhase::backingUp:
        return QStringLiteral("Backing up your training data…");
    case MigrationPhase::movingAside:
        return QStringLiteral("Setting your training database aside…");
    case MigrationPhase::creatingDatabase:
        return QStringLiteral("Creating the new database…");
    case MigrationPhase::copying:
        return item.isEmpty() ? QStringLiteral("Copying your data…") : QStringLiteral("Copying ") + item + QStringLiteral("…");
    case MigrationPhase::finishing:
        return QStringLiteral("Finishing up…");
    case MigrationPhase::migratingPreferences:
        return QStringLiteral("Carrying over your settings…");
    }
    return {};
}

QString MigrationProgress::toString() const
{
    return QStringLiteral("MigrationProgress(%1, %2/%3)").arg(phaseLabel(phase, item)).arg(done).arg(total);
}

TrainingMigrationResult TrainingMigrationResult::alreadyDone()
{
    TrainingMigrationResult result;
    result.outcome = TrainingMigrationOutcome::alreadyDone;
    result.state = TrainingMigrationState::done;
    return result;
}

QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString quotedColumnList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) {
        quoted.append(quoteIdentifier(name));
    }
    return quoted.join(QStringLiteral(", "));
}

QString aliasedSelectList(const QStringList& names)
{
    QStringList parts;
    for (const QString& name : names) {
        parts.append(quoteIdentifier(name) + QStringLiteral(" AS ") + quoteIdentifier(name));
    }
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> findCommonColumn(const QStringList& columns, const QString& name)
{
    for (const QString& column : columns) {
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return std::nullopt;
}

QString backupStamp(const QDateTime& at)
{
    return QString::number(at.date().year()) + at.toString(QStringLiteral("MMdd_HHmmss"));
}

} // namespace tarvex::storage
