/*
 * Builds two CSV texts for a competition, a sample entry file and a list of its players, plus a
 * file name for each. sampleEntryCsv and playersCsv work only on the records handed to them;
 * saveSampleCsv and buildPlayersCsv are the coroutines that fetch those records from the
 * repository first. Only the sample is written to disk here, while the players text goes back to
 * the caller. In both texts the header line and the cells of a row are written separately, so a
 * column added, moved or removed must change in both places.
 */
#include "competition/exchange/player_list_files.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "platform/paths.h"
#include "competition/file_names.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::competition
{

namespace
{

// Plain pointers to string literals, so that the table below can be constexpr. The date is
// year-month-day text that goes into the file as it stands, without quoting, so it must hold no
// comma or quote.
struct SampleAthlete {
    const char* name;
    const char* dob;
    const char* club;
    const char* district;
    const char* state;
};

// Invented people: no real athlete's data.
constexpr SampleAthlete kSampleAthletes[] = {
    { "Arin Solvek", "1998-04-12", "Northgate Rifle Club", "Eastmoor", "Valdera" },
    { "Brisa Kelmont", "2001-09-03", "Lakeside Shooting Academy", "Westfold", "Valdera" },
    { "Corin Dastra", "2005-01-27", "Northgate Rifle Club", "Eastmoor", "Valdera" },
    { "Dela Morwick", "2007-06-15", "Harbour Target Club", "Southreach", "Corvane" },
    { "Elan Fotheby", "1985-11-30", "Harbour Target Club", "Southreach", "Corvane" },
    { "Fenna Quillard", "2009-02-08", "Lakeside Shooting Academy", "Westfold", "Valdera" },
    { "Garrik Tolm", "1972-07-21", "Old Mill Pistol Club", "Highmere", "Corvane" },
    { "Hesper Vantry", "2003-10-05", "Old Mill Pistol Club", "Highmere", "Corvane" },
    { "Ivo Brendle", "2006-03-19", "Northgate Rifle Club", "Eastmoor", "Valdera" },
    { "Jessamy Orlin", "1999-12-01", "Harbour Target Club", "Southreach", "Corvane" },
    { "Kade Wimberly", "2008-05-26", "Lakeside Shooting Academy", "Westfold", "Valdera" },
    { "Liora Fenwick", "1990-08-14", "Old Mill Pistol Club", "Highmere", "Corvane" },
    { "Marek Halden", "1961-02-02", "Northgate Rifle Club", "Eastmoor", "Valdera" },
    { "Nerys Calloway", "2004-04-30", "Harbour Target Club", "Southreach", "Corvane" },
    { "Oren Pask", "2010-09-09", "Lakeside Shooting Academy", "Westfold", "Valdera" },
    { "Perrin Astley", "1995-01-16", "Old Mill Pistol Club", "Highmere", "Corvane" },
    { "Quinby Rolt", "2002-07-07", "Northgate Rifle Club", "Eastmoor", "Valdera" },
    { "Rhosyn Delacour", "2006-11-23", "Harbour Target Club", "Southreach", "Corvane" },
    { "Stellan Voss", "1978-03-11", "Lakeside Shooting Academy", "Westfold", "Valdera" },
    { "Tamsin Everly", "2000-06-28", "Old Mill Pistol Club", "Highmere", "Corvane" },
};

// Filters first and joins blanks second. "Spring Cup / Final" loses the slash, which leaves two
// spaces, and the run then becomes one "_": "Spring_Cup_Final". In the other order the slash would
// leave "__" behind. A name with no character to keep gives an empty text.
QString cleanedName(const QString& name)
{
    QString kept;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c.isSpace()) {
            kept += c;
        }
    }
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    return kept.replace(blanks, QStringLiteral("_"));
}

// The words for the Age Category column. The open category is written as "Senior", which is not
// the same as "Senior Masters".
QString categoryText(ParticipantCategory category)
{
    switch (category) {
    case ParticipantCategory::open:
        return QStringLiteral("Senior");
    case ParticipantCategory::junior:
        return QStringLiteral("Junior");
    case ParticipantCategory::youth:
        return QStringLiteral("Youth");
    case ParticipantCategory::subYouth:
        return QStringLiteral("Sub Youth");
    case ParticipantCategory::masters:
        return QStringLiteral("Masters");
    case ParticipantCategory::seniorMasters:
        return QStringLiteral("Senior Masters");
    case ParticipantCategory::superMasters:
        return QStringLiteral("Super Masters");
    case ParticipantCategory::para:
        return QStringLiteral("Para");
    case ParticipantCategory::deaf:
        return QStringLiteral("Deaf");
    case ParticipantCategory::services:
        return QStringLiteral("Services");
    }
    // Reached only by a value outside the cases above; it reads like the open category.
    return QStringLiteral("Senior");
}

} // namespace

QString sampleEntryCsv(const QList<CompEvent>& events)
{
    // Events without a match number are passed over and do not use up one of the five places; the
    // others keep the order given.
    QStringList matches;
    for (const CompEvent& event : events) {
        if (event.matchNumber && matches.size() < 5) {
            matches << *event.matchNumber;
        }
    }
    // With no match number at all the header still gets one column, "Match 1", so the rows need
    // one "Yes" as well. Taking the size alone would leave them a cell short.
    const int matchColumns = matches.isEmpty() ? 1 : int(matches.size());
    QStringList matchHeaders;
    for (const QString& number : matches) {
        matchHeaders << csvField(number);
    }
    QString text = QStringLiteral("BIB,Name,DOB,Gender,Club,District,State,NRAI ID,Mobile,")
        + (matches.isEmpty() ? QStringLiteral("Match 1") : matchHeaders.join(QLatin1Char(',')))
        + QLatin1Char('\n');
    // One counter drives the made-up cells, so the file is the same on each call for the same
    // events. Athlete 7 gets BIB 7, "Male" because 7 is odd, "NR007" and mobile 9000000007. The LL
    // keeps that sum in 64 bits, as it does not fit a 32-bit int.
    int i = 1;
    for (const SampleAthlete& athlete : kSampleAthletes) {
        QStringList cells { QString::number(i), csvField(QString::fromUtf8(athlete.name)),
            QString::fromLatin1(athlete.dob), i % 2 == 1 ? QStringLiteral("Male") : QStringLiteral("Female"),
            csvField(QString::fromUtf8(athlete.club)), csvField(QString::fromUtf8(athlete.district)),
            csvField(QString::fromUtf8(athlete.state)),
            QStringLiteral("NR%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(9000000000LL + i) };
        for (int m = 0; m < matchColumns; ++m) {
            cells << QStringLiteral("Yes");
        }
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
        ++i;
    }
    return text;
}

QString sampleEntryFileName(const QString& competitionName)
{
    return QStringLiteral("sample_import_") + competition::sanitizeFileName(competitionName)
        + QStringLiteral(".csv");
}

// The competition is taken by value so that it stays alive while the coroutine waits; the
// repository is a reference and must outlive the task. The events are read before the folder is
// checked, so a failing read surfaces first.
QCoro::Task<QString> saveSampleCsv(CompetitionRepository& repository, Competition competition)
{
    const QString competitionId = competition.id;
    const QList<CompEvent> events = co_await repository.getCompEvents(competitionId);
    const QString documents = Paths::documents();
    // mkpath also succeeds when the folder is already there, so this stops only on an unknown
    // folder or one that cannot be made.
    if (documents.isEmpty() || !QDir().mkpath(documents)) {
        throw std::runtime_error("no documents folder");
    }
    const QString path = documents + QLatin1Char('/') + sampleEntryFileName(competition.name);
    writeExportFile(path, sampleEntryCsv(events).toUtf8());
    co_return path;
}

QString playersCsv(const Competition& competition, const QList<CompPlayer>& players,
    const QList<CompEvent>& events, const QList<CompRegistration>& registrations)
{
    // Indexed by id so that each registration finds its event without a search through the list.
    QHash<QString, CompEvent> eventsById;
    for (const CompEvent& event : events) {
        eventsById.insert(event.id, event);
    }
    QHash<QString, QStringList> matchesByPlayer;
    for (const CompRegistration& registration : registrations) {
        const auto found = eventsById.constFind(registration.compEventId);
        // A registration whose event is not among the events given adds nothing to the player's
        // matches.
        if (found == eventsById.constEnd()) {
            continue;
        }
        QStringList& list = matchesByPlayer[registration.playerId];
        // An event without a match number adds no entry, so it is missing from Match Numbers and
        // is not counted in No. of Events either.
        if (found->matchNumber) {
            list << *found->matchNumber;
        }
    }
    // Age and category both go by the year the competition starts, not by today, so exporting
    // again later gives the same values.
    const int year = competition.startDate.date().year();
    QString text
        = QStringLiteral("Comp. No.,Shooter Name,Date of Birth,Age,Gender,Age Category,District,Club,State,"
                         "Match Numbers,No. of Events,NRAI ID,Phone,Email,Para,Deaf\n");
    for (const CompPlayer& p : players) {
        const QStringList matches = matchesByPlayer.value(p.id);
        // The match numbers share one cell, joined with commas, so the cell is always put in
        // quotes and inner quotes are doubled. Two matches, 101 and 205, become "101, 205" in
        // quotes and still count as one column.
        QString quotedMatches = matches.join(QStringLiteral(", "));
        quotedMatches.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QDate dob = p.dob ? p.dob->date() : QDate();
        // Sixteen cells in the order of the header above, where District stands before Club,
        // unlike in the sample file. The age is a difference of years and ignores the birthday:
        // born 30 November 1985, a shooter is 39 throughout a 2024 competition. Without a date of
        // birth both the date and the age stay empty.
        const QStringList cells { p.bibNumber ? QString::number(*p.bibNumber) : QString(), csvField(p.name),
            p.dob
                ? QStringLiteral("%1-%2-%3").arg(twoDigits(dob.day()), twoDigits(dob.month())).arg(dob.year())
                : QString(),
            p.dob ? QString::number(year - dob.year()) : QString(),
            p.isMale ? QStringLiteral("Male") : QStringLiteral("Female"),
            categoryText(categoryForPlayer(p, year)), csvField(p.district.value_or(QString())),
            csvField(p.club.value_or(QString())), csvField(p.state.value_or(QString())),
            QLatin1Char('"') + quotedMatches + QLatin1Char('"'), QString::number(matches.size()),
            csvField(p.nraiId.value_or(QString())), csvField(p.mobile.value_or(QString())),
            csvField(p.email.value_or(QString())), p.isPara ? QStringLiteral("Yes") : QString(),
            p.isDeaf ? QStringLiteral("Yes") : QString() };
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

// Only events and registrations are read here. The players come from the caller, so their
// selection and order are the caller's choice.
QCoro::Task<QString> buildPlayersCsv(
    CompetitionRepository& repository, Competition competition, QList<CompPlayer> players)
{
    const QString competitionId = competition.id;
    const QList<CompEvent> events = co_await repository.getCompEvents(competitionId);
    const QList<CompRegistration> registrations = co_await repository.getRegistrations(competitionId);
    co_return playersCsv(competition, players, events, registrations);
}

// Uses cleanedName, not the sanitizeFileName that names the sample, so the same competition name
// may be spelled differently in the two files.
QString playersFileName(const QString& competitionName)
{
    return cleanedName(competitionName) + QStringLiteral("_Players.csv");
}

} // namespace tarvex::competition
