/*
 * Turns competition values into the text and numbers shown for events, relay groups and players.
 * Two tables indexed by enumerator supply the wording, and the title builders join those pieces
 * with gender, shot count and rule set. Distance and discipline are parsed back out of the long
 * event name, so the table text is also data. A player's category comes from para or deaf status
 * first, then from age. The schedule functions split a competition into numbered days of 24 hours.
 */
#include "competition/competition_labels.h"

#include "training/match_mode_titles.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tarvex::competition
{

namespace
{

struct EventTypeLabels {
    // Has to start with the distance and a space, as in "25m ", because eventDistance and
    // disciplineLabel read that prefix.
    const char* longName;
    const char* shortCode;
};

// By EventType, in declared order.
constexpr std::array<EventTypeLabels, 9> kEventTypeLabels { {
    { "10m Air Pistol", "AP 10m" },
    { "10m Air Rifle", "AR 10m" },
    { "25m Sports Pistol", "SP 25m" },
    { "25m Standard Pistol", "STP 25m" },
    { "25m Centre Fire Pistol", "CFP 25m" },
    { "25m Rapid Fire Pistol", "RFP 25m" },
    { "50m Rifle Prone", "R 50m Prone" },
    { "50m Rifle 3P", "R 50m 3P" },
    { "50m Free Pistol", "FP 50m" },
} };

struct CategoryLabels {
    // Empty for open, so callers either leave the category out or put their own word in its place.
    const char* title;
    const char* shortLabel;
};

// By ParticipantCategory, in declared order.
constexpr std::array<CategoryLabels, 10> kCategoryLabels { {
    { "", "Sr" },
    { "Junior", "Jr" },
    { "Youth", "Y" },
    { "Sub Youth", "SY" },
    { "Masters", "Mas" },
    { "Senior Masters", "SMas" },
    { "Super Masters", "SpMas" },
    { "Para", "Para" },
    { "Deaf", "Deaf" },
    { "Services", "Svc" },
} };

const EventTypeLabels& eventLabels(training::EventType eventType)
{
    // The unsigned cast turns a negative value into a huge index, so one bounds check covers both
    // ends and out-of-range values use row 0.
    const auto index = static_cast<std::size_t>(eventType);
    return kEventTypeLabels[index < kEventTypeLabels.size() ? index : 0];
}

const CategoryLabels& categoryLabels(ParticipantCategory category)
{
    const auto index = static_cast<std::size_t>(category);
    return kCategoryLabels[index < kCategoryLabels.size() ? index : 0];
}

QString ruleSetCode(RuleSet ruleSet)
{
    return ruleSet == RuleSet::nr ? QStringLiteral("NR") : QStringLiteral("ISSF");
}

// An absent filter and the exact text "both" each mean no restriction. A true result also
// guarantees a value, which lets relayGroupDisplayName dereference the filter.
bool restricts(const std::optional<QString>& filter)
{
    return filter && *filter != QLatin1String("both");
}

} // namespace

QString eventTypeDisplayName(training::EventType eventType)
{
    return QString::fromUtf8(eventLabels(eventType).longName);
}

QString competitionLevelLabel(CompetitionLevel level)
{
    switch (level) {
    case CompetitionLevel::club:
        return QStringLiteral("Club");
    case CompetitionLevel::district:
        return QStringLiteral("District");
    case CompetitionLevel::state:
        return QStringLiteral("State");
    case CompetitionLevel::national:
        return QStringLiteral("National");
    case CompetitionLevel::international:
        return QStringLiteral("International");
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new level is left out of the switch.
    return QStringLiteral("Club");
}

QString eventTypeShortCode(training::EventType eventType)
{
    return QString::fromUtf8(eventLabels(eventType).shortCode);
}

int shotCountForMatch(training::MatchMode matchType)
{
    switch (matchType) {
    case training::MatchMode::practice:
        return 999;
    case training::MatchMode::match40:
        return 40;
    case training::MatchMode::finals:
    case training::MatchMode::txFinalsComp:
    case training::MatchMode::shadowFinals:
        return 24;
    // A match mode not named above counts as 60 shots, so a new mode of another length needs its
    // own case.
    default:
        return 60;
    }
}

QString categoryTitle(ParticipantCategory category)
{
    return QString::fromUtf8(categoryLabels(category).title);
}

QString categoryShortLabel(ParticipantCategory category)
{
    return QString::fromUtf8(categoryLabels(category).shortLabel);
}

// Match number "12", women, 10m air rifle, match40, junior and nr give "12 - Women's 10m Air Rifle
// 40 - Junior (NR)". Without a match number the title starts at the gender.
QString compEventTitle(const CompEvent& event)
{
    QString title;
    if (event.matchNumber) {
        title += *event.matchNumber + QStringLiteral(" - ");
    }
    title += event.gender == Gender::women ? QStringLiteral("Women") : QStringLiteral("Men");
    title += QStringLiteral("'s ") + eventTypeDisplayName(event.eventType) + QLatin1Char(' ')
        + QString::number(shotCountForMatch(event.matchType));
    if (event.participantCategory != ParticipantCategory::open) {
        title += QStringLiteral(" - ") + categoryTitle(event.participantCategory);
    }
    return title + QStringLiteral(" (") + ruleSetCode(event.ruleSet) + QLatin1Char(')');
}

// The same event as above becomes "12 AR 10m 40 W Jr NR". Unlike the full title, the open category
// is written out here, as "Sr".
QString compEventShortLabel(const CompEvent& event)
{
    QString label;
    if (event.matchNumber) {
        label += *event.matchNumber + QLatin1Char(' ');
    }
    label += eventTypeShortCode(event.eventType) + QLatin1Char(' ')
        + QString::number(shotCountForMatch(event.matchType)) + QLatin1Char(' ');
    label += (event.gender == Gender::women ? QStringLiteral("W") : QStringLiteral("M")) + QLatin1Char(' ');
    label += categoryShortLabel(event.participantCategory) + QLatin1Char(' ');
    return label + ruleSetCode(event.ruleSet);
}

// An explicit name wins over everything, then the combined flag; only after that is a name built
// from the filters. Weapon "Rifle", rule set "nr", gender "both" and para included, for a 10m air
// rifle event, give "AR 10m · Air Rifle - NR - Para Relays".
QString relayGroupDisplayName(const RelayGroup& group)
{
    if (group.name) {
        return *group.name;
    }
    if (group.isCombined) {
        return QStringLiteral("All Relays");
    }
    QStringList parts;
    if (restricts(group.filterWeapon)) {
        parts.append(*group.filterWeapon == QLatin1String("Rifle") ? QStringLiteral("Air Rifle")
                                                                   : QStringLiteral("Air Pistol"));
    }
    if (restricts(group.filterRuleSet)) {
        parts.append(group.filterRuleSet->toUpper());
    }
    if (restricts(group.filterGender)) {
        parts.append(
            *group.filterGender == QLatin1String("men") ? QStringLiteral("Men") : QStringLiteral("Women"));
    }
    if (group.filterIncludePara) {
        parts.append(QStringLiteral("Para"));
    }
    if (group.filterIncludeDeaf) {
        parts.append(QStringLiteral("Deaf"));
    }
    // The group keeps its event type as text, so a name that does not parse is treated as 10m air
    // rifle.
    const training::EventType eventType = training::tryFromValueName<training::EventType>(group.eventType)
                                              .value_or(training::EventType::airRifle10m);
    if (parts.isEmpty()) {
        return eventTypeDisplayName(eventType) + QStringLiteral(" Relays");
    }
    return eventTypeShortCode(eventType) + QStringLiteral(" · ") + parts.join(QStringLiteral(" - "))
        + QStringLiteral(" Relays");
}

int eventDistance(training::EventType eventType)
{
    const QString name = eventTypeDisplayName(eventType);
    // Anything that starts with neither "50m" nor "25m" is taken as 10.
    return name.startsWith(QLatin1String("50m")) ? 50 : name.startsWith(QLatin1String("25m")) ? 25 : 10;
}

QString eventWeaponLabel(training::EventType eventType)
{
    switch (eventType) {
    case training::EventType::airRifle10m:
    case training::EventType::rifleProne50m:
    case training::EventType::rifle3P50m:
        return QStringLiteral("Rifle");
    // Rifle events are listed explicitly, so a new rifle type must be added above or it is
    // labelled a pistol.
    default:
        return QStringLiteral("Pistol");
    }
}

QString disciplineLabel(training::EventType eventType)
{
    // Static, so the pattern is compiled once. The anchor limits removal to the leading distance:
    // "25m Sports Pistol" becomes "Sports Pistol".
    static const QRegularExpression distance(QStringLiteral("^\\d+m "));
    QString name = eventTypeDisplayName(eventType);
    return name.remove(distance);
}

QString categoryLabel(ParticipantCategory category)
{
    return category == ParticipantCategory::open ? QStringLiteral("Senior") : categoryTitle(category);
}

QString ruleSetLabel(RuleSet ruleSet)
{
    return ruleSetCode(ruleSet);
}

QString genderLabel(Gender gender)
{
    return gender == Gender::women ? QStringLiteral("Women") : QStringLiteral("Men");
}

QString matchTypeLabel(training::MatchMode matchType)
{
    return training::matchModeTitle(matchType);
}

QString genderCategoryLabel(const CompPlayer& player, int referenceYear)
{
    return genderLabel(player.isMale ? Gender::men : Gender::women) + QLatin1Char(' ')
        + categoryLabel(categoryForPlayer(player, referenceYear));
}

// Ignores case and looks for the text anywhere in the name, club or bib number, so "1" finds bibs
// 1, 10 and 21. Empty text matches every player.
bool matchesPlayerSearch(const CompPlayer& player, const QString& text)
{
    if (text.isEmpty()) {
        return true;
    }
    const QString q = text.toLower();
    return player.name.toLower().contains(q) || (player.club && player.club->toLower().contains(q))
        || (player.bibNumber && QString::number(*player.bibNumber).contains(q));
}

// Thresholds run from highest to lowest and the first hit wins, so their order matters: 21 is
// junior, 22 is open and 45 is masters. Ages below 17, negative ones included, are subYouth.
ParticipantCategory categoryForAge(int age)
{
    if (age >= 70) {
        return ParticipantCategory::superMasters;
    }
    if (age >= 60) {
        return ParticipantCategory::seniorMasters;
    }
    if (age >= 45) {
        return ParticipantCategory::masters;
    }
    if (age >= 22) {
        return ParticipantCategory::open;
    }
    if (age >= 19) {
        return ParticipantCategory::junior;
    }
    if (age >= 17) {
        return ParticipantCategory::youth;
    }
    return ParticipantCategory::subYouth;
}

// Para is tested before deaf, and both before age, so a player with both flags is para. A player
// with no birth date is open.
ParticipantCategory categoryForPlayer(const CompPlayer& player, int referenceYear)
{
    if (player.isPara) {
        return ParticipantCategory::para;
    }
    if (player.isDeaf) {
        return ParticipantCategory::deaf;
    }
    if (!player.dob) {
        return ParticipantCategory::open;
    }
    // Only the years are subtracted, so a player born in 2004 counts as 20, a junior, throughout
    // reference year 2024, whatever the birthday.
    return categoryForAge(referenceYear - player.dob->date().year());
}

int competitionDayCount(const Competition& competition)
{
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const QDateTime end = competition.endDate.value_or(competition.startDate);
    // Counts whole 24-hour spans, rounding toward zero, and adds one for the first day. An end 48
    // hours after the start gives 2 + 1 = 3 days.
    const qint64 span = competition.startDate.msecsTo(end) / kDayMs;
    // A missing end date or one before the start still gives one day, and longer competitions stop
    // at ten.
    return static_cast<int>(std::clamp<qint64>(span + 1, 1, 10));
}

QList<CompetitionDay> competitionDays(const Competition& competition)
{
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const int count = competitionDayCount(competition);
    QList<CompetitionDay> days;
    for (int n = 1; n <= count; ++n) {
        // Numbers start at 1 while offsets start at 0, so day 1 is the start itself and day 3
        // begins 48 hours later.
        days.append(CompetitionDay { n, competition.startDate.addMSecs((n - 1) * kDayMs) });
    }
    return days;
}

} // namespace tarvex::competition
