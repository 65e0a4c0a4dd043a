/*
 * Creates competition records with fresh ids and converts them to and from JSON rows. Each FromMap
 * function pulls its fields through the small typed readers at the top, which throw RecordError
 * when a required field is absent or a value has the wrong form, while enum names and most flags
 * fall back quietly. The ToMap functions write the same keys back, with enums as names, flags as 1
 * or 0 and times through compDateText, whose output parseCompDate reads. The only shared state is
 * three atomic counters that keep ids apart within one millisecond.
 */
#include "competition/competition_records.h"

#include "competition/competition_labels.h"
#include "training/record_error.h"

#include <QHash>
#include <QRandomGenerator>

#include <atomic>
#include <cmath>
#include <limits>

namespace tarvex::competition
{

namespace
{

using training::RecordError;

// The message is the key followed by the complaint, as in "startDate is missing". Being noreturn,
// it lets callers use the value straight after their check.
[[noreturn]] void recordFails(const char* key, const char* what)
{
    throw RecordError(QStringLiteral("%1 %2").arg(QString::fromLatin1(key), QString::fromLatin1(what)));
}

// Absent and JSON null both give nullptr, so callers treat them alike. The pointer refers into the
// map and must not outlive it. A row that is not an object throws here, as otherwise its optional
// fields would merely seem absent.
const Json* fieldOf(const Json& map, const char* key)
{
    if (!map.is_object()) {
        throw RecordError(QStringLiteral("a competition row must be an object"));
    }
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Empty text passes; only an absent, null or non-text value throws.
QString requiredText(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr) {
        recordFails(key, "is missing");
    }
    if (!value->is_string()) {
        recordFails(key, "is not text");
    }
    return value->get<QString>();
}

// None means absent or null. A value of another type throws instead of being dropped.
std::optional<QString> optionalText(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        recordFails(key, "is not text");
    }
    return value->get<QString>();
}

// Any number, truncated toward zero.
std::optional<int> optionalInt(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        recordFails(key, "is not a number");
    }
    // Each stored number form is read as its own type and then widened to double, so one range
    // check serves all three. Rounding of huge integers does no harm, as they lie far outside the
    // int range anyway. 12.9 becomes 12 and -3.7 becomes -3.
    const double number = value->is_number_float() ? std::trunc(value->get<double>())
        : value->is_number_unsigned()              ? static_cast<double>(value->get<std::uint64_t>())
                                                   : static_cast<double>(value->get<std::int64_t>());
    // This must come before the cast, because converting an out-of-range double to int is
    // undefined. The finite test also stops NaN, which would pass both comparisons.
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max()) {
        recordFails(key, "is out of range");
    }
    return static_cast<int>(number);
}

int requiredInt(const Json& map, const char* key)
{
    const std::optional<int> value = optionalInt(map, key);
    if (!value) {
        recordFails(key, "is missing");
    }
    return *value;
}

// Row ids must be integers.
std::optional<qint64> optionalRowId(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Non-negative integers parsed from JSON are held as unsigned, so ordinary ids take this
    // branch. Those above the qint64 maximum are refused, since the cast would turn them negative.
    if (value->is_number_unsigned()) {
        const auto id = value->get<std::uint64_t>();
        if (id > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            recordFails(key, "is out of range");
        }
        return static_cast<qint64>(id);
    }
    // What remains is a signed integer or no integer at all. A float is refused even when whole,
    // so 7.0 is not a valid id, and nothing is rounded to another row's id.
    if (!value->is_number_integer()) {
        recordFails(key, "is not an integer");
    }
    return value->get<qint64>();
}

qint64 requiredRowId(const Json& map, const char* key)
{
    const std::optional<qint64> value = optionalRowId(map, key);
    if (!value) {
        recordFails(key, "is missing");
    }
    return *value;
}

// Integers are accepted too: a stored 10 reads as 10.0.
std::optional<double> optionalReal(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        recordFails(key, "is not a number");
    }
    return value->get<double>();
}

double requiredReal(const Json& map, const char* key)
{
    const std::optional<double> value = optionalReal(map, key);
    if (!value) {
        recordFails(key, "is missing");
    }
    return *value;
}

// True only for the number 1: a JSON true, text and other numbers read false.
bool storedFlag(const Json& map, const char* key)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr || !value->is_number()) {
        return false;
    }
    // The comparison is made in the stored type, because reading 1.5 as an integer would give 1
    // and set the flag.
    if (value->is_number_float()) {
        return value->get<double>() == 1.0;
    }
    if (value->is_number_unsigned()) {
        return value->get<std::uint64_t>() == 1;
    }
    return value->get<std::int64_t>() == 1;
}

// Only an absent or null field gives none. Text that is present but unreadable throws, and that
// includes empty text.
std::optional<QDateTime> optionalDate(const Json& map, const char* key)
{
    const std::optional<QString> text = optionalText(map, key);
    if (!text) {
        return std::nullopt;
    }
    std::optional<QDateTime> time = parseCompDate(*text);
    if (!time) {
        recordFails(key, "is not a date");
    }
    return time;
}

QDateTime requiredDate(const Json& map, const char* key)
{
    const std::optional<QDateTime> time = optionalDate(map, key);
    if (!time) {
        recordFails(key, "is missing");
    }
    return *time;
}

// An absent value, a non-text value and an unknown name all give the fallback, so such a row still
// loads. Writing the record back then stores the fallback's name in place of the original text.
template <typename E> E enumField(const Json& map, const char* key, E fallback)
{
    const Json* value = fieldOf(map, key);
    if (value == nullptr || !value->is_string()) {
        return fallback;
    }
    return training::tryFromValueName<E>(value->get<QString>()).value_or(fallback);
}

Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json();
}

Json intOrNull(const std::optional<int>& number)
{
    return number ? Json(*number) : Json();
}

Json dateOrNull(const std::optional<QDateTime>& time)
{
    return time ? Json(compDateText(*time)) : Json();
}

// The result is a JSON string holding the array's text, not an array. An empty list gives "[]",
// which decodeNameList turns back into an empty list.
Json nameListText(const QStringList& names)
{
    Json list = Json::array();
    for (const QString& name : names) {
        list.push_back(name);
    }
    return list.dump();
}

QString epochMsText()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// fetch_add returns the value before the increment, so two ids made in the same millisecond end
// in, say, "_0" and "_1", even when threads call at once. Counters restart at zero with each run,
// and the time part then tells the runs apart.
QString countedId(std::atomic<int>& counter)
{
    return epochMsText() + QLatin1Char('_') + QString::number(counter.fetch_add(1));
}

// Each kind of record counts separately, so ids are distinct within a kind, but an event and a
// player can carry the same text.
std::atomic<int> g_compEventIds { 0 };
std::atomic<int> g_compPlayerIds { 0 };
std::atomic<int> g_relayGroupIds { 0 };

} // namespace

QString competitionIdNow()
{
    // The bound is exclusive, so the tail runs from 0 to 99998. Ids made in the same millisecond
    // are told apart by this random part alone.
    return epochMsText() + QLatin1Char('_') + QString::number(QRandomGenerator::global()->bounded(99999));
}

QString compEventIdNow()
{
    return countedId(g_compEventIds);
}

QString compPlayerIdNow()
{
    return countedId(g_compPlayerIds);
}

QString relayGroupIdNow()
{
    return countedId(g_relayGroupIds);
}

// The hash separates groups and the "_R" number separates the relays of one group, so relays
// created together in one millisecond differ as long as their numbers do.
QString relayIdNow(const QString& relayGroupId, int relayNumber)
{
    // A fixed seed: stable for the run, whatever the process-wide hash seed.
    return epochMsText() + QLatin1Char('_') + QString::number(qHash(relayGroupId, 0)) + QStringLiteral("_R")
        + QString::number(relayNumber);
}

Competition newCompetition(const QString& name, const QDateTime& startDate)
{
    Competition competition;
    competition.id = competitionIdNow();
    competition.name = name;
    competition.startDate = startDate;
    competition.createdAt = QDateTime::currentDateTime();
    // Copied instead of reading the clock again, so a new competition has exactly equal creation
    // and update times.
    competition.updatedAt = competition.createdAt;
    return competition;
}

// Match number, finals flag and status are not set here and keep the record's own defaults.
CompEvent newCompEvent(const QString& competitionId, training::EventType eventType,
    training::MatchMode matchType, Gender gender, ParticipantCategory category, RuleSet ruleSet)
{
    CompEvent event;
    event.id = compEventIdNow();
    event.competitionId = competitionId;
    event.eventType = eventType;
    event.matchType = matchType;
    event.gender = gender;
    event.participantCategory = category;
    event.ruleSet = ruleSet;
    event.createdAt = QDateTime::currentDateTime();
    return event;
}

// National and international competitions use ISSF rules; every other level uses NR.
RuleSet ruleSetForLevel(CompetitionLevel level)
{
    return level == CompetitionLevel::national || level == CompetitionLevel::international ? RuleSet::issf
                                                                                           : RuleSet::nr;
}

// Sixty shots need both the ISSF rule set and the 40-shot option switched off. Under NR the result
// is 40 shots whatever the option says.
training::MatchMode defaultMatchType(RuleSet ruleSet, bool useIssf40Shot)
{
    return ruleSet == RuleSet::issf && !useIssf40Shot ? training::MatchMode::match60
                                                      : training::MatchMode::match40;
}

CompPlayer newCompPlayer(const QString& competitionId, const QString& name)
{
    CompPlayer player;
    player.id = compPlayerIdNow();
    player.competitionId = competitionId;
    player.name = name;
    player.createdAt = QDateTime::currentDateTime();
    return player;
}

// The event type is plain text here, not the EventType enum, and is stored without a check.
RelayGroup newRelayGroup(const QString& competitionId, const QString& eventType)
{
    RelayGroup group;
    group.id = relayGroupIdNow();
    group.competitionId = competitionId;
    group.eventType = eventType;
    return group;
}

Relay newRelay(const QString& relayGroupId, int relayNumber)
{
    Relay relay;
    relay.id = relayIdNow(relayGroupId, relayNumber);
    relay.relayGroupId = relayGroupId;
    relay.relayNumber = relayNumber;
    return relay;
}

// Writes the local time with no offset, such as "2024-03-05T09:07:04.005", so parseCompDate takes
// the text as local time again.
QString compDateText(const QDateTime& time)
{
    // QDateTime holds milliseconds, so the microsecond digits never apply.
    const QDateTime local = time.toLocalTime();
    const QDate day = local.date();
    const QTime clock = local.time();
    // The digit writer below fits only valid times with four-digit years; the rest goes to Qt's
    // own formatter.
    if (!day.isValid() || !clock.isValid() || day.year() < 1000 || day.year() > 9999) {
        return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // The same digits as that pattern gives, written without QLocale's pattern reader: it was a sixth
    // of a large entry list's import, where every player and registration carries a time.
    QString text(23, QLatin1Char('-'));
    // The raw pointer stays valid because the string is neither copied nor resized while the
    // fields are being written.
    QChar* const out = text.data();
    // Each field's digits end at its place; the separators between are put after.
    const auto put = [out](int value, int end, int digits) {
        // Digits are filled from the right and leading places get zeros: put(5, 10, 2) writes '5'
        // at index 9 and '0' at index 8. A value with more digits than its field would lose its
        // leading ones.
        for (int i = end - 1; i >= end - digits; --i) {
            out[i] = QLatin1Char(static_cast<char>('0' + value % 10));
            value /= 10;
        }
    };
    // The second argument is the index just past the field: the year fills 0 to 3, the month 5 to
    // 6, and the milliseconds 20 to 22.
    put(day.year(), 4, 4);
    put(day.month(), 7, 2);
    put(day.day(), 10, 2);
    put(clock.hour(), 13, 2);
    put(clock.minute(), 16, 2);
    put(clock.second(), 19, 2);
    put(clock.msec(), 23, 3);
    // Indexes 4 and 7 need no write, as the string was created full of dashes.
    text[10] = QLatin1Char('T');
    text[13] = QLatin1Char(':');
    text[16] = QLatin1Char(':');
    text[19] = QLatin1Char('.');
    return text;
}

// Returns local time, or none for text that is not a date. Text with "Z" or an offset is converted
// to local time; text without one is taken as local already.
std::optional<QDateTime> parseCompDate(const QString& text)
{
    QString iso = text.trimmed();
    // Index 10 is just past "yyyy-MM-dd", so "2024-03-05 09:00" gets the ISO separator while
    // spaces elsewhere are untouched.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' ')) {
        iso[10] = QLatin1Char('T');
    }
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid()) {
        // Text that does not read as a date with a time is tried as a date alone. startOfDay gives
        // the first moment that exists on that day, which matters where a clock change skips
        // midnight.
        const QDate day = QDate::fromString(iso, Qt::ISODate);
        if (!day.isValid()) {
            return std::nullopt;
        }
        time = day.startOfDay();
    }
    // Conversion comes before the year check because compDateText writes the local year: a UTC
    // time late on 31 December 9999 can fall in year 10000 locally.
    time = time.toLocalTime();
    // Four-digit years only, so that what is written reads back.
    if (time.date().year() < 1 || time.date().year() > 9999) {
        return std::nullopt;
    }
    return time;
}

// Accepts both a JSON array and text containing one, the form nameListText writes. Null, blank
// text and content that decodes to something other than an array give an empty list.
QStringList decodeNameList(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    // An array is dumped to text first, so both forms go through the same parsing below.
    const QString text
        = (value.is_string() ? value.get<QString>() : QString::fromStdString(value.dump())).trimmed();
    if (text.isEmpty() || text == QLatin1String("[]")) {
        return {};
    }
    const Json decoded = parseJson(text);
    if (!decoded.is_array()) {
        return {};
    }
    QStringList names;
    for (const Json& element : decoded) {
        // Elements that are not text are kept as their JSON text, while nulls and empty names are
        // dropped: ["A", 7, null, ""] gives "A" and "7".
        QString name;
        if (element.is_string()) {
            name = element.get<QString>();
        } else if (!element.is_null()) {
            name = QString::fromStdString(element.dump());
        }
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

// Id, name, start date and both timestamps must be present or the whole row is refused. An unknown
// status reads as created and an unknown level as club.
Competition competitionFromMap(const Json& map)
{
    Competition c;
    c.id = requiredText(map, "id");
    c.name = requiredText(map, "name");
    c.venue = optionalText(map, "venue");
    c.startDate = requiredDate(map, "startDate");
    c.endDate = optionalDate(map, "endDate");
    c.status = enumField(map, "status", CompetitionStatus::created);
    c.level = enumField(map, "level", CompetitionLevel::club);
    c.organizerName = optionalText(map, "organizerName");
    c.organizerPhone = optionalText(map, "organizerPhone");
    c.notes = optionalText(map, "notes");
    c.logoPath = optionalText(map, "logoPath");
    c.useDecimalScoringForAR = storedFlag(map, "useDecimalScoringForAR");
    c.useIssf40Shot = storedFlag(map, "useIssf40Shot");
    // The list is decoded only when the field exists, since fieldOf returns nullptr for an absent
    // or null one.
    const Json* officers = fieldOf(map, "rangeOfficers");
    c.rangeOfficers = officers ? decodeNameList(*officers) : QStringList();
    const Json* jury = fieldOf(map, "juryMembers");
    c.juryMembers = jury ? decodeNameList(*jury) : QStringList();
    c.createdAt = requiredDate(map, "createdAt");
    c.updatedAt = requiredDate(map, "updatedAt");
    return c;
}

// Absent optional values are written as null and not left out, so a row has the same keys whatever
// is set. The readers take null as none.
Json competitionToMap(const Competition& c)
{
    return Json { { "id", c.id }, { "name", c.name }, { "venue", textOrNull(c.venue) },
        { "startDate", compDateText(c.startDate) }, { "endDate", dateOrNull(c.endDate) },
        { "status", training::valueName(c.status) }, { "level", training::valueName(c.level) },
        { "organizerName", textOrNull(c.organizerName) }, { "organizerPhone", textOrNull(c.organizerPhone) },
        { "notes", textOrNull(c.notes) }, { "logoPath", textOrNull(c.logoPath) },
        { "useDecimalScoringForAR", c.useDecimalScoringForAR ? 1 : 0 },
        { "useIssf40Shot", c.useIssf40Shot ? 1 : 0 }, { "rangeOfficers", nameListText(c.rangeOfficers) },
        { "juryMembers", nameListText(c.juryMembers) }, { "createdAt", compDateText(c.createdAt) },
        { "updatedAt", compDateText(c.updatedAt) } };
}

// The enum fields each have a fallback, so a row with unknown names loads as a men's open 10m air
// pistol 60 event under ISSF rules. Ids and the creation date have none and throw.
CompEvent compEventFromMap(const Json& map)
{
    CompEvent e;
    e.id = requiredText(map, "id");
    e.competitionId = requiredText(map, "competitionId");
    e.eventType = enumField(map, "eventType", training::EventType::airPistol10m);
    e.matchType = enumField(map, "matchType", training::MatchMode::match60);
    e.gender = enumField(map, "gender", Gender::men);
    e.participantCategory = enumField(map, "participantCategory", ParticipantCategory::open);
    e.ruleSet = enumField(map, "ruleSet", RuleSet::issf);
    e.matchNumber = optionalText(map, "matchNumber");
    e.finalsEnabled = storedFlag(map, "finalsEnabled");
    e.status = enumField(map, "status", CompEventStatus::pending);
    e.createdAt = requiredDate(map, "createdAt");
    return e;
}

// The keys must match those in compEventFromMap exactly: a misspelt enum or flag key would raise
// no error on reading but yield the fallback or false.
Json compEventToMap(const CompEvent& e)
{
    return Json { { "id", e.id }, { "competitionId", e.competitionId },
        { "eventType", training::valueName(e.eventType) }, { "matchType", training::valueName(e.matchType) },
        { "gender", training::valueName(e.gender) },
        { "participantCategory", training::valueName(e.participantCategory) },
        { "ruleSet", training::valueName(e.ruleSet) }, { "matchNumber", textOrNull(e.matchNumber) },
        { "finalsEnabled", e.finalsEnabled ? 1 : 0 }, { "status", training::valueName(e.status) },
        { "createdAt", compDateText(e.createdAt) } };
}

CompPlayer compPlayerFromMap(const Json& map)
{
    CompPlayer p;
    p.id = requiredText(map, "id");
    p.competitionId = requiredText(map, "competitionId");
    p.name = requiredText(map, "name");
    const Json* dob = fieldOf(map, "dob");
    // More lenient than the other dates: an unreadable or non-text birth date is dropped, so it
    // does not stop the player from loading.
    p.dob = dob && dob->is_string() ? parseCompDate(dob->get<QString>()) : std::nullopt;
    const Json* gender = fieldOf(map, "gender");
    // "male", "Male" and the number 1 mean male; anything else, a missing value included, means
    // female. Floats are tested apart because 1.9 read as an integer would give 1 and count as
    // male.
    p.isMale = gender
        && ((gender->is_string()
                && (gender->get<QString>() == QLatin1String("male")
                    || gender->get<QString>() == QLatin1String("Male")))
            || (gender->is_number() && !gender->is_number_float() && gender->get<std::int64_t>() == 1)
            || (gender->is_number_float() && gender->get<double>() == 1.0));
    p.club = optionalText(map, "club");
    p.district = optionalText(map, "district");
    p.state = optionalText(map, "state");
    p.country = optionalText(map, "country");
    p.bibNumber = optionalInt(map, "bibNumber");
    p.isPara = storedFlag(map, "isPara");
    p.isDeaf = storedFlag(map, "isDeaf");
    p.nraiId = optionalText(map, "nraiId");
    p.mobile = optionalText(map, "mobile");
    p.email = optionalText(map, "email");
    const std::optional<QDateTime> created = optionalDate(map, "createdAt");
    // Only an absent creation date is replaced by the present time. One that is there but
    // unreadable has already thrown in optionalDate.
    p.createdAt = created ? *created : QDateTime::currentDateTime();
    return p;
}

// Gender is written as "male" or "female" whatever form was read, so a row that held 1 comes back
// as text.
Json compPlayerToMap(const CompPlayer& p)
{
    return Json { { "id", p.id }, { "competitionId", p.competitionId }, { "name", p.name },
        { "dob", dateOrNull(p.dob) }, { "gender", p.isMale ? "male" : "female" },
        { "club", textOrNull(p.club) }, { "district", textOrNull(p.district) },
        { "state", textOrNull(p.state) }, { "country", textOrNull(p.country) },
        { "bibNumber", intOrNull(p.bibNumber) }, { "isPara", p.isPara ? 1 : 0 },
        { "isDeaf", p.isDeaf ? 1 : 0 }, { "nraiId", textOrNull(p.nraiId) },
        { "mobile", textOrNull(p.mobile) }, { "email", textOrNull(p.email) },
        { "createdAt", compDateText(p.createdAt) } };
}

CompRegistration registrationFromMap(const Json& map)
{
    CompRegistration r;
    // The id may be absent, as in a registration that has not been given a row id.
    r.id = optionalRowId(map, "id");
    r.competitionId = requiredText(map, "competitionId");
    r.compEventId = requiredText(map, "compEventId");
    r.playerId = requiredText(map, "playerId");
    r.registeredAt = requiredDate(map, "registeredAt");
    return r;
}

Json registrationToMap(const CompRegistration& r)
{
    Json map = Json::object();
    // Without an id the key is left out entirely, unlike optional text in other rows, which
    // becomes null.
    if (r.id) {
        map["id"] = *r.id;
    }
    map["competitionId"] = r.competitionId;
    map["compEventId"] = r.compEventId;
    map["playerId"] = r.playerId;
    map["registeredAt"] = compDateText(r.registeredAt);
    return map;
}

// The filters are kept as plain text and not checked against the enum names, so an unknown filter
// survives a read and a write unchanged.
RelayGroup relayGroupFromMap(const Json& map)
{
    RelayGroup g;
    g.id = requiredText(map, "id");
    g.competitionId = requiredText(map, "competitionId");
    g.eventType = requiredText(map, "eventType");
    g.name = optionalText(map, "name");
    g.filterRuleSet = optionalText(map, "filterRuleSet");
    g.filterWeapon = optionalText(map, "filterWeapon");
    g.filterGender = optionalText(map, "filterGender");
    g.filterIncludePara = storedFlag(map, "filterIncludePara");
    g.filterIncludeDeaf = storedFlag(map, "filterIncludeDeaf");
    // Groups without a stored order get 0 and so share one position.
    g.sortOrder = optionalInt(map, "sortOrder").value_or(0);
    g.isCombined = storedFlag(map, "isCombined");
    return g;
}

Json relayGroupToMap(const RelayGroup& g)
{
    return Json { { "id", g.id }, { "competitionId", g.competitionId }, { "eventType", g.eventType },
        { "name", textOrNull(g.name) }, { "filterRuleSet", textOrNull(g.filterRuleSet) },
        { "filterWeapon", textOrNull(g.filterWeapon) }, { "filterGender", textOrNull(g.filterGender) },
        { "filterIncludePara", g.filterIncludePara ? 1 : 0 },
        { "filterIncludeDeaf", g.filterIncludeDeaf ? 1 : 0 }, { "sortOrder", g.sortOrder },
        { "isCombined", g.isCombined ? 1 : 0 } };
}

Relay relayFromMap(const Json& map)
{
    Relay r;
    r.id = requiredText(map, "id");
    // Older files name the group by its former key.
    r.relayGroupId
        = fieldOf(map, "relayGroupId") ? requiredText(map, "relayGroupId") : requiredText(map, "compEventId");
    // A relay without a number is refused, while a missing target count below reads as 0.
    r.relayNumber = requiredInt(map, "relayNumber");
    r.status = enumField(map, "status", RelayStatus::pending);
    r.targetCount = optionalInt(map, "targetCount").value_or(0);
    r.scheduledDay = optionalInt(map, "scheduledDay");
    r.scheduledTime = optionalText(map, "scheduledTime");
    r.dayLabel = optionalText(map, "dayLabel");
    r.endReason = optionalText(map, "endReason");
    r.startedAt = optionalDate(map, "startedAt");
    r.completedAt = optionalDate(map, "completedAt");
    // Read as an integer, not through storedFlag, so the rules differ: 1.9 truncates to 1 and
    // locks the relay, and a JSON true throws where other flags would read false.
    r.isLocked = optionalInt(map, "isLocked").value_or(0) == 1;
    return r;
}

// Only "relayGroupId" is written, so a row read by its former key is stored under the present one.
Json relayToMap(const Relay& r)
{
    return Json { { "id", r.id }, { "relayGroupId", r.relayGroupId }, { "relayNumber", r.relayNumber },
        { "status", training::valueName(r.status) }, { "targetCount", r.targetCount },
        { "scheduledDay", intOrNull(r.scheduledDay) }, { "scheduledTime", textOrNull(r.scheduledTime) },
        { "dayLabel", textOrNull(r.dayLabel) }, { "startedAt", dateOrNull(r.startedAt) },
        { "completedAt", dateOrNull(r.completedAt) }, { "endReason", textOrNull(r.endReason) },
        { "isLocked", r.isLocked ? 1 : 0 } };
}

Assignment assignmentFromMap(const Json& map)
{
    Assignment a;
    a.id = optionalRowId(map, "id");
    a.relayId = requiredText(map, "relayId");
    a.playerId = requiredText(map, "playerId");
    a.laneNumber = requiredInt(map, "laneNumber");
    a.status = enumField(map, "status", AssignmentStatus::assigned);
    // Absent scores and counts start at zero, so an assignment with no results yet loads normally.
    a.totalScore = optionalReal(map, "totalScore").value_or(0.0);
    a.totalDecimalScore = optionalReal(map, "totalDecimalScore").value_or(0.0);
    a.innerTens = optionalInt(map, "innerTens").value_or(0);
    a.shotsFired = optionalInt(map, "shotsFired").value_or(0);
    a.bibNumber = optionalInt(map, "bibNumber");
    a.endReason = optionalText(map, "endReason");
    a.completedAt = optionalDate(map, "completedAt");
    const Json* event = fieldOf(map, "eventType");
    // An unknown event type becomes none. No default is substituted, so an assignment does not
    // pass for one of another event.
    a.eventType = event && event->is_string()
        ? training::tryFromValueName<training::EventType>(event->get<QString>())
        : std::nullopt;
    return a;
}

// The id key is left out when there is none; the other optional values are written as null.
Json assignmentToMap(const Assignment& a)
{
    Json map = Json::object();
    if (a.id) {
        map["id"] = *a.id;
    }
    map["relayId"] = a.relayId;
    map["playerId"] = a.playerId;
    map["laneNumber"] = a.laneNumber;
    map["status"] = training::valueName(a.status);
    map["totalScore"] = a.totalScore;
    map["totalDecimalScore"] = a.totalDecimalScore;
    map["innerTens"] = a.innerTens;
    map["shotsFired"] = a.shotsFired;
    map["completedAt"] = dateOrNull(a.completedAt);
    map["bibNumber"] = intOrNull(a.bibNumber);
    map["endReason"] = textOrNull(a.endReason);
    map["eventType"] = a.eventType ? Json(training::valueName(*a.eventType)) : Json();
    return map;
}

// A shot needs its assignment, numbers, position, scores and time, or it is refused. The
// assignment is given by integer row id, unlike the text ids of relays and players. A field added
// to the record must be named here as well, or it silently keeps its default.
CompShot compShotFromMap(const Json& map)
{
    // Every field named, so the record's default time (the clock read in local time, a time-zone
    // lookup per shot) is never made only to be replaced.
    return CompShot { .id = optionalRowId(map, "id"),
        .assignmentId = requiredRowId(map, "assignmentId"),
        .shotNumber = requiredInt(map, "shotNumber"),
        .seriesNumber = requiredInt(map, "seriesNumber"),
        .x = requiredReal(map, "x"),
        .y = requiredReal(map, "y"),
        .score = requiredReal(map, "score"),
        .decimalScore = requiredReal(map, "decimalScore"),
        .isInnerTen = storedFlag(map, "isInnerTen"),
        .isSighter = storedFlag(map, "isSighter"),
        .isVoided = storedFlag(map, "isVoided"),
        .voidReason = optionalText(map, "voidReason"),
        .timestamp = requiredDate(map, "timestamp"),
        .targetN = optionalInt(map, "targetN") };
}

// Id, void reason and target number appear only when set, so the keys vary from shot to shot.
// compShotFromMap reads a missing one as none.
Json compShotToMap(const CompShot& s)
{
    Json map = Json::object();
    if (s.id) {
        map["id"] = *s.id;
    }
    map["assignmentId"] = s.assignmentId;
    map["shotNumber"] = s.shotNumber;
    map["seriesNumber"] = s.seriesNumber;
    map["x"] = s.x;
    map["y"] = s.y;
    map["score"] = s.score;
    map["decimalScore"] = s.decimalScore;
    map["isInnerTen"] = s.isInnerTen ? 1 : 0;
    map["isSighter"] = s.isSighter ? 1 : 0;
    map["isVoided"] = s.isVoided ? 1 : 0;
    if (s.voidReason) {
        map["voidReason"] = s.voidReason->toStdString();
    }
    map["timestamp"] = compDateText(s.timestamp);
    if (s.targetN) {
        map["targetN"] = *s.targetN;
    }
    return map;
}

QString textForm(const Competition& competition)
{
    // Both values go into a single arg call, which replaces the markers in one pass, so a name
    // containing "%2" is not filled in by the status.
    return QStringLiteral("Competition(%1, %2)").arg(competition.name, enumText(competition.status));
}

QString textForm(const CompEvent& event)
{
    return QStringLiteral("CompEvent(%1)").arg(compEventShortLabel(event));
}

QString textForm(const CompPlayer& player)
{
    // A player without a BIB shows the word "null".
    return QStringLiteral("CompPlayer(%1, bib: %2)")
        .arg(player.name, player.bibNumber ? QString::number(*player.bibNumber) : QStringLiteral("null"));
}

QString textForm(const RelayGroup& group)
{
    return QStringLiteral("RelayGroup(%1)").arg(relayGroupDisplayName(group));
}

QString textForm(const Relay& relay)
{
    // Chained calls fill the lowest marker first: the number takes %1, and being digits only it
    // cannot add a marker before the status is inserted.
    return QStringLiteral("Relay #%1 (%2)").arg(relay.relayNumber).arg(enumText(relay.status));
}

QString textForm(const Assignment& assignment)
{
    return QStringLiteral("Assignment(lane %1, %2)")
        .arg(assignment.laneNumber)
        .arg(enumText(assignment.status));
}

QString textForm(const CompShot& shot)
{
    // Whole scores get one decimal, so 10 prints as "10.0". Others use the default six significant
    // digits: 10.4 stays "10.4" and 10.45678 becomes "10.4568". From 1e15 upwards the default form
    // gives an exponent instead of a long row of digits.
    const QString score = shot.score == std::trunc(shot.score) && std::abs(shot.score) < 1e15
        ? QString::number(shot.score, 'f', 1)
        : QString::number(shot.score);
    return QStringLiteral("CompShot(#%1, score: %2)").arg(shot.shotNumber).arg(score);
}

} // namespace tarvex::competition
