#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

#include <QCoroTask>

namespace tarvex::competition
{

// The documents a competition writes at its milestones. Each operation writes one file and
// answers its path, or raises with the text the caller shows for that document. Callers hold the
// interface, so the report kit can take over one document at a time.
class CompetitionDocuments
{
public:
    virtual ~CompetitionDocuments();

    // The relay's scoresheets, two pages per assignment.
    virtual QCoro::Task<QString> relayScoresheets(Competition competition, Relay relay, RelayGroup group) = 0;

    // The relay's results, written as relayResultsFileName(relay) into folder (which exists).
    virtual QCoro::Task<QString> relayResults(CompEvent event, Competition competition, Relay relay,
        QList<Json> scoreboardRows, int relayCount, QString folder)
        = 0;

    // The event's results in the competition's results folder.
    virtual QCoro::Task<QString> matchResults(Competition competition, CompEvent event) = 0;

    // The event's registration list (all fields when internal, else the noticeboard ones) in the
    // competition's results folder. Without the report kit: fails with unavailableText.
    virtual QCoro::Task<QString> registrationList(Competition competition, CompEvent event, bool internal);
    // The event's start list in the competition's results folder; the same default.
    virtual QCoro::Task<QString> startList(Competition competition, CompEvent event);

    // One relay's results as document bytes, written nowhere.
    virtual QCoro::Task<QByteArray> relayResultsBytes(
        CompEvent event, Competition competition, Relay relay, QList<Json> scoreboardRows, int relayCount)
        = 0;
};

// What a document operation raises while the report kit that writes it does not exist: nothing
// went wrong, the document is simply not made yet.
class DocumentsUnavailableError : public std::runtime_error
{
public:
    DocumentsUnavailableError();
};

// Stands in until the report kit exists: every document fails with the one text below.
class UnavailableCompetitionDocuments final : public CompetitionDocuments
{
public:
    static QString unavailableText();

    QCoro::Task<QString> relayScoresheets(Competition competition, Relay relay, RelayGroup group) override;
    QCoro::Task<QString> relayResults(CompEvent event, Competition competition, Relay relay,
        QList<Json> scoreboardRows, int relayCount, QString folder) override;
    QCoro::Task<QString> matchResults(Competition competition, CompEvent event) override;
    QCoro::Task<QByteArray> relayResultsBytes(CompEvent event, Competition competition, Relay relay,
        QList<Json> scoreboardRows, int relayCount) override;
};

// The competition name as a folder name: only ASCII letters, digits, '_', '-' and white space
// are kept, and each run of white space becomes one '_'.
QString cleanCompetitionName(const QString& name);

// "<documents>/Tarvex Results/<clean name>", created with its parents; raises when it cannot be.
QString ensureResultsFolder(const QString& documentsFolder, const QString& competitionName);

QString relayResultsFileName(const Relay& relay);

} // namespace tarvex::competition
