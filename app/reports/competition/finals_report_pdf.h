#pragma once

#include "competition/competition_records.h"
#include "competition/finals/finals_records.h"
#include "training/event_type.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::finals
{
class FinalsRepository;
}

namespace tarvex::competition_reports
{

// The final, its competition and its event, read for one finals document.
struct FinalRecords {
    finals::Final final;
    competition::Competition competition;
    training::EventType event = training::EventType::airPistol10m;
};

// Raises "Final <id> not found in DB" or "Competition <id> not found for final <id>".
QCoro::Task<FinalRecords> readFinalRecords(
    competition::CompetitionRepository& competitions, finals::FinalsRepository& finals, QString finalId);

// Writes "<competition>_<short code><suffix>" (the whole name made safe) into the competition's
// results folder, replacing a file of that name, and answers its path.
QString writeFinalsDocument(const FinalRecords& records, const QString& suffix, const QByteArray& bytes);

// The result sheet of one ISSF final: finalists with medals, totals and the shoot-off record.
class FinalsReportPdf
{
public:
    FinalsReportPdf(competition::CompetitionRepository& competitions, finals::FinalsRepository& finals);

    // Writes "<competition>_<short code>_Final_Results.pdf" into the competition's results folder.
    QCoro::Task<QString> saveFinalsResultPdf(QString finalId);
    QCoro::Task<QByteArray> buildFinalsResultPdf(QString finalId);

private:
    competition::CompetitionRepository* m_competitions;
    finals::FinalsRepository* m_finals;
};

// The per-shooter record of one ISSF final: one section per finalist with the target, the stage
// table, shoot-offs, the jury note and the sighters of the finalist's finals session.
class FinalsShooterReport
{
public:
    FinalsShooterReport(competition::CompetitionRepository& competitions, finals::FinalsRepository& finals);

    // Writes "<competition>_<short code>_Final_Detailed_Report.pdf" into the results folder.
    QCoro::Task<QString> saveFinalsDetailedReport(QString finalId);
    QCoro::Task<QByteArray> loadFinalsShooterReport(QString finalId);

private:
    competition::CompetitionRepository* m_competitions;
    finals::FinalsRepository* m_finals;
};

} // namespace tarvex::competition_reports
