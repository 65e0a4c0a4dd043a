/*
 * Builds the printable schedules of a competition as one PDF. buildScheduleDocument picks a
 * builder by the kind of request; the builder reads relays, assignments and, for two kinds,
 * players from the repository and returns a list of sections, which render lays out. The relay
 * sheets and the team schedules share loadRelayLanes, while the day overview reads its own
 * assignment counts. The repository may be destroyed while a read is pending, so its pointer is
 * checked after each read and before the next use. An empty section list gives empty bytes, not an
 * error.
 */
#include "reports/competition/schedule_pdf.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <QLocale>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tarvex::competition_reports::SchedulePdf
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using competition::Assignment;
using competition::Competition;
using competition::CompPlayer;
using competition::Relay;
using competition::RelayGroup;
using Request = competition::CompetitionDocuments::ScheduleRequest;
using Shared = competition::CompetitionDocuments::SharedDocument;

namespace
{

const QColor kScheduleGrey { 0x75, 0x75, 0x75 };
const QColor kScheduleRule { 0xBD, 0xBD, 0xBD };
const QColor kScheduleHeaderFill { 0xEE, 0xEE, 0xEE };

// One run of pages that begins on a fresh page. Title and subtitle go into the page header, so
// they repeat when the body flows over several pages; an empty subtitle takes no line there.
struct Section {
    QString title;
    QString subtitle;
    QList<PdfElementPtr> body;
};

// One player on one lane of one relay. A player who shoots in two relays has two of these, so rows
// count slots and not people.
struct SlotRow {
    CompPlayer player;
    Relay relay;
    RelayGroup group;
    int lane = 0;
};

// A missing text and an empty one print alike. The test on value_or comes first, so the
// dereference is reached only when the text holds a value.
QString orHyphen(const std::optional<QString>& text)
{
    return text.value_or(QString()).isEmpty() ? QStringLiteral("-") : *text;
}

// The 24 points of blank space above the rule are the room to sign in; the label stands below the
// rule. The fixed width keeps the rule equally long whatever the label says.
PdfElementPtr scheduleSignatureBox(const QString& label)
{
    PdfBoxStyle box;
    box.width = 160.0;
    return pdfBox(pdfColumn({ pdfSpace(0.0, 24.0), pdfRule(1.0, kScheduleRule), pdfSpace(0.0, 2.0),
                      pdfText(label, plainText(8, kScheduleGrey)) }),
        box);
}

// The free width of the row goes between the two boxes, which puts them at opposite edges of the
// page.
PdfElementPtr signatures(const QString& left, const QString& right)
{
    return pdfColumn({ pdfSpace(0.0, 24.0),
        pdfRow({ { scheduleSignatureBox(left) }, { scheduleSignatureBox(right) } }, 0.0, -1.0, PdfMainAxis::spaceBetween) });
}

// Widths are matched to headers and cells by position, so a column added to one of the three lists
// must be added at the same place in the other two.
PdfElementPtr scheduleTable(
    const QStringList& headers, const QList<PdfColumnWidth>& widths, std::vector<std::vector<PdfCell>> rows)
{
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::centerLeft();
    options.cellPadding = PdfEdgeInsets::symmetric(4.0, 3.0);
    for (int c = 0; c < widths.size(); ++c) {
        options.columnWidths.insert(c, widths.at(c));
    }
    return buildPdfTable(headers, std::move(rows), plainText(9), boldText(9), kScheduleHeaderFill, options);
}

// Turns the sections into page runs, lays them out once to count pages and a second time with the
// final page numbers. Returns empty bytes when there is no section.
QByteArray render(const Competition& competition, const QList<Section>& sections)
{
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4());
    QList<PdfMultiPage> runs;
    for (const Section& section : sections) {
        PdfMultiPage run;
        run.format = theme.format;
        run.margins = theme.margins;
        // The header runs later, during both layouts, when the loop variable is gone. Capturing by
        // value gives it its own copy of the section, the competition and the logo; a capture by
        // reference would dangle.
        run.header = [=](int) {
            QList<PdfElementPtr> parts { competitionPdfHeaderBlock(competition, logo),
                pdfText(section.title, boldText(12)) };
            if (!section.subtitle.isEmpty()) {
                parts.append(pdfText(section.subtitle, plainText(9, kScheduleGrey)));
            }
            parts.append(pdfSpace(0.0, 6.0));
            return pdfColumn(parts, 2.0);
        };
        run.footer = pdfPageFooter(competition);
        run.body = section.body;
        runs.append(run);
    }
    // Every section starts on a page of its own, yet the footers count the pages of the whole
    // document: a first layout gives each section's page count.
    QList<int> pageCounts;
    int total = 0;
    {
        // This document serves the count alone and is dropped at the end of the block. Format,
        // margins, header and body are the same in both passes; only the footer's numbers change.
        PdfDocument layout;
        for (const PdfMultiPage& run : std::as_const(runs)) {
            pageCounts.append(addPdfMultiPage(layout, run));
            total += pageCounts.last();
        }
    }
    PdfDocument document;
    int before = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        PdfMultiPage run = runs.at(i);
        // The page number inside the run is shifted by the pages before it, and the run's own
        // count is ignored. With sections of 2 and 3 pages, the first page of the second section
        // gets 2 + 1 = 3 of 5. The offset is captured by value because it grows after each run.
        run.footer
            = [footer = run.footer, before, total](int page, int) { return footer(before + page, total); };
        addPdfMultiPage(document, run);
        before += pageCounts.at(i);
    }
    if (document.pageCount() == 0) {
        return {};
    }
    return document.save();
}

QString fileStem(const Competition& competition)
{
    // The name comes from imported files: it never steers the file out of its folder.
    return competition::sanitizeName(competition.name);
}

// A QPointer turns null when its object is destroyed, whereas the repository reference held by a
// coroutine would dangle. Call this after every co_await on the repository and before touching it
// again; the exception ends the whole document through the awaiting tasks.
void closedCheck(const QPointer<competition::CompetitionRepository>& guard)
{
    if (!guard) {
        throw std::runtime_error("the competition data closed");
    }
}

// One section for each day that has a relay. The competition and the groups are taken by value, so
// they live in the coroutine's frame while a read is suspended; only the repository is a
// reference, and the guard watches that one.
QCoro::Task<QList<Section>> dayOverview(
    competition::CompetitionRepository& repository, Competition competition, QList<RelayGroup> groups)
{
    QPointer<competition::CompetitionRepository> guard(&repository);
    struct DayRow {
        Relay relay;
        RelayGroup group;
        int players = 0;
    };
    // The ordered map prints the days in ascending order, and a day gets an entry only when a
    // relay is appended, so no list in it is empty.
    std::map<int, QList<DayRow>> days;
    for (const RelayGroup& group : groups) {
        const QList<Relay> relays = co_await repository.getRelaysForGroup(group.id);
        closedCheck(guard);
        for (const Relay& relay : relays) {
            const QList<Assignment> assignments = co_await repository.getAssignmentsForRelay(relay.id);
            closedCheck(guard);
            // A relay without a day is listed under day 1 here. The relay sheets leave the day out
            // instead, and the team schedules print a hyphen.
            days[relay.scheduledDay.value_or(1)].append(
                { relay, group, static_cast<int>(assignments.size()) });
        }
    }
    QList<Section> sections;
    for (auto& [day, rows] : days) {
        // Relay numbers may repeat across groups. The stable sort leaves equal numbers in the
        // order in which the groups were requested.
        std::stable_sort(rows.begin(), rows.end(),
            [](const DayRow& a, const DayRow& b) { return a.relay.relayNumber < b.relay.relayNumber; });
        int players = 0;
        std::vector<std::vector<PdfCell>> cells;
        for (const DayRow& row : rows) {
            players += row.players;
            // A target count below 1 counts as not set and prints the lanes as 1-20; a count of 12
            // prints 1-12.
            cells.push_back({ QString::number(row.relay.relayNumber), orHyphen(row.relay.scheduledTime),
                competition::relayGroupDisplayName(row.group),
                QStringLiteral("1-%1").arg(row.relay.targetCount < 1 ? 20 : row.relay.targetCount),
                QString::number(row.players) });
        }
        // Day 1 is the start date itself, so day 3 adds 2 * 24 * 3600 = 172800 seconds. The cast
        // makes the product 64 bits wide before it is multiplied.
        const QDateTime date = competition.startDate.addSecs(static_cast<qint64>(day - 1) * 24 * 3600);
        Section section;
        section.title = QStringLiteral("Day %1 \u2014 ").arg(day)
            + QLocale(QLocale::English).toString(date, QStringLiteral("dddd, d MMMM yyyy"));
        // The reporting time comes from the first row after sorting, which is the relay with the
        // lowest number of the day.
        section.body = { pdfText(QStringLiteral("%1 relays  |  %2 players  |  Reporting time: %3")
                                     .arg(rows.size())
                                     .arg(players)
                                     .arg(reportingTime(rows.first().relay.scheduledTime)),
                             plainText(10, kScheduleGrey)),
            pdfSpace(0.0, 6.0),
            scheduleTable({ QStringLiteral("R#"), QStringLiteral("Time"), QStringLiteral("Event"),
                              QStringLiteral("Lanes"), QStringLiteral("Players") },
                { PdfColumnWidth::fixed(35.0), PdfColumnWidth::fixed(50.0), PdfColumnWidth::flex(3.0),
                    PdfColumnWidth::fixed(45.0), PdfColumnWidth::fixed(45.0) },
                std::move(cells)) };
        sections.append(section);
    }
    co_return sections;
}

// Each relay of the groups in order (relay number within a group) with its lanes in lane order and
// the player of each lane, when the record exists.
struct RelayLanes {
    RelayGroup group;
    Relay relay;
    QList<std::pair<Assignment, std::optional<CompPlayer>>> lanes;
};

// Reads one after the other: the relays of a group, the assignments of a relay, the player of an
// assignment. Groups stay in the caller's order, and a relay without assignments is still
// returned, with no lanes, so callers decide what to do with it.
QCoro::Task<QList<RelayLanes>> loadRelayLanes(
    competition::CompetitionRepository& repository, QList<RelayGroup> groups)
{
    QPointer<competition::CompetitionRepository> guard(&repository);
    QList<RelayLanes> loaded;
    for (const RelayGroup& group : groups) {
        QList<Relay> relays = co_await repository.getRelaysForGroup(group.id);
        closedCheck(guard);
        std::stable_sort(relays.begin(), relays.end(),
            [](const Relay& a, const Relay& b) { return a.relayNumber < b.relayNumber; });
        for (const Relay& relay : relays) {
            QList<Assignment> assignments = co_await repository.getAssignmentsForRelay(relay.id);
            closedCheck(guard);
            std::stable_sort(assignments.begin(), assignments.end(),
                [](const Assignment& a, const Assignment& b) { return a.laneNumber < b.laneNumber; });
            RelayLanes one { group, relay, {} };
            for (const Assignment& assignment : assignments) {
                const std::optional<CompPlayer> player
                    = co_await repository.getCompPlayer(assignment.playerId);
                closedCheck(guard);
                // A lane whose player record is missing is kept with an empty player: the relay
                // sheet prints it as Unknown, the team schedule drops it.
                one.lanes.append({ assignment, player });
            }
            loaded.append(one);
        }
    }
    co_return loaded;
}

QCoro::Task<QList<Section>> relaySheets(
    competition::CompetitionRepository& repository, Competition competition, QList<RelayGroup> groups)
{
    QList<Section> sections;
    for (const RelayLanes& loaded : co_await loadRelayLanes(repository, groups)) {
        const Relay& relay = loaded.relay;
        const RelayGroup& group = loaded.group;
        if (loaded.lanes.isEmpty()) {
            // A relay nobody is assigned to gets no sheet. When that holds for all relays the list
            // stays empty, and so does the document.
            continue;
        }
        std::vector<std::vector<PdfCell>> cells;
        for (const auto& [assignment, player] : loaded.lanes) {
            // The number printed here is the one stored with the assignment; the team schedule
            // prints the player's own.
            cells.push_back({ QString::number(assignment.laneNumber),
                assignment.bibNumber ? QString::number(*assignment.bibNumber) : QStringLiteral("-"),
                player ? player->name : QStringLiteral("Unknown"),
                player ? orHyphen(player->district) : QStringLiteral("-"),
                player ? orHyphen(player->club) : QStringLiteral("-") });
        }
        QStringList when;
        if (relay.scheduledDay) {
            when.append(QStringLiteral("Day %1").arg(*relay.scheduledDay));
        }
        if (!relay.scheduledTime.value_or(QString()).isEmpty()) {
            when.append(*relay.scheduledTime);
        }
        Section section;
        section.title = QStringLiteral("Relay %1 \u2014 ").arg(relay.relayNumber)
            + competition::relayGroupDisplayName(group);
        // Day and time are joined only where they are set, for example "Day 2, 09:30  |  8 Lanes".
        // The lane figure counts the assignments, not the targets of the relay.
        section.subtitle
            = when.join(QStringLiteral(", ")) + QStringLiteral("  |  %1 Lanes").arg(loaded.lanes.size());
        section.body = { pdfText(QStringLiteral("Reporting: ") + reportingTime(relay.scheduledTime),
                             plainText(10, kScheduleGrey)),
            pdfSpace(0.0, 6.0),
            scheduleTable({ QStringLiteral("Lane"), QStringLiteral("BIB"), QStringLiteral("Name"),
                              QStringLiteral("District"), QStringLiteral("Club") },
                { PdfColumnWidth::fixed(35.0), PdfColumnWidth::fixed(40.0), PdfColumnWidth::flex(3.0),
                    PdfColumnWidth::flex(2.0), PdfColumnWidth::flex(2.0) },
                std::move(cells)),
            signatures(QStringLiteral("Chief Range Officer"), QStringLiteral("Jury Member")) };
        sections.append(section);
    }
    co_return sections;
}

// Groups the assigned players by teamKeyOf and gives each team a section. With a team named, only
// that one is printed, and a name that matches no key exactly yields no section at all.
QCoro::Task<QList<Section>> teamSchedules(competition::CompetitionRepository& repository,
    Competition competition, QList<RelayGroup> groups, QString grouping, std::optional<QString> team)
{
    QList<SlotRow> slotRows;
    for (const RelayLanes& loaded : co_await loadRelayLanes(repository, groups)) {
        for (const auto& [assignment, player] : loaded.lanes) {
            if (player) {
                slotRows.append({ *player, loaded.relay, loaded.group, assignment.laneNumber });
            }
        }
    }
    QList<Section> sections;
    if (slotRows.isEmpty()) {
        co_return sections;
    }
    // The map's key order is also the order of the sections when all teams are printed.
    std::map<QString, QList<SlotRow>> teams;
    for (const SlotRow& slot : slotRows) {
        teams[teamKeyOf(slot.player, grouping)].append(slot);
    }
    QStringList printed;
    if (team) {
        printed.append(*team);
    } else {
        for (const auto& [key, rows] : teams) {
            printed.append(key);
        }
    }
    for (const QString& key : printed) {
        const auto found = teams.find(key);
        if (found == teams.end()) {
            continue;
        }
        QList<SlotRow> rows = found->second;
        // Order is day, then relay number, then player name. A relay without a day sorts as day 0,
        // ahead of the planned days.
        std::stable_sort(rows.begin(), rows.end(), [](const SlotRow& a, const SlotRow& b) {
            const int dayA = a.relay.scheduledDay.value_or(0);
            const int dayB = b.relay.scheduledDay.value_or(0);
            if (dayA != dayB) {
                return dayA < dayB;
            }
            if (a.relay.relayNumber != b.relay.relayNumber) {
                return a.relay.relayNumber < b.relay.relayNumber;
            }
            return a.player.name < b.player.name;
        });
        QSet<QString> players;
        std::vector<std::vector<PdfCell>> cells;
        for (const SlotRow& row : rows) {
            // Collecting ids counts a player once however many slots there are: three players with
            // two relays each give "3 players  |  6 relay slots".
            players.insert(row.player.id);
            cells.push_back({ row.relay.scheduledDay ? QString::number(*row.relay.scheduledDay)
                                                     : QStringLiteral("-"),
                QString::number(row.relay.relayNumber), orHyphen(row.relay.scheduledTime),
                row.player.bibNumber ? QString::number(*row.player.bibNumber) : QStringLiteral("-"),
                row.player.name, competition::relayGroupDisplayName(row.group), QString::number(row.lane) });
        }
        Section section;
        section.title = QStringLiteral("Team Schedule \u2014 ") + key;
        section.subtitle
            = QStringLiteral("%1 players  |  %2 relay slots").arg(players.size()).arg(rows.size());
        section.body
            = { scheduleTable({ QStringLiteral("Day"), QStringLiteral("R#"), QStringLiteral("Time"),
                                  QStringLiteral("BIB"), QStringLiteral("Name"), QStringLiteral("Event"),
                                  QStringLiteral("Lane") },
                    { PdfColumnWidth::fixed(30.0), PdfColumnWidth::fixed(30.0), PdfColumnWidth::fixed(45.0),
                        PdfColumnWidth::fixed(35.0), PdfColumnWidth::flex(3.0), PdfColumnWidth::flex(3.0),
                        PdfColumnWidth::fixed(30.0) },
                    std::move(cells)),
                  signatures(QStringLiteral("Team Manager"), QStringLiteral("Contact")) };
        sections.append(section);
    }
    co_return sections;
}

} // namespace

QString reportingTime(const std::optional<QString>& scheduledTime)
{
    // An emptied time is no time, as the sheets' Time column shows it: not a report at 07:30.
    if (!scheduledTime || scheduledTime->trimmed().isEmpty()) {
        return QStringLiteral("-");
    }
    // Only the first two parts are read, so seconds are ignored. "9:15" gives 9 * 60 + 15 - 30 =
    // 525 minutes, printed as 08:45. Unreadable hours count as 8 and missing or unreadable minutes
    // as 0, so "TBA" prints 07:30.
    const QStringList parts = scheduledTime->split(QLatin1Char(':'));
    bool hoursOk = false;
    int hours = parts.value(0).trimmed().toInt(&hoursOk);
    if (!hoursOk) {
        hours = 8;
    }
    bool minutesOk = false;
    int minutes = parts.size() > 1 ? parts.at(1).trimmed().toInt(&minutesOk) : 0;
    if (!minutesOk) {
        minutes = 0;
    }
    // The result stays within one day: 00:10 would be -20 and prints 00:00, and nothing goes past
    // 1439 minutes, which is 23:59.
    const int t = std::clamp(hours * 60 + minutes - 30, 0, 1439);
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

// An empty field falls back to another one before Unknown: club to district, and district to club.
// A player without a club is therefore grouped under the district's name. State has no fallback
// but Unknown. The grouping is compared with its case.
QString teamKeyOf(const CompPlayer& player, const QString& grouping)
{
    const auto present
        = [](const std::optional<QString>& text) { return !text.value_or(QString()).isEmpty(); };
    if (grouping == QStringLiteral("club")) {
        return present(player.club)
            ? *player.club
            : (present(player.district) ? *player.district : QStringLiteral("Unknown"));
    }
    if (grouping == QStringLiteral("state")) {
        return present(player.state) ? *player.state : QStringLiteral("Unknown");
    }
    return present(player.district) ? *player.district
                                    : (present(player.club) ? *player.club : QStringLiteral("Unknown"));
}

// The competition and the request are taken by value because they are used after suspensions. The
// switch has no default: a kind without a case here would return empty bytes with an empty file
// name.
QCoro::Task<Shared> buildScheduleDocument(
    competition::CompetitionRepository& repository, Competition competition, Request request)
{
    using Kind = competition::CompetitionDocuments::ScheduleKind;
    QList<Section> sections;
    QString fileName;
    switch (request.kind) {
    case Kind::dayOverview:
        sections = co_await dayOverview(repository, competition, request.groups);
        fileName = fileStem(competition) + QStringLiteral("_Day_Schedule.pdf");
        break;
    case Kind::relaySheets:
        sections = co_await relaySheets(repository, competition, request.groups);
        fileName = fileStem(competition) + QStringLiteral("_Relay_Sheets.pdf");
        break;
    case Kind::teamSchedules:
        sections
            = co_await teamSchedules(repository, competition, request.groups, request.grouping, request.team);
        // The team name comes from player data, so it is sanitized like the competition's name
        // before it joins the file name. Without a team the ending is "_All_Teams_Schedule.pdf".
        fileName = fileStem(competition)
            + (request.team ? QStringLiteral("_") + competition::sanitizeName(*request.team)
                            : QStringLiteral("_All_Teams"))
            + QStringLiteral("_Schedule.pdf");
        break;
    }
    co_return Shared { render(competition, sections), fileName };
}

} // namespace tarvex::competition_reports::SchedulePdf
