/*
 * Sorts competitions into levels by keywords in their names and filters a catalogue by level,
 * junior status and search text. filterCatalogEvents ties the rest together: it classifies an
 * event's name on the spot, so no level is stored with the event, and it folds both query and
 * event text through normalizeSearchText before comparing. The functions keep no state between
 * calls apart from one compiled pattern.
 */
#include "modes/range_simulation/catalog_filter.h"

#include <QRegularExpression>

namespace tarvex::simulation
{

namespace
{

// The sponsored invitational cups and the masters event that count as national/club whatever
// else their names hold.
const char* const kNationalClubKeywords[] = { "jiwk", "alpencup", "shooting masters finale", "meridian cup",
    "meridian-cup", "harrowgate invitational masters" };
// Keywords have to be in lower case, since the name is lowered first and the search itself is
// case-sensitive.
const char* const kWorldKeywords[] = { "world cup", "world championship", "deaflympics", "issf grand prix",
    "world university", "world master", "master games" };
const char* const kContinentalKeywords[] = { "european", "asian", "arab", "oceanian", "pan american",
    "sudamericana", "seasa", "sea games", "gcc", "bolivarianos" };

// Matches anywhere in the text, also inside a longer word. Taking the array by reference lets N
// follow from the list's length.
template <std::size_t N> bool containsAny(const QString& text, const char* const (&keywords)[N])
{
    for (const char* keyword : keywords) {
        if (text.contains(QString::fromUtf8(keyword))) {
            return true;
        }
    }
    return false;
}

} // namespace

QString chipLabel(AcademyLevel level)
{
    switch (level) {
    case AcademyLevel::olympic:
        return QStringLiteral("Olympic");
    case AcademyLevel::world:
        return QStringLiteral("World");
    case AcademyLevel::continental:
        return QStringLiteral("Continental");
    case AcademyLevel::nationalClub:
        return QStringLiteral("National/Club");
    }
    return {};
}

QString valueName(AcademyLevel level)
{
    return training::valueName(level);
}

QString normalizeSearchText(const QString& text)
{
    // Lowering first means the switch needs only the lower-case codes: "É" becomes 0xE9 and then
    // "e". Letters outside the listed codes pass through unchanged.
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        switch (c.unicode()) {
        case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5:
            out += QLatin1Char('a');
            break;
        case 0xE8: case 0xE9: case 0xEA: case 0xEB:
            out += QLatin1Char('e');
            break;
        case 0xEC: case 0xED: case 0xEE: case 0xEF:
            out += QLatin1Char('i');
            break;
        case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: case 0xF8:
            out += QLatin1Char('o');
            break;
        case 0xF9: case 0xFA: case 0xFB: case 0xFC:
            out += QLatin1Char('u');
            break;
        case 0xE7:
            out += QLatin1Char('c');
            break;
        case 0xF1:
            out += QLatin1Char('n');
            break;
        case 0xDF:
            out += QStringLiteral("ss");
            break;
        default:
            out += c;
        }
    }
    return out;
}

AcademyLevel classifyCompetitionTier(const QString& competitionName)
{
    const QString name = competitionName.toLower();
    // The first match wins, so the order matters. "European Youth Olympic Festival" is olympic,
    // not continental, and a name with a national/club keyword stays there even if it also holds
    // "world cup". "Deaflympics" does not contain "olympic" and so reaches the world list.
    if (containsAny(name, kNationalClubKeywords)) {
        return AcademyLevel::nationalClub;
    }
    if (name.contains(QStringLiteral("olympic"))) {
        return AcademyLevel::olympic;
    }
    if (containsAny(name, kWorldKeywords)) {
        return AcademyLevel::world;
    }
    if (containsAny(name, kContinentalKeywords)) {
        return AcademyLevel::continental;
    }
    return AcademyLevel::nationalClub;
}

bool isJuniorCompetition(const QString& competitionName)
{
    // "jr" counts only as a whole word, the other terms also inside longer ones. A "JIWK" name is
    // thus both junior and national/club.
    static const QRegularExpression pattern(QStringLiteral("junior|jugend|youth|ジュニア|\\bjr\\b|jiwk"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(competitionName).hasMatch();
}

QList<AcademyCatalogEvent> filterCatalogEvents(
    const QList<AcademyCatalogEvent>& events, bool junior, const QSet<AcademyLevel>& tiers, const QString& search)
{
    const QString query = normalizeSearchText(search.trimmed());
    QList<AcademyCatalogEvent> kept;
    for (const AcademyCatalogEvent& event : events) {
        // An empty set of levels lets every level through.
        if (!tiers.isEmpty() && !tiers.contains(classifyCompetitionTier(event.competitionName))) {
            continue;
        }
        // With junior off, junior events are kept too; the flag only narrows.
        if (junior && !isJuniorCompetition(event.competitionName)) {
            continue;
        }
        // The fields are joined with spaces, so a query may run across them: "munchen ger" finds
        // city "München" with country "GER".
        if (!query.isEmpty()
            && !normalizeSearchText(event.competitionName + QLatin1Char(' ') + event.city + QLatin1Char(' ')
                + event.country)
                    .contains(query)) {
            continue;
        }
        kept.append(event);
    }
    return kept;
}

} // namespace tarvex::simulation
