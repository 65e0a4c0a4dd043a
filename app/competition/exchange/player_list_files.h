#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace tarvex::competition
{

class CompetitionRepository;

// The sample entry file: the header with up to five match columns and 20 invented athletes.
QString sampleEntryCsv(const QList<CompEvent>& events);
// "sample_import_<name made safe>.csv".
QString sampleEntryFileName(const QString& competitionName);
// Writes the sample into the documents folder; its path. Throws std::runtime_error.
QCoro::Task<QString> saveSampleCsv(CompetitionRepository& repository, Competition competition);

// The players file the entry-list import reads back; players in the order given.
QString playersCsv(const Competition& competition, const QList<CompPlayer>& players,
    const QList<CompEvent>& events, const QList<CompRegistration>& registrations);
QCoro::Task<QString> buildPlayersCsv(
    CompetitionRepository& repository, Competition competition, QList<CompPlayer> players);
// "<name>_Players.csv": letters, digits, "_", white space and "-" kept, white space runs as "_".
QString playersFileName(const QString& competitionName);

} // namespace tarvex::competition
