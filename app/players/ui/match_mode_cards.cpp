/*
 * Decides which session cards a player gets and what each says, as lookups that keep no state.
 * matchModeCardData joins the wording of the event, from textsFor, with the icon of the mode, from
 * iconOf. The list of cards and the Academy's availability both go by the player's primary event.
 * Line breaks inside the subtitles are part of the text.
 */
#include "players/ui/match_mode_cards.h"

#include "players/player.h"

namespace tarvex::players::ui
{

using training::EventType;
using training::MatchMode;

namespace
{

const QString kPracticeTitle = QStringLiteral("Practice");
const QString kUnlimited = QStringLiteral("Unlimited Shots\nNo Time Limit");
const QString kSixtyTitle = QStringLiteral("60 Shot Match");
const QString kThirtyTitle = QStringLiteral("30 Shot Match");
const QString kFortyTitle = QStringLiteral("40 Shot Match");
const QString kFinalsTitle = QStringLiteral("Finals");
const QString kAcademyTitle = QStringLiteral("Tarvex Academy");

shell::HomeIcon iconOf(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return shell::HomeIcon::target;
    case MatchMode::match40:
        return shell::HomeIcon::medal;
    case MatchMode::match60:
        return shell::HomeIcon::trophy;
    case MatchMode::finals:
        return shell::HomeIcon::stars;
    case MatchMode::txAcademy:
        return shell::HomeIcon::schoolCap;
    // The remaining modes have no icon of their own and share the target with Practice.
    default:
        return shell::HomeIcon::target;
    }
}

// Titles and subtitles of practice, the shorter and the full match; each
// event family has its own.
struct EventTexts {
    // textsFor fills these by position. All four are strings, so swapping two of them still
    // compiles and shows the wrong text; keep the order practice, short title, short match, full
    // match.
    QString practice;
    // The short match is match40 for every event, but its length is not always 40 shots, so the
    // title comes from the event: "30 Shot Match" for the 25 m pistol events, "Half Match" for
    // rifle3P50m.
    QString shortTitle;
    QString shortMatch;
    QString fullMatch;
};

EventTexts textsFor(EventType event)
{
    // No default here, so a compiler that checks enum switches can point out an event added
    // without texts.
    switch (event) {
    case EventType::airPistol10m:
    case EventType::airRifle10m:
        return { kUnlimited, kFortyTitle, QStringLiteral("Standard Match\n50 Minutes"),
            QStringLiteral("ISSF Competition\n1h 15min") };
    case EventType::sportsPistol25m:
        // The parts add up to the titles: 15 + 15 is the 30 shot match, 30 + 30 the full match,
        // whose title is always "60 Shot Match". Keep such sums in step when changing either.
        return { QStringLiteral("5 Shots per Series\nSelect Precision/Rapid"), kThirtyTitle,
            QStringLiteral("Sports Pistol Half\n15 Precision + 15 Rapid"),
            QStringLiteral("Sports Pistol Full\n30 Precision + 30 Rapid") };
    case EventType::standardPistol25m:
        return { QStringLiteral("5 Shots per Series\nSelect 150s/20s/10s"), kThirtyTitle,
            QStringLiteral("Standard Pistol Half\n10+10+10 All Stages"),
            QStringLiteral("Standard Pistol Full\n20+20+20 All Stages") };
    case EventType::centreFire25m:
        return { QStringLiteral("5 Shots per Series\nSelect Precision/Rapid"), kThirtyTitle,
            QStringLiteral("Centre Fire Half\n15 Precision + 15 Rapid"),
            QStringLiteral("Centre Fire Full\n30 Precision + 30 Rapid") };
    case EventType::rapidFire25m:
        return { QStringLiteral("5 Shots per Series\nSelect 8s/6s/4s"), kThirtyTitle,
            QStringLiteral("Rapid Fire Half\n1 Round - 8s/6s/4s"),
            QStringLiteral("Rapid Fire Full\n2 Rounds - 8s/6s/4s") };
    case EventType::rifle3P50m:
        return { kUnlimited, QStringLiteral("Half Match"),
            QStringLiteral("3P Half (3\u00D710)\n15min Sight + 45min Match"),
            QStringLiteral("3P Match (3\u00D720)\n15min Sight + 90min Match") };
    case EventType::rifleProne50m:
        return { kUnlimited, kFortyTitle, QStringLiteral("Rifle Prone\n15min Sight + 35min Match"),
            QStringLiteral("Rifle Prone\n15min Sight + 50min Match") };
    case EventType::freePistol50m:
        return { kUnlimited, kThirtyTitle, QStringLiteral("Free Pistol Half\n30 Shots - 45min"),
            QStringLiteral("Free Pistol\n1h 30min (ISSF EST)") };
    }
    // Reached only by a value without a case above. The air pistol has its own case, so this call
    // goes one level deep and ends.
    return textsFor(EventType::airPistol10m);
}

bool isTenMetreAir(EventType event)
{
    return event == EventType::airPistol10m || event == EventType::airRifle10m;
}

} // namespace

QList<MatchMode> matchModeCardsFor(const players::Player& player)
{
    // The order here is the order of the cards, and the panel gives the first one the keyboard
    // focus.
    QList<MatchMode> modes { MatchMode::practice, MatchMode::match40, MatchMode::match60 };
    const EventType event = players::primaryEventType(player);
    if (event != EventType::freePistol50m && event != EventType::rifleProne50m) {
        modes << MatchMode::finals;
    }
    // Listed for every player, even where the Academy doesn't serve the event; isAcademyAvailable
    // tells the two apart. An air pistol player gets five modes, a free pistol player four.
    modes << MatchMode::txAcademy;
    return modes;
}

QString issfFinalsText()
{
    return QStringLiteral(
        "ISSF Finals Format - 2 x 5 shots + 2-shot series\nAnnouncements & timer per ISSF rules");
}

MatchModeCardData matchModeCardData(MatchMode mode, EventType event)
{
    // The event changes only the texts of practice, match40 and match60; finals and the Academy
    // read the same for all events. For rifle3P50m, match40 gives "Half Match" with the medal.
    const EventTexts texts = textsFor(event);
    switch (mode) {
    case MatchMode::practice:
        return { kPracticeTitle, texts.practice, iconOf(mode) };
    case MatchMode::match40:
        return { texts.shortTitle, texts.shortMatch, iconOf(mode) };
    case MatchMode::match60:
        return { kSixtyTitle, texts.fullMatch, iconOf(mode) };
    case MatchMode::finals:
        return { kFinalsTitle, issfFinalsText(), iconOf(mode) };
    case MatchMode::txAcademy:
        // The Academy has no subtitle here.
        return { kAcademyTitle, QString(), iconOf(mode) };
    default:
        // The home offers no card for the Academy's own modes.
        return { QString(), QString(), iconOf(mode) };
    }
}

QColor matchModeAccent(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return QColor(0x34, 0xA1, 0x84);
    case MatchMode::match40:
        return QColor(0x5B, 0x8D, 0xDE);
    case MatchMode::match60:
        return QColor(0xCE, 0x8A, 0x52);
    case MatchMode::finals:
        return QColor(0x9B, 0x7F, 0xD4);
    // txAcademy has no case of its own and takes its gold from here, as do the modes without a
    // card.
    default:
        return kAcademyGold;
    }
}

bool isAcademyAvailable(const std::optional<players::Player>& player)
{
    // No player means not available; the test comes first because an empty optional must not be
    // dereferenced.
    return player && isTenMetreAir(players::primaryEventType(*player));
}

} // namespace tarvex::players::ui
