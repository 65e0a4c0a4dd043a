#pragma once

#include "competition/competition_publishing.h"
#include "competition/competition_records.h"
#include "competition/finals/finals_records.h"
#include "platform/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tarvex::competition
{

// A competition file that cannot be read: damaged gzip, UTF-8 or JSON, a missing or mistyped key,
// a reference to a record the file does not hold.
class CompetitionFileError : public std::runtime_error
{
public:
    explicit CompetitionFileError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A file written by a newer edition.
class CompetitionFileVersionError : public CompetitionFileError
{
public:
    explicit CompetitionFileVersionError(qint64 version)
        : CompetitionFileError(
            QStringLiteral("File version %1 is newer than supported %2").arg(version).arg(kSupported))
        , m_version(version)
    {
    }
    static constexpr int kSupported = 1;
    qint64 version() const { return m_version; }

private:
    qint64 m_version;
};

// What a file may inflate to at most. A competition of 2,000 shooters and 120,000 shots is about
// 30 MB of JSON (a few MB on disk); the bound leaves twice that.
inline constexpr qsizetype kCompetitionFileMaxBytes = qsizetype(64) << 20;
// The compact JSON of a real file shrinks about ten times; past a few MB a file that inflates a
// hundred times over is a compressed bomb, refused before it costs the memory.
inline constexpr qsizetype kCompetitionFileRatioFreeBytes = qsizetype(4) << 20;
inline constexpr qsizetype kCompetitionFileMaxRatio = 100;
// The values (members and elements at every level) a file may hold, counted before its tree is built.
// The competition above is about 1.9 million; a tree costs some tens of bytes a value however short
// the text of each, so the count, not the bytes, bounds the memory an import takes.
inline constexpr qint64 kCompetitionFileMaxValues = 2'500'000;
// The longest string a file may hold. Its texts are names, ids, times and settings of some hundred
// bytes; a longer one is refused before the parser copies it, twice and a byte at a time.
inline constexpr qint64 kCompetitionFileMaxStringBytes = qint64(4) << 20;
// The members one object may hold. The widest record of a file (the competition, a player) has 17
// keys; the tree looks through every member already read for each key it adds, so an object of n
// members costs n * n / 2 comparisons to build, and is refused before it is built.
inline constexpr qint64 kCompetitionFileMaxMembers = 64;
// What the tree of a file may cost (JsonTreeCost), counted while the text is read: the values' count
// alone let 654 KB of short texts through as a tree of 360 MB. A record of numbers costs about 70
// bytes a member, so this holds a competition of some 90,000 shots with its shooters and relays.
inline constexpr qint64 kCompetitionFileMaxTreeBytes = qint64(128) << 20;
// The bound of one file's inflated bytes.
qsizetype competitionFileInflateBound(qsizetype compressedBytes);

// "Spring Open 2025!" and a full backup: "Spring_Open_2025_full.txc".
QString competitionFileName(const QString& competitionName, bool full);

// The file's bytes: the document as compact UTF-8 JSON in one gzip member.
QByteArray encodeCompetitionFile(const Json& document);
// The file's top-level object; raises CompetitionFileError for anything else.
Json decodeCompetitionFile(QByteArrayView bytes);

// Everything one file creates, checked and with its new ids, in the order it is written.
struct CompetitionImportPlan {
    bool isTemplate = false;
    Competition competition;
    QList<CompEvent> events;
    QList<CompPlayer> players;
    QList<CompRegistration> registrations;
    QList<RelayGroup> relayGroups;
    QList<Relay> relays;
    // The file's own id of each assignment (none when it gave none), for the shots.
    QList<std::pair<std::optional<qint64>, Assignment>> assignments;
    // Each shot's assignmentId is still the file's own.
    QList<CompShot> shots;
    QList<finals::Final> finals;
    QList<finals::FinalsEntry> finalsEntries;
    QList<finals::FinalsShot> finalsShots;
};

// Reads the whole document into a plan without writing anything. newId mints the record ids
// ("<ms>_<counter>", one counter across kinds); the competition's id is competitionId. Raises
// CompetitionFileError (or its version error) and training::RecordError.
CompetitionImportPlan planCompetitionImport(const Json& document, const QString& competitionId,
    const std::function<QString()>& newId, const QString& logoFolder);
// The same plan keeping every id the file gives (the competition's too), the competition active and
// the relays in their state, so a range's targets and its drive's rows still name them. Finals are
// not read.
CompetitionImportPlan planCompetitionImportKeepingIds(const Json& document, const QString& logoFolder);

} // namespace tarvex::competition
