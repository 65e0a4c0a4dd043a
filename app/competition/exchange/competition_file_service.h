#pragma once

#include "competition/competition_records.h"
#include "competition/exchange/competition_file.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace tarvex::finals
{
class FinalsRepository;
}

namespace tarvex::competition
{

class CompetitionRepository;

// What an import keeping the file's ids did.
struct KeptCompetitionImport {
    // None when the file was refused or could not be read.
    std::optional<Competition> competition;
    // The file's records of each kind.
    qsizetype events = 0;
    qsizetype players = 0;
    qsizetype relays = 0;
    qsizetype assignments = 0;
    qsizetype shots = 0;
    // Why it was refused: the newer version, or the failure's text.
    std::optional<qint64> newerVersion;
    QString error;
};

// Writes a competition to a .txc file and creates a new competition from one. Made per action; it
// keeps nothing but the repository.
class CompetitionFileService
{
public:
    explicit CompetitionFileService(CompetitionRepository& repository);
    ~CompetitionFileService();

    // The written file's path, in the temporary folder. Raises on a file-system failure.
    QCoro::Task<QString> exportCompetitionFile(Competition competition, bool full);
    // The new competition, or none when the file was refused or the import failed; then nothing of
    // it is written. Never raises.
    QCoro::Task<std::optional<Competition>> importCompetitionFile(QString path);

    // The whole document of a competition, as the file holds it.
    QCoro::Task<Json> buildCompetitionDocument(Competition competition, bool full);
    // The same import from the file's bytes.
    QCoro::Task<std::optional<Competition>> importCompetitionBytes(QByteArray bytes);
    // The competition as the file holds it, ids and all (a backup of a running range). A record whose id
    // is already stored is left as it is and the import goes on; a shot already stored is not stored
    // twice. Never raises.
    QCoro::Task<KeptCompetitionImport> importCompetitionKeepingIds(QString path);

private:
    QCoro::Task<> writeImport(CompetitionImportPlan plan);
    QCoro::Task<> writeKeepingIds(CompetitionImportPlan plan);

    CompetitionRepository& m_repository;
    std::unique_ptr<finals::FinalsRepository> m_finals;
};

} // namespace tarvex::competition
