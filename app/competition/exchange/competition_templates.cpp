/*
 * Builds ready-made competitions in the database from tables in the code and from data packs in
 * the resources. createFromTemplate picks one builder, which stores the competition first and then
 * the records that carry its id: events, players, registrations and, for some templates, relays
 * with lane assignments. A builder gives no competition when the first insert is refused, and two
 * of them also delete the competition again when their bulk event insert comes up short. Trouble
 * with a logo, a data pack or web publishing is logged, and the competition is still returned.
 * Publishing comes last, so the sync sees the stored records.
 */
#include "competition/exchange/competition_templates.h"

#include "competition/competition_repository.h"
#include "competition/exchange/competition_file.h"
#include "competition/exchange/relay_schedule_import.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "shell/data_pack_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <map>
#include <random>

// The resources of a static library are registered by hand, outside any namespace.
static void initTemplateResources()
{
    // The macro declares the initialiser function where it stands, so inside a namespace it would
    // name a function of that namespace and fail to link.
    Q_INIT_RESOURCE(templates);
}

namespace tarvex::competition
{

namespace
{

using training::EventType;
using training::MatchMode;

void templateLog(CompetitionTemplate value, const QString& text)
{
    debugPrint(QStringLiteral("[Template ") + templateName(value) + QStringLiteral("] ") + text);
}

// Midnight in the machine's local time zone. The date must exist in the calendar; otherwise the
// result is an invalid QDateTime.
QDateTime localMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// The event keeps the id that newCompEvent gave it. Builders that need an id they can rebuild or
// number overwrite it afterwards, before the event is stored.
CompEvent templateEvent(const QString& competitionId, EventType type, MatchMode match, Gender gender,
    ParticipantCategory category, RuleSet ruleSet, const QString& matchNumber)
{
    CompEvent event = newCompEvent(competitionId, type, match, gender, category, ruleSet);
    event.matchNumber = matchNumber;
    return event;
}

// The text of a built-in data pack, read from the resources.
QString readPack(const QString& path)
{
    // A file that cannot be opened raises here, so callers read packs inside a try block and go on
    // without the pack's data.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot read %1").arg(path).toStdString());
    }
    return shell::decodeDataPack(file.readAll());
}

// --- the generated open championship ---------------------------------------------------------

const char* const kMaleFirstNames[25] = { "Arjun", "Bharat", "Chirag", "Devesh", "Eklavya", "Faisal",
    "Girish", "Hemant", "Indra", "Jayant", "Kartik", "Lalit", "Mihir", "Naveen", "Ojas", "Parth", "Raghav",
    "Sameer", "Tejas", "Umesh", "Vikram", "Yogesh", "Zaheer", "Anand", "Kiran" };
// The name index in createOpen200 wraps at the literal 20, so the array size and that number must
// change together. The same holds for the 25 male names.
const char* const kFemaleFirstNames[20]
    = { "Anika", "Bhakti", "Chitra", "Deepa", "Ekta", "Gayatri", "Hema", "Isha", "Jyoti", "Kritika", "Lata",
          "Mansi", "Neha", "Pallavi", "Radhika", "Shreya", "Tanvi", "Uma", "Vidya", "Yashoda" };
// A family name moves on only after all first names of a gender were used once. That gives 25 x 12
// = 300 male and 20 x 12 = 240 female names before one repeats.
const char* const kFamilyNames[12] = { "Ambarkar", "Bendre", "Chitnavis", "Deshwal", "Gadgilkar", "Hirve",
    "Kalsekar", "Mohite", "Nalawde", "Patankar", "Sawardekar", "Walimbe" };
struct ClubPlace {
    const char* club;
    const char* district;
    const char* state;
};
// Club, district and state belong together, so a shooter takes a whole row. The row is chosen by
// bib number modulo 8, which spreads 200 shooters as 25 to each club.
const ClubPlace kClubPlaces[8] = { { "Riverbend Shooting Club", "Riverbend", "Northvale" },
    { "Stonebridge Rifle Club", "Stonebridge", "Northvale" },
    { "Kestrel Air Sports", "Kestrel Hill", "Eastmark" }, { "Harbour Marksmen", "Port Alder", "Eastmark" },
    { "Cedar Valley Range", "Cedar Valley", "Southdown" },
    { "Old Mill Pistol Club", "Millford", "Southdown" }, { "Summit Target Academy", "Summit", "Westreach" },
    { "Lakeshore Shooters", "Lakeshore", "Westreach" } };

struct Batch {
    // The same "AP" or "AR" code that starts the event keys; another spelling would find no event.
    const char* weapon;
    Gender gender;
    ParticipantCategory category;
    int count;
};

// Joins weapon code, gender and category with bars. Events are stored and looked up by this one
// function, so both sides agree on the form.
QString eventKey(const QString& weaponCode, Gender gender, ParticipantCategory category)
{
    return weaponCode + QLatin1Char('|') + training::valueName(gender) + QLatin1Char('|')
        + training::valueName(category);
}

// The categories a shooter enters, with j the zero-based place in the batch. Every third shooter
// enters just the own category, the others also the ones above it. In a batch of 12 youths, j = 2,
// 5, 8 and 11 enter youth alone, and the other eight enter youth, junior and open. Open shooters
// have nothing further to enter.
QList<ParticipantCategory> enteredCategories(ParticipantCategory category, int j)
{
    if (j % 3 == 2) {
        return { category };
    }
    switch (category) {
    case ParticipantCategory::youth:
        return { ParticipantCategory::youth, ParticipantCategory::junior, ParticipantCategory::open };
    case ParticipantCategory::junior:
        return { ParticipantCategory::junior, ParticipantCategory::open };
    case ParticipantCategory::masters:
        return { ParticipantCategory::masters, ParticipantCategory::open };
    default:
        return { category };
    }
}

// The first birth year and the number of years to draw from, not a first and last year. Youth {
// 2008, 2 } gives 2008 or 2009, and masters { 1968, 13 } gives 1968 to 1980. The second number
// must be above zero, since it becomes a divisor.
std::pair<int, int> birthYears(ParticipantCategory category)
{
    switch (category) {
    case ParticipantCategory::youth:
        return { 2008, 2 };
    case ParticipantCategory::junior:
        return { 2005, 3 };
    case ParticipantCategory::masters:
        return { 1968, 13 };
    default:
        return { 1985, 19 };
    }
}

// --- the state championship ----------------------------------------------------------------

struct StateMatch {
    EventType weapon;
    ParticipantCategory category;
    // One match number for each pairing of rule set and gender; stateMatchNumber picks the column.
    const char* issfMen;
    const char* issfWomen;
    const char* nrMen;
    const char* nrWomen;
};

// Fourteen rows, seven categories for each of the two weapons. Every category that stateEventOrder
// yields needs a row here for both weapons, or its events are stored with an empty match number.
const StateMatch kStateMatches[] = {
    { EventType::airRifle10m, ParticipantCategory::open, "OC116", "OC122", "S-19", "S-21" },
    { EventType::airRifle10m, ParticipantCategory::junior, "OC117", "OC123", "S-22", "S-24" },
    { EventType::airRifle10m, ParticipantCategory::youth, "OC118", "OC124", "S-25", "S-26" },
    { EventType::airRifle10m, ParticipantCategory::seniorMasters, "OC119", "OC125", "S-27", "S-28" },
    { EventType::airRifle10m, ParticipantCategory::masters, "OC120", "OC126", "S-79", "S-80" },
    { EventType::airRifle10m, ParticipantCategory::superMasters, "OC168", "OC169", "S-105", "S-106" },
    { EventType::airRifle10m, ParticipantCategory::subYouth, "OC190", "OC191", "S-65", "S-66" },
    { EventType::airPistol10m, ParticipantCategory::open, "OC152", "OC158", "S-51", "S-53" },
    { EventType::airPistol10m, ParticipantCategory::junior, "OC153", "OC159", "S-54", "S-56" },
    { EventType::airPistol10m, ParticipantCategory::youth, "OC154", "OC160", "S-57", "S-58" },
    { EventType::airPistol10m, ParticipantCategory::seniorMasters, "OC155", "OC161", "S-59", "S-60" },
    { EventType::airPistol10m, ParticipantCategory::masters, "OC156", "OC162", "S-85", "S-87" },
    { EventType::airPistol10m, ParticipantCategory::superMasters, "OC175", "OC176", "S-112", "S-113" },
    { EventType::airPistol10m, ParticipantCategory::subYouth, "OC194", "OC195", "S-67", "S-68" },
};

// Finds the row by weapon and category, then the column by rule set and gender. Air pistol,
// junior, NR, women reads the last column of its row and gives "S-56". Any gender other than men
// reads the women's column.
QString stateMatchNumber(EventType weapon, ParticipantCategory category, RuleSet ruleSet, Gender gender)
{
    for (const StateMatch& match : kStateMatches) {
        if (match.weapon == weapon && match.category == category) {
            const bool men = gender == Gender::men;
            return QString::fromLatin1(ruleSet == RuleSet::issf ? (men ? match.issfMen : match.issfWomen)
                                                                : (men ? match.nrMen : match.nrWomen));
        }
    }
    // An empty number means the pair of weapon and category is not in the table.
    return {};
}

// (category, gender) in the creation order of one weapon of a rule set.
QList<std::pair<ParticipantCategory, Gender>> stateEventOrder(RuleSet ruleSet)
{
    using P = ParticipantCategory;
    // Both branches yield the same 14 pairs in a different order. The place in this list becomes
    // part of the event id in createStatePreChampionship, so reordering it changes which event
    // gets which number.
    QList<std::pair<P, Gender>> order;
    if (ruleSet == RuleSet::issf) {
        for (const Gender gender : { Gender::men, Gender::women }) {
            for (const P category : { P::open, P::junior, P::youth, P::seniorMasters, P::masters }) {
                order.append({ category, gender });
            }
        }
        // These two categories follow after both genders of the first five, so ISSF runs five
        // men's events, five women's events and then these four.
        order << std::pair { P::superMasters, Gender::men } << std::pair { P::superMasters, Gender::women }
              << std::pair { P::subYouth, Gender::men } << std::pair { P::subYouth, Gender::women };
    } else {
        // Here men and women of a category stand side by side, unlike the ISSF order above.
        for (const P category :
            { P::open, P::junior, P::youth, P::seniorMasters, P::subYouth, P::masters, P::superMasters }) {
            order << std::pair { category, Gender::men } << std::pair { category, Gender::women };
        }
    }
    return order;
}

// --- the open championship of entry rows -----------------------------------------------------

struct RealEvent {
    // Used three ways: as the event's match number, as the end of its id, and as the code by which
    // an entry row names its matches. Changing one here cuts off the entries that use it.
    const char* number;
    EventType weapon;
    Gender gender;
    ParticipantCategory category;
};

// Eight rifle and ten pistol events, stored in this order. The numbers do not run in sequence
// because the rows are grouped by weapon, then gender, then category.
const RealEvent kRealEvents[18] = {
    { "IS-01", EventType::airRifle10m, Gender::men, ParticipantCategory::open },
    { "IS-02", EventType::airRifle10m, Gender::men, ParticipantCategory::junior },
    { "IS-03", EventType::airRifle10m, Gender::men, ParticipantCategory::youth },
    { "IS-13", EventType::airRifle10m, Gender::men, ParticipantCategory::subYouth },
    { "IS-04", EventType::airRifle10m, Gender::women, ParticipantCategory::open },
    { "IS-05", EventType::airRifle10m, Gender::women, ParticipantCategory::junior },
    { "IS-06", EventType::airRifle10m, Gender::women, ParticipantCategory::youth },
    { "IS-14", EventType::airRifle10m, Gender::women, ParticipantCategory::subYouth },
    { "IS-07", EventType::airPistol10m, Gender::men, ParticipantCategory::open },
    { "IS-08", EventType::airPistol10m, Gender::men, ParticipantCategory::junior },
    { "IS-09", EventType::airPistol10m, Gender::men, ParticipantCategory::youth },
    { "IS-15", EventType::airPistol10m, Gender::men, ParticipantCategory::subYouth },
    { "IS-19", EventType::airPistol10m, Gender::men, ParticipantCategory::masters },
    { "IS-10", EventType::airPistol10m, Gender::women, ParticipantCategory::open },
    { "IS-11", EventType::airPistol10m, Gender::women, ParticipantCategory::junior },
    { "IS-12", EventType::airPistol10m, Gender::women, ParticipantCategory::youth },
    { "IS-16", EventType::airPistol10m, Gender::women, ParticipantCategory::subYouth },
    { "IS-20", EventType::airPistol10m, Gender::women, ParticipantCategory::masters },
};

} // namespace

// Also serves as the tag in log lines. The switch has no default, so a compiler can warn when a
// new template lacks a case; the empty text below is for a value outside the enum.
QString templateName(CompetitionTemplate value)
{
    switch (value) {
    case CompetitionTemplate::statePreChampionship2026:
        return QStringLiteral("statePreChampionship2026");
    case CompetitionTemplate::demo45:
        return QStringLiteral("demo45");
    case CompetitionTemplate::open200:
        return QStringLiteral("open200");
    case CompetitionTemplate::openRealEntries:
        return QStringLiteral("openRealEntries");
    }
    return {};
}

QString templateText(CompetitionTemplate value)
{
    return QStringLiteral("CompetitionTemplate.") + templateName(value);
}

// The list is built once, on the first call, and the reference stays valid until the program ends.
// A new template has to be added here as well as to the switches on the enum.
const QList<CompetitionTemplate>& competitionTemplates()
{
    static const QList<CompetitionTemplate> all { CompetitionTemplate::statePreChampionship2026,
        CompetitionTemplate::demo45, CompetitionTemplate::open200, CompetitionTemplate::openRealEntries };
    return all;
}

// The title and description are fixed texts. Their counts are not computed, so they have to be
// edited by hand when a builder or its tables change.
TemplateRow templateRow(CompetitionTemplate value)
{
    switch (value) {
    case CompetitionTemplate::statePreChampionship2026:
        return { QStringLiteral("Northvale State Pre-Championship 2026 (Air Weapons)"),
            QStringLiteral("Ravenport, 13-16 April 2026 | 56 events (ISSF + NR) | Air Pistol & Air Rifle") };
    case CompetitionTemplate::demo45:
        return { QStringLiteral("Demo NVRA (45 Shooters)"),
            QStringLiteral("Demo: 45 shooters, Lane 1-2 Air Rifle + Lane 3-45 Air Pistol, all NR, 1 relay") };
    case CompetitionTemplate::open200:
        return { QStringLiteral("Open Brookfield 2026 (200 Shooters)"),
            QStringLiteral(
                "Brookfield, 18-19 July 2026 | ISSF | 16 events | 120 AP + 80 AR, Youth→Masters M/W, "
                "~67% multi-category entries, 3 dual-weapon shooters | no pre-built relays — assign "
                "manually") };
    case CompetitionTemplate::openRealEntries:
        return { QStringLiteral("6th Elmport Open 2026 (Real Entries · AP+AR)"),
            QStringLiteral(
                "Elmport Shooting Centre | ISSF 40-shot (integer, AP+AR) | 18 events (10 AP + 8 AR) | "
                "49 AP + 50 AR real entries | no relays — assign lanes manually") };
    }
    return {};
}

// Makes a comparison key, not a name to show. Case, punctuation and spacing are dropped, so
// "O'Neil,  Sam" and "o neil sam" both give "o neil sam". Letters outside a to z count as
// separators too, and a name with no such letter or digit gives an empty key.
QString normaliseEntrantName(const QString& name)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString key = name.toLower();
    key.replace(others, QStringLiteral(" "));
    return key.trimmed().replace(blanks, QStringLiteral(" "));
}

CompetitionTemplateBuilder::CompetitionTemplateBuilder(
    CompetitionRepository& repository, FullSync syncCompetitionFull, TemplateAssets assets)
    : m_repository(repository)
    , m_sync(std::move(syncCompetitionFull))
    , m_assets(std::move(assets))
{
    // Must run before a pack or logo is read from the resources, which the create methods do
    // later.
    initTemplateResources();
}

// The builders are coroutines that use the members across suspensions, so this object and its
// repository must live until the task has finished.
QCoro::Task<std::optional<Competition>> CompetitionTemplateBuilder::createFromTemplate(
    CompetitionTemplate value)
{
    switch (value) {
    case CompetitionTemplate::statePreChampionship2026:
        co_return co_await createStatePreChampionship();
    case CompetitionTemplate::demo45:
        co_return co_await createDemo45();
    case CompetitionTemplate::open200:
        co_return co_await createOpen200();
    case CompetitionTemplate::openRealEntries:
        co_return co_await createOpenRealEntries();
    }
    co_return std::nullopt;
}

// Runs the full sync for a stored competition. A failure is logged and not passed on, so being
// offline does not undo a template that was already created. The strings are taken by value
// because the coroutine still needs them after it has been suspended.
QCoro::Task<> CompetitionTemplateBuilder::publish(QString tag, QString competitionId)
{
    const auto line = [&tag](const QString& text) {
        debugPrint(QStringLiteral("[Template ") + tag + QStringLiteral("] ") + text);
    };
    // Without a sync function there is nothing to call; the template then stays local and the log
    // says so.
    if (!m_sync) {
        line(QStringLiteral("Initial Firebase sync failed: web publishing is not available"));
        co_return;
    }
    QString failure;
    try {
        co_await m_sync(competitionId);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    line(failure.isEmpty() ? QStringLiteral("Initial Firebase sync complete")
                           : QStringLiteral("Initial Firebase sync failed: ") + failure);
}

// Builds one relay that is ready to shoot, with 45 players on 45 lanes. Parents are stored before
// the records that carry their ids: players before registrations, the group before its relay, and
// the relay before its assignments. This template is not published.
QCoro::Task<std::optional<Competition>> CompetitionTemplateBuilder::createDemo45()
{
    const CompetitionTemplate tag = CompetitionTemplate::demo45;
    Competition competition = newCompetition(QStringLiteral("Demo NVRA"), QDateTime::currentDateTime());
    competition.venue = QStringLiteral("Demo Range");
    competition.organizerName = QStringLiteral("Demo");
    competition.level = CompetitionLevel::state;
    // A refused competition ends the work here, before any record that would point to it is
    // written.
    if (!co_await m_repository.insertCompetition(competition)) {
        co_return std::nullopt;
    }
    const QString id = competition.id;
    // "S-19" and "S-51" are the numbers that kStateMatches holds for the men's open NR rifle and
    // pistol events.
    CompEvent rifle = templateEvent(id, EventType::airRifle10m, MatchMode::match40, Gender::men,
        ParticipantCategory::open, RuleSet::nr, QStringLiteral("S-19"));
    CompEvent pistol = templateEvent(id, EventType::airPistol10m, MatchMode::match40, Gender::men,
        ParticipantCategory::open, RuleSet::nr, QStringLiteral("S-51"));
    co_await m_repository.insertCompEvent(rifle);
    co_await m_repository.insertCompEvent(pistol);
    QList<CompPlayer> players;
    for (int j = 1; j <= 45; ++j) {
        CompPlayer player = newCompPlayer(id, QStringLiteral("demo") + QString::number(j));
        player.isMale = true;
        player.club = QStringLiteral("Demo Club");
        player.state = QStringLiteral("Northvale");
        player.bibNumber = j;
        co_await m_repository.insertCompPlayer(player);
        // Players 1 and 2 go to the rifle event and 3 to 45 to the pistol event, which gives the 2
        // and 43 in the group's name.
        const CompRegistration registration { std::nullopt, id, j <= 2 ? rifle.id : pistol.id, player.id,
            QDateTime::currentDateTime() };
        co_await m_repository.registerPlayer(registration);
        players.append(player);
    }
    // The group is created with the pistol type although two of its lanes hold rifle shooters.
    // What both events share is the NR rule set, which the filter names.
    RelayGroup group = newRelayGroup(id, QStringLiteral("airPistol10m"));
    group.name = QStringLiteral("Demo Mixed NR (2 AR + 43 AP)");
    group.filterRuleSet = QStringLiteral("nr");
    co_await m_repository.insertRelayGroup(group);
    Relay relay = newRelay(group.id, 1);
    // Has to cover the highest lane given out below, which is 45.
    relay.targetCount = 45;
    relay.scheduledDay = 1;
    relay.dayLabel = QStringLiteral("Day 1");
    co_await m_repository.insertRelay(relay);
    for (const CompPlayer& player : players) {
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = player.id;
        // Each player in the list was given a bib in the loop above, so the optional holds a
        // value. Lane and bib are the same number, which puts the rifles on lanes 1 and 2.
        assignment.laneNumber = *player.bibNumber;
        assignment.bibNumber = player.bibNumber;
        co_await m_repository.insertAssignment(assignment);
    }
    templateLog(tag, QStringLiteral("Created: 45 players, 2 events, 1 relay, 45 assignments"));
    co_return competition;
}

// Generates 200 shooters from a fixed seed, so names, birth dates, clubs and bibs come out the
// same on each run. It makes 16 events, from two weapons, two genders and four categories, and
// leaves the relays to the user.
QCoro::Task<std::optional<Competition>> CompetitionTemplateBuilder::createOpen200()
{
    const CompetitionTemplate tag = CompetitionTemplate::open200;
    Competition competition = newCompetition(
        QStringLiteral("Brookfield Open Air Weapons Championship 2026"), localMidnight(2026, 7, 18));
    competition.venue = QStringLiteral("Brookfield Sports Complex Range");
    competition.organizerName = QStringLiteral("Brookfield District Rifle Association");
    competition.level = CompetitionLevel::state;
    competition.endDate = localMidnight(2026, 7, 19);
    competition.useDecimalScoringForAR = true;
    if (!co_await m_repository.insertCompetition(competition)) {
        co_return std::nullopt;
    }
    const QString id = competition.id;
    using P = ParticipantCategory;
    const std::pair<const char*, EventType> weapons[]
        = { { "AP", EventType::airPistol10m }, { "AR", EventType::airRifle10m } };
    const std::pair<P, const char*> categories[]
        = { { P::youth, "Y" }, { P::junior, "J" }, { P::open, "S" }, { P::masters, "M" } };
    QHash<QString, CompEvent> events;
    for (const auto& [code, weapon] : weapons) {
        for (const Gender gender : { Gender::men, Gender::women }) {
            for (const auto& [category, categoryCode] : categories) {
                const QString genderCode = gender == Gender::men ? QStringLiteral("M") : QStringLiteral("W");
                const QString suffix = QString::fromLatin1(categoryCode) + genderCode;
                CompEvent event = templateEvent(id, weapon, MatchMode::match60, gender, category,
                    RuleSet::issf, QString::fromLatin1(code) + QLatin1Char('-') + suffix);
                // The id is rebuilt from the competition id and the event code, so for men's youth
                // pistol it is the competition id followed by "_AP_YM". The match number of the
                // same event is "AP-YM".
                event.id = id + QLatin1Char('_') + QString::fromLatin1(code) + QLatin1Char('_') + suffix;
                co_await m_repository.insertCompEvent(event);
                events.insert(eventKey(QString::fromLatin1(code), gender, category), event);
            }
        }
    }

    // Raw engine outputs: the same shooters on every standard library.
    std::mt19937 engine(2026);
    // The standard fixes the numbers mt19937 produces but not how its distributions use them,
    // hence the plain remainder. The result runs from 0 to n - 1, and n must be above zero.
    const auto below = [&engine](int n) { return int(engine() % std::uint32_t(n)); };
    int maleCounter = 0;
    int femaleCounter = 0;
    int shooters = 0;
    QHash<int, CompPlayer> byBib;
    // The order and counts decide the bibs: the pistol batches take 1 to 120 and the rifle batches
    // 121 to 200. The list of dual-weapon shooters further down names bibs directly, so a changed
    // count here can move them into another batch.
    const Batch batches[] = { { "AP", Gender::men, P::youth, 12 }, { "AP", Gender::men, P::junior, 15 },
        { "AP", Gender::men, P::open, 38 }, { "AP", Gender::men, P::masters, 10 },
        { "AP", Gender::women, P::youth, 8 }, { "AP", Gender::women, P::junior, 10 },
        { "AP", Gender::women, P::open, 22 }, { "AP", Gender::women, P::masters, 5 },
        { "AR", Gender::men, P::youth, 8 }, { "AR", Gender::men, P::junior, 10 },
        { "AR", Gender::men, P::open, 26 }, { "AR", Gender::men, P::masters, 6 },
        { "AR", Gender::women, P::youth, 5 }, { "AR", Gender::women, P::junior, 6 },
        { "AR", Gender::women, P::open, 16 }, { "AR", Gender::women, P::masters, 3 } };
    for (const Batch& batch : batches) {
        const auto [base, span] = birthYears(batch.category);
        for (int j = 0; j < batch.count; ++j) {
            const int bib = ++shooters;
            // Year, month and day are drawn in separate statements to fix the order of the draws.
            // Another draw added in between would change the birth dates of all shooters after it.
            const int year = base + below(span);
            const int month = below(12) + 1;
            // Stops at 28 so that the day exists in every month, February included.
            const int day = below(28) + 1;
            const bool male = batch.gender == Gender::men;
            QString name;
            if (male) {
                // The counter runs on across batches, so the 125 men all get different names. With
                // the counter at 26 the first name is index 1 and the family name index 1, which
                // gives "Bharat Bendre".
                name = QString::fromLatin1(kMaleFirstNames[maleCounter % 25]) + QLatin1Char(' ')
                    + QString::fromLatin1(kFamilyNames[(maleCounter / 25) % 12]);
                ++maleCounter;
            } else {
                // Works like the men's names with its own counter and 20 first names. The 75 women
                // stay below the 240 possible names, so none repeats.
                name = QString::fromLatin1(kFemaleFirstNames[femaleCounter % 20]) + QLatin1Char(' ')
                    + QString::fromLatin1(kFamilyNames[(femaleCounter / 20) % 12]);
                ++femaleCounter;
            }
            const ClubPlace& place = kClubPlaces[bib % 8];
            CompPlayer player = newCompPlayer(id, name);
            player.dob = localMidnight(year, month, day);
            player.isMale = male;
            player.club = QString::fromLatin1(place.club);
            player.district = QString::fromLatin1(place.district);
            player.state = QString::fromLatin1(place.state);
            player.bibNumber = bib;
            co_await m_repository.insertCompPlayer(player);
            byBib.insert(bib, player);
            // One registration for each category entered, all with the batch's weapon and gender.
            // The four categories that can come back here all have events, so the lookup below
            // finds one each time.
            for (const P category : enteredCategories(batch.category, j)) {
                const CompEvent event
                    = events.value(eventKey(QString::fromLatin1(batch.weapon), batch.gender, category));
                const CompRegistration registration { std::nullopt, id, event.id, player.id,
                    QDateTime::currentDateTime() };
                co_await m_repository.registerPlayer(registration);
            }
        }
    }
    // Second-weapon entries by bib. Bibs 30 and 45 fall in the men's open pistol batch (28 to 65)
    // and also enter rifle; bib 185 falls in the women's open rifle batch (182 to 197) and also
    // enters pistol.
    const std::pair<int, QString> dual[] = { { 30, eventKey(QStringLiteral("AR"), Gender::men, P::open) },
        { 45, eventKey(QStringLiteral("AR"), Gender::men, P::open) },
        { 185, eventKey(QStringLiteral("AP"), Gender::women, P::open) } };
    for (const auto& [bib, key] : dual) {
        if (!byBib.contains(bib)) {
            continue;
        }
        const CompRegistration registration { std::nullopt, id, events.value(key).id, byBib.value(bib).id,
            QDateTime::currentDateTime() };
        co_await m_repository.registerPlayer(registration);
    }
    templateLog(tag,
        QStringLiteral("Created: %1 players (3 dual-weapon), %2 events, 0 relays (manual assignment)")
            .arg(shooters)
            .arg(events.size()));
    co_await publish(templateName(tag), id);
    co_return competition;
}

// Stores the fixed events, then turns the rows of the entries pack into players and registrations.
// When the pack cannot be read, the competition is still kept and published, with its events but
// no players.
QCoro::Task<std::optional<Competition>> CompetitionTemplateBuilder::createOpenRealEntries()
{
    const CompetitionTemplate tag = CompetitionTemplate::openRealEntries;
    Competition competition = newCompetition(
        QStringLiteral("6th Elmport Open Shooting Championship 2026"), localMidnight(2026, 6, 8));
    competition.venue = QStringLiteral("Elmport Shooting Centre");
    competition.organizerName = QStringLiteral("Elmport Shooting Sports Society");
    competition.level = CompetitionLevel::state;
    // Goes with the match40 events made below under ISSF rules; the other templates give their
    // ISSF events match60.
    competition.useIssf40Shot = true;
    if (!co_await m_repository.insertCompetition(competition)) {
        co_return std::nullopt;
    }
    const QString id = competition.id;
    QList<CompEvent> events;
    QHash<QString, QString> eventByNumber;
    for (const RealEvent& real : kRealEvents) {
        const QString number = QString::fromLatin1(real.number);
        CompEvent event = templateEvent(
            id, real.weapon, MatchMode::match40, real.gender, real.category, RuleSet::issf, number);
        event.id = id + QLatin1Char('_') + number;
        events.append(event);
        eventByNumber.insert(number, event.id);
    }
    const int stored = co_await m_repository.bulkInsertCompEvents(events);
    // A competition with part of its events would lose entries without notice, so a short count
    // has it deleted and no competition is returned.
    if (stored != int(events.size())) {
        templateLog(tag,
            QStringLiteral("Only %1 of %2 events stored — removing the competition")
                .arg(stored)
                .arg(events.size()));
        co_await m_repository.deleteCompetition(id);
        co_return std::nullopt;
    }

    QList<Json> rows;
    // The rows are copied out so that the try block covers just reading and parsing. A pack that
    // parses but has no "entries" array leaves the list empty without a log line.
    try {
        const Json pack = parseJson(readPack(m_assets.entriesPack));
        if (pack.is_object() && pack.contains("entries") && pack.at("entries").is_array()) {
            for (const Json& row : pack.at("entries")) {
                rows.append(row);
            }
        }
    } catch (const std::exception& e) {
        templateLog(tag, QStringLiteral("Entry rows unreadable: ") + errorText(e));
    }
    QHash<QString, CompPlayer> players;
    int merges = 0;
    int registrations = 0;
    for (const Json& row : rows) {
        // The object test comes first because value() raises on other JSON types. A row without a
        // text name is skipped.
        if (!row.is_object() || !row.value("name", Json()).is_string()) {
            continue;
        }
        const QString name = row.at("name").get<QString>();
        // Just a JSON true counts as male; a missing value, a number or the text "true" gives
        // false.
        const bool male = row.value("male", Json(false)) == Json(true);
        // The suffix keeps a man and a woman with the same name apart as two players.
        const QString key = normaliseEntrantName(name) + (male ? QStringLiteral("|M") : QStringLiteral("|F"));
        CompPlayer player;
        // A repeated name and gender is taken as the same person, for example with one row for
        // each weapon. The first row's age, club and bib stay, and the later row adds just its
        // matches.
        if (players.contains(key)) {
            player = players.value(key);
            ++merges;
        } else {
            player = newCompPlayer(id, name);
            const int age = row.value("age", Json(0)).is_number_integer() ? row.at("age").get<int>() : 0;
            // The rows give an age and no birth date, so 1 January stands in: an age of 20 gives 1
            // January 2006.
            player.dob = localMidnight(2026 - age, 1, 1);
            player.isMale = male;
            if (row.value("club", Json()).is_string()) {
                player.club = row.at("club").get<QString>();
            }
            // Read before the player joins the map, so the bibs run 1, 2, 3 without gaps, and
            // merged rows use none up.
            player.bibNumber = int(players.size()) + 1;
            co_await m_repository.insertCompPlayer(player);
            players.insert(key, player);
        }
        const Json matches = row.value("matches", Json::array());
        for (const Json& match : matches) {
            // A code that is not among the 18 event numbers is passed over without a log line, and
            // the row's other matches still count.
            if (!match.is_string() || !eventByNumber.contains(match.get<QString>())) {
                continue;
            }
            const CompRegistration registration { std::nullopt, id, eventByNumber.value(match.get<QString>()),
                player.id, QDateTime::currentDateTime() };
            // Counts just the registrations the repository reports as made, so the logged total
            // can be lower than the number of matches in the rows.
            if (co_await m_repository.registerPlayer(registration)) {
                ++registrations;
            }
        }
    }
    templateLog(tag,
        QStringLiteral("Created: %1 players (%2 cross-weapon merges), %3 events, %4 registrations, 0 relays "
                       "(manual assignment)")
            .arg(players.size())
            .arg(merges)
            .arg(events.size())
            .arg(registrations));
    co_await publish(templateName(tag), id);
    co_return competition;
}

// Stores 56 events and then fills them from the built-in relay schedule. The competition is
// returned even when that import fails, so that it can be repeated from the app; publishing alone
// depends on its success.
QCoro::Task<std::optional<Competition>> CompetitionTemplateBuilder::createStatePreChampionship()
{
    const CompetitionTemplate tag = CompetitionTemplate::statePreChampionship2026;
    std::optional<QString> logoPath;
    // The logo is optional: each failed step raises to the catch below, which logs it, and the
    // competition is made without a logo.
    try {
        QFile asset(m_assets.logo);
        if (!asset.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(QStringLiteral("Cannot read %1").arg(m_assets.logo).toStdString());
        }
        const QByteArray bytes = asset.readAll();
        const QString folder = competitionLogoFolder();
        if (!QDir().mkpath(folder)) {
            throw std::runtime_error("Cannot create the logo folder");
        }
        // The time in milliseconds keeps this copy from overwriting an earlier logo, and the
        // suffix of the source file is kept.
        const QString path = QDir(folder).filePath(QStringLiteral("logo_%1.%2")
                                                       .arg(QDateTime::currentMSecsSinceEpoch())
                                                       .arg(QFileInfo(m_assets.logo).suffix()));
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
            throw std::runtime_error("Cannot write the logo");
        }
        // Set after the write has reported all bytes, so a failed copy never ends up as the
        // competition's logo.
        logoPath = path;
    } catch (const std::exception& e) {
        templateLog(tag, QStringLiteral("Logo not copied: ") + errorText(e));
    }

    Competition competition = newCompetition(
        QStringLiteral("Northvale State Pre-Championship 2026 (Air Weapons)"), localMidnight(2026, 4, 13));
    competition.venue = QStringLiteral("Ravenport Shooting Range, Ravenport");
    competition.organizerName = QStringLiteral("Ravenport District Rifle Association");
    competition.organizerPhone = QStringLiteral("+00 000 000 0000");
    competition.level = CompetitionLevel::state;
    competition.endDate = localMidnight(2026, 4, 16);
    competition.logoPath = logoPath;
    competition.notes = QStringLiteral(
        "Conducted by the Northvale Rifle Association, organised by the Ravenport District Rifle "
        "Association.\n"
        "Chief organiser: the Association's honorary secretary.\n"
        "All matches are shot on electronic targets under ISSF rules and the organiser's match book.\n"
        "Matches start 8:30 AM daily. Reporting time 8:00 AM.");
    if (!co_await m_repository.insertCompetition(competition)) {
        co_return std::nullopt;
    }
    const QString id = competition.id;
    // Read once, so all events share the same prefix and differ by their index.
    const QString moment = QString::number(QDateTime::currentMSecsSinceEpoch());
    QList<CompEvent> events;
    for (const RuleSet ruleSet : { RuleSet::issf, RuleSet::nr }) {
        for (const EventType weapon : { EventType::airRifle10m, EventType::airPistol10m }) {
            // Gives 14 events for each weapon and rule set: ISSF rifle 0 to 13, ISSF pistol 14 to
            // 27, NR rifle 28 to 41 and NR pistol 42 to 55. The women's open ISSF pistol event is
            // sixth in its order, so its id ends in "_19" and its match number is "OC158".
            for (const auto& [category, gender] : stateEventOrder(ruleSet)) {
                CompEvent event = templateEvent(id, weapon,
                    ruleSet == RuleSet::issf ? MatchMode::match60 : MatchMode::match40, gender, category,
                    ruleSet, stateMatchNumber(weapon, category, ruleSet, gender));
                // The list's size before the append is the event's own index, so the id must be
                // set before the event is added.
                event.id = moment + QLatin1Char('_') + QString::number(events.size());
                events.append(event);
            }
        }
    }
    const int stored = co_await m_repository.bulkInsertCompEvents(events);
    // The same rule as in createOpenRealEntries: all events or no competition.
    if (stored != int(events.size())) {
        templateLog(tag,
            QStringLiteral("Only %1 of %2 events stored — removing the competition")
                .arg(stored)
                .arg(events.size()));
        co_await m_repository.deleteCompetition(id);
        co_return std::nullopt;
    }

    // Stays false until the counts read back from the database show a result, so an early failure
    // also blocks publishing.
    bool healthy = false;
    try {
        const Json pack = parseJson(readPack(m_assets.schedulePack));
        // Raises so that a pack without a schedule takes the same path as a failed import.
        if (!pack.is_object() || !pack.contains("csv") || !pack.at("csv").is_string()) {
            throw std::runtime_error("The relay schedule pack holds no schedule");
        }
        const QString text = pack.at("csv").get<QString>();
        RelayScheduleImporter importer(m_repository, m_repository.databaseHelper());
        // The importer gets just the competition id and the text, so the competition and its
        // events have to be stored before this call.
        const ScheduleImportResult report = co_await importer.importRelayScheduleCsv(id, text);
        templateLog(tag, QStringLiteral("Relay schedule import: ") + scheduleImportSummary(report));
        if (!report.warnings.isEmpty()) {
            templateLog(tag, QStringLiteral("Import warnings: %1").arg(report.warnings.size()));
            // Logs at most the first five warnings; the line above gives the full number.
            for (qsizetype i = 0; i < report.warnings.size() && i < 5; ++i) {
                templateLog(tag, QStringLiteral("WARN: ") + report.warnings.at(i));
            }
        }
        // Reported errors are logged but do not decide the outcome by themselves; the counts below
        // do.
        if (!report.errors.isEmpty()) {
            templateLog(tag, QStringLiteral("Import errors: ") + report.errors.join(QStringLiteral(", ")));
        }
        const CompetitionCounts counts = co_await m_repository.getCompetitionCounts(id);
        templateLog(tag,
            QStringLiteral(
                "DB self-check: relays=%1 assignedPlayers=%2 (expected relays=24 assignedPlayers=943)")
                .arg(counts.totalRelays)
                .arg(counts.assignedPlayers));
        // The expected figures, 24 relays and 943 players, are just logged for comparison. The
        // check itself asks for one relay and one assigned player, so an import that stored part
        // of the schedule still passes.
        healthy = counts.totalRelays >= 1 && counts.assignedPlayers >= 1;
        if (!healthy) {
            templateLog(tag,
                QStringLiteral(
                    "Import health check failed: the lane assignments did not persist. Use \"Re-import "
                    "relay schedule\" on the competition detail screen to retry."));
        }
    } catch (const std::exception& e) {
        templateLog(tag,
            QStringLiteral("Relay schedule import failed: ") + errorText(e) + QLatin1Char('\n')
                + QStringLiteral("while importing the built-in relay schedule"));
        healthy = false;
    }
    // Keeps a competition without relays or lane assignments off the web until the schedule has
    // been imported again.
    if (healthy) {
        co_await publish(templateName(tag), id);
    } else {
        templateLog(tag, QStringLiteral("Skipping initial Firebase sync — import health check failed."));
    }
    co_return competition;
}

} // namespace tarvex::competition
