#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

#include <QCoroTask>

namespace tarvex::competition
{

// The documents a competition writes at its milestones. Each operation writes one file and
// answers its path (or answers the bytes), or raises with the text the caller shows for that
// document. A document the report kit does not make yet raises DocumentsUnavailableError, so the
// screens that lead to it say so.
class CompetitionDocuments
{
public:
    virtual ~CompetitionDocuments();

    // The relay's scoresheets, two pages per assignment, in the competition's results folder.
    virtual QCoro::Task<QString> relayScoresheets(Competition competition, Relay relay, RelayGroup group);

    // The relay's results, written as relayResultsFileName(relay) into folder (which exists).
    virtual QCoro::Task<QString> relayResults(CompEvent event, Competition competition, Relay relay,
        QList<Json> scoreboardRows, int relayCount, QString folder);

    // The event's results in the competition's results folder.
    virtual QCoro::Task<QString> matchResults(Competition competition, CompEvent event);

    // The event's registration list (all fields when internal, else the noticeboard ones) in the
    // competition's results folder.
    virtual QCoro::Task<QString> registrationList(Competition competition, CompEvent event, bool internal);
    // The event's start list in the competition's results folder.
    virtual QCoro::Task<QString> startList(Competition competition, CompEvent event);

    // One relay's results as document bytes, written nowhere.
    virtual QCoro::Task<QByteArray> relayResultsBytes(
        CompEvent event, Competition competition, Relay relay, QList<Json> scoreboardRows, int relayCount);

    // The combined results of several relays of one event as document bytes: rows of every relay,
    // each with its relayNumber, in ranking order.
    virtual QCoro::Task<QByteArray> combinedResultsBytes(
        CompEvent event, Competition competition, QList<Json> rows, int relayCount);

    // The players assigned to the relay's lanes, in the competition's results folder.
    virtual QCoro::Task<QString> assignedPlayers(Competition competition, Relay relay, RelayGroup group);

    // The schedule documents of the day planner, over the relay groups in the screen's order; the
    // team schedules of one team (or all) formed by "district", "club" or "state".
    enum class ScheduleKind { dayOverview, relaySheets, teamSchedules };
    struct ScheduleRequest {
        ScheduleKind kind = ScheduleKind::dayOverview;
        QList<RelayGroup> groups;
        QString grouping = QStringLiteral("district");
        std::optional<QString> team;
    };
    // Empty bytes when the document has no page: nothing is shared then.
    struct SharedDocument {
        QByteArray bytes;
        QString fileName;
    };
    virtual QCoro::Task<SharedDocument> scheduleDocument(Competition competition, ScheduleRequest request);
};

// The one text of a document the report kit does not make yet.
QString documentsUnavailableText();

// What a document operation raises while the report kit does not make that document: nothing
// went wrong, the document is simply not made yet.
class DocumentsUnavailableError : public std::runtime_error
{
public:
    DocumentsUnavailableError();
};

// A text safe as a file or folder name: the characters that file systems refuse become "_",
// white space runs become "_", "_" runs collapse and edge "_" go. Letters outside ASCII stay.
QString sanitizeFileName(const QString& text);

// The text with only ASCII letters and digits, "_", "-" and white space left (the whole results
// list of a competition is named so, blanks and all).
QString plainCharacters(const QString& text);

// The file-name form of a competition or team name in the day planner's shared schedules: only
// ASCII letters and digits, "_", "-" and white space stay, then each blank becomes "_" (other white
// space stays). "Spring Cup 2025!" gives "Spring_Cup_2025"; a name of signs alone gives "".
QString sanitizeName(const QString& text);

// The same characters kept, then each run of white space becomes one "_": the name of a relay's
// document folder and of a competition file ("Spring Cup: Finals/2025" gives
// "Spring_Cup_Finals2025").
QString plainFileStem(const QString& text);

// The one folder of a competition's documents, "<documents>/Tarvex Results/<name made safe>",
// created with its parents; raises when it cannot be, or when the name leaves nothing to name it.
QString resultsFolder(const QString& competitionName);
// The same under another documents folder.
QString resultsFolderIn(const QString& documentsFolder, const QString& competitionName);

// The folder of a relay's end-of-relay documents (its results and its sign sheets),
// "<documents>/Tarvex Results/<clean name>": the name keeps only ASCII letters and digits, "_", "-"
// and white space, and each run of white space becomes one "_". Created with its parents; raises
// when it cannot be, or when nothing of the name is left.
QString relayReportsFolder(const QString& competitionName);
// The same under another documents folder.
QString relayReportsFolderIn(const QString& documentsFolder, const QString& competitionName);

QString relayResultsFileName(const Relay& relay);

} // namespace tarvex::competition
