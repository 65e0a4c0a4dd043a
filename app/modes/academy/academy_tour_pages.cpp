/*
 * Holds the text of the Academy tour and turns it into what the user reads. Pages are built once
 * per host as templates with {stats...} placeholders and are looked up by key or by position;
 * fillTourPlaceholders then puts the figures of an AcademyStats into one string at a time. The
 * templates never change, so new statistics need only a new fill. Lookups fall back to the first
 * page instead of failing. The desktop and lane lists differ only in the wording of two pages.
 */
#include "modes/academy/academy_tour_pages.h"

namespace tarvex::academy
{

namespace
{

// Without a table argument the section carries an empty table. A table is a list of rows, the
// first one holding the column headings. Cells can contain placeholders as well, so they need
// fillTourPlaceholders just as the body does.
AcademyTourSection section(const QString& heading, const QString& body, QList<QStringList> table = {})
{
    return AcademyTourSection { heading, body, std::move(table) };
}

// Builds one of the eight numbered pages. The key serves twice, as the name that
// academyTourPageFor searches for and as modeKey. showsDontShowAgain and finishesTour are not
// touched and keep their defaults; only the intro and closing pages set either of them.
AcademyTourPage modePage(const char* key, int index, const QString& subtitle, AcademyTourSign sign,
    const QString& title, const QString& tagline, const QString& button, QList<AcademyTourSection> sections)
{
    AcademyTourPage page;
    page.key = QString::fromLatin1(key);
    page.index = index;
    page.subtitle = subtitle;
    page.sign = sign;
    page.title = title;
    page.tagline = tagline;
    page.sections = std::move(sections);
    page.buttonLabel = button;
    page.modeKey = page.key;
    return page;
}

// Both headings appear on all eight mode pages, so an edit here changes the whole tour.
const QString kWhatItDoes = QStringLiteral("WHAT IT DOES");
const QString kWhyItWorks = QStringLiteral("WHY IT WORKS");

// Returns ten pages in display order: the intro, eight modes and the closing page. The order
// matters, since academyTourPosition returns places in this list and academyTourPageFor falls back
// to its first entry. The index given to modePage is a literal that equals the page's place, with
// the intro at 0, so moving or inserting a page means renumbering the others by hand.
QList<AcademyTourPage> buildPages(AcademyHost host)
{
    // Decides the "WHO YOU FACE" wording of shadowMatch and shadowFinals and nothing else. Keys,
    // order and number of pages are the same for both hosts, so a position found for one also fits
    // the other.
    const bool desktop = host == AcademyHost::desktop;
    QList<AcademyTourPage> pages;

    AcademyTourPage intro;
    intro.key = QStringLiteral("intro");
    intro.title = QStringLiteral("TX ACADEMY");
    intro.tagline = QStringLiteral("The Pressure Inoculation System");
    intro.showsDontShowAgain = true;
    // The 8 modes and 7 types of pressure are plain text, repeated on the closing page. The 7
    // agrees with the subtitles of the mode pages if the two Opponent Pressure pages count as one
    // type. Adding or removing a mode means editing these sentences too.
    intro.sections = {
        section(QStringLiteral("TRAIN AT 50°C. COMPETE AT 45°C."),
            QStringLiteral(
                "If you train under elevated pressure every day, real competition pressure feels "
                "manageable. That's the entire design philosophy of TX Academy.\n\n8 game modes. 7 "
                "types of pressure. By the time a real match comes, your nervous system has already "
                "survived everything competition can throw at it — hundreds of times.")),
        section(QStringLiteral("THE PRESSURE-INOCULATION DATA"),
            QStringLiteral("{statsTotalEntries} real entries  •  {statsTotalCompetitions} ISSF competitions\n"
                           "{statsTotalOpponents} shadow opponents  •  {statsTotalFinalists} real finalists\n"
                           "Date range: 2023 → {statsLatestDate}")),
    };
    pages << intro;

    // The thresholds are display text. Nothing here takes them from the rules of the mode, so a
    // change there has to be repeated by hand. The empty first cell of the heading row stands
    // above the level names; without it the two weapon headings would move one column to the left.
    pages << modePage("challenger", 1, QStringLiteral("Pass/Fail Pressure"), AcademyTourSign::target,
        QStringLiteral("VE DIVODAVODO"),
        QStringLiteral("Progress through skill levels with clearly defined criteria"),
        QStringLiteral("Open VE Divodavodo"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "Every level sets a minimum score for each shot, and the top level a minimum total as "
                  "well. Keep all 60 shots above the line and you clear the level; one shot below it "
                  "and the run starts again. Five levels, Beginner → Amateur → Pro → Champion → "
                  "Olympic, and each one needs more wins to unlock than the last.")),
            section(QStringLiteral("THE THRESHOLDS"),
                QStringLiteral("Calibrated to what real ISSF athletes actually shoot at each level:"),
                { { QString(), QStringLiteral("Air Pistol"), QStringLiteral("Air Rifle") },
                    { QStringLiteral("Beginner"), QStringLiteral("≥7 per shot"),
                        QStringLiteral("≥8.0 per shot") },
                    { QStringLiteral("Amateur"), QStringLiteral("≥8"), QStringLiteral("≥9.0") },
                    { QStringLiteral("Pro"), QStringLiteral("≥9"), QStringLiteral("≥10.0") },
                    { QStringLiteral("Champion"), QStringLiteral("≥9 + 585 total"),
                        QStringLiteral("≥10.0 + 632 total") } }),
            section(kWhyItWorks,
                QStringLiteral(
                    "Selection trials are pass or fail. Here every single shot carries a stake you can "
                    "measure, and clearing the Olympic level unlocks a certificate you keep.")) });

    // A smaller figure is the harder one here, the reverse of the challenger table: Air Pistol
    // goes from 60mm for Beginner down to 20mm for Champion. The unit is part of each cell's text.
    pages << modePage("spread", 2, QStringLiteral("Precision Pressure"), AcademyTourSign::spread,
        QStringLiteral("DI VEDEVU"), QStringLiteral("Train repeatable technique through group tightness"),
        QStringLiteral("Open DI Vedevu"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "The score does not count here. Only the tightness of your group is measured, as the "
                  "smallest circle that encloses every shot (MEC), with a live ring on the target "
                  "showing the limit. 60 shots without a stray clear the stage; one shot outside "
                  "fails it.")),
            section(QStringLiteral("THE THRESHOLDS"),
                QStringLiteral("Calibrated to real champion-level group sizes:"),
                { { QString(), QStringLiteral("Air Pistol"), QStringLiteral("Air Rifle") },
                    { QStringLiteral("Beginner"), QStringLiteral("60mm"), QStringLiteral("15mm") },
                    { QStringLiteral("Amateur"), QStringLiteral("45mm"), QStringLiteral("10mm") },
                    { QStringLiteral("Pro"), QStringLiteral("30mm"), QStringLiteral("3.5mm") },
                    { QStringLiteral("Champion"), QStringLiteral("20mm"), QStringLiteral("2.2mm") } }),
            section(kWhyItWorks,
                QStringLiteral(
                    "A bad shot, say a 9.5 at 7 o'clock, hardly moves an average, but it shows that the "
                    "process broke. A group cannot be averaged out: every shot has to hold the same "
                    "standard, and the circle shows what the score hides.")) });

    // This page has no placeholders, like the two before it, so it reads the same whatever the
    // statistics are.
    pages << modePage("catchMe", 3, QStringLiteral("Chase Pressure"), AcademyTourSign::runner,
        QStringLiteral("CATCH ME IF YOU CAN"),
        QStringLiteral("Adaptive opponent that moves the bar with every shot"),
        QStringLiteral("Open Zirav Ov"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "The match starts behind the weak opening shots of a virtual opponent. You fight back "
                  "shot by shot to a target combined score, and there is never a point where you can "
                  "coast.")),
            section(QStringLiteral("WHY IT'S NOT 'REAL OPPONENTS'"),
                QStringLiteral(
                    "The opponent is generated, not replayed: the pressure is the bar that moves. Four "
                    "stages bring progressively tighter targets.")),
            section(kWhyItWorks,
                QStringLiteral(
                    "The main reason athletes score lower in competition than in training is focus "
                    "decay: in training shot 35 gets less attention than shot 5. Zirav Ov makes shot 35 "
                    "the most consequential shot of the match, until a 60-shot match feels short.")) });

    // The desktop wording names the user's own event through the {statsMatched...} placeholders,
    // which fillTourPlaceholders replaces for the desktop host only. On the lane display they
    // would stay in the text as raw braces, hence the second wording, which uses totals alone.
    pages << modePage("shadowMatch", 4, QStringLiteral("Opponent Pressure"), AcademyTourSign::opponents,
        QStringLiteral("VIDOVU RIZOD"), QStringLiteral("Race shot-for-shot against a real ISSF athlete"),
        QStringLiteral("Open Vidovu Rizod"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "You shoot against a real athlete from a real competition, whose shot is shown first. "
                  "The running score shows whether you are ahead, tied or behind after every shot.")),
            section(QStringLiteral("WHO YOU FACE"),
                desktop
                    ? QStringLiteral(
                        "{statsMatchedOpponents} real {statsMatchedEventLabel} athletes — part of "
                        "{statsTotalOpponents} from {statsTotalCompetitions} ISSF competitions "
                        "(2023–{statsLatestDate}), including Paris 2024 Olympic finalists. Filtered to your "
                        "skill tier — beginners face beginners, champions face champions. Every shot you "
                        "see is a shot they actually fired in a real competition.")
                    : QStringLiteral(
                        "{statsTotalOpponents} real athletes from {statsTotalCompetitions} ISSF competitions "
                        "(2023–{statsLatestDate}), including Paris 2024 Olympic finalists. Filtered to your "
                        "skill tier — beginners face beginners, champions face champions. Every shot you "
                        "see is a shot they actually fired in a real competition.")),
            section(kWhyItWorks,
                QStringLiteral(
                    "At a real range you see your rival's score before your next shot. This mode repeats "
                    "that moment hundreds of times, until an opponent's 10.5 triggers focus instead of "
                    "panic.")) });

    // Headings and counts are matched by column alone, so a new order of APM, APW, ARM and ARW in
    // one row needs the same order in the other. With the built-in figures the cells read 707,
    // 689, 778 and 756, and the total in the sentence reads 2,930.
    pages << modePage("shadowFinals", 5, QStringLiteral("Opponent Pressure (Finals)"),
        AcademyTourSign::opponents, QStringLiteral("RIZURO VORIZE"),
        QStringLiteral("Race real Olympic & World Cup gold medalists in actual finals format"),
        QStringLiteral("Open Rizuro Vorize"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "Same shot-for-shot format as Vidovu Rizod — but only against real ISSF finalists, on "
                  "the exact ISSF finals clock: 24 shots, decimal scoring, single-shot intervals. The "
                  "clock matters. The decimals matter. The opponent matters most.")),
            section(QStringLiteral("WHO YOU FACE"),
                desktop
                    ? QStringLiteral("{statsMatchedFinalists} real {statsMatchedEventLabel} finalists — of "
                                     "{statsTotalFinalists} across all four 10m events:")
                    : QStringLiteral("{statsTotalFinalists} real finalists across all four 10m events:"),
                { { QStringLiteral("APM"), QStringLiteral("APW"), QStringLiteral("ARM"),
                      QStringLiteral("ARW") },
                    { QStringLiteral("{statsFinalsAPM}"), QStringLiteral("{statsFinalsAPW}"),
                        QStringLiteral("{statsFinalsARM}"), QStringLiteral("{statsFinalsARW}") } }),
            section(kWhyItWorks,
                QStringLiteral(
                    "A final is a different sport from a qualification. Here you can practise it as "
                    "many times as you like, without a penalty.")) });

    // The quoted result, 8th of 56, and the named events are fixed examples, while the numbers in
    // braces follow the statistics. The number of competitions appears in two bodies, and both
    // take it from the same field.
    pages << modePage("championshipSim", 6, QStringLiteral("Format Pressure"), AcademyTourSign::trophy,
        QStringLiteral("CHAMPIONSHIP SIM"),
        QStringLiteral("Pick a real ISSF event. Shoot qualification. See where you'd have placed."),
        QStringLiteral("Open Championship Sim"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "Choose a specific real competition — Paris 2024 Olympics, 2025 Munich World Cup, 2026 "
                  "Cairo Junior Worlds, any of {statsTotalCompetitions} events. Shoot a full "
                  "qualification round using the proper ISSF format (sighting series, competition "
                  "series, phase timing). Your score is slotted into that event's actual results: "
                  "'582.3 — would have placed 8th of 56, qualified for finals.'")),
            section(QStringLiteral("WHICH EVENTS YOU CAN ENTER"),
                QStringLiteral(
                    "{statsTotalCompetitions} real ISSF competitions from 2023 through {statsLatestDate} "
                    "— every World Cup, World Championship, continental, plus the Paris 2024 Olympics. "
                    "{statsTotalEntries} real qualification entries across all four 10m events. New "
                    "events get added as ISSF runs them.")),
            section(kWhyItWorks,
                QStringLiteral(
                    "The format itself is the pressure: knowing that only 8 advance, and working out the "
                    "series score you need for the cut (98 or more). Rehearse it until it is boring, so "
                    "that the real championship is one more rehearsal.")) });

    // The pool size in the sentence is a field of its own, not a sum made here. It agrees with the
    // five cells only if the statistics do, as the built-in ones do: 2617 + 2608 + 3057 + 1444 +
    // 332 = 10058.
    pages << modePage("rankMe", 7, QStringLiteral("Reality Pressure"), AcademyTourSign::chart,
        QStringLiteral("RANK ME"),
        QStringLiteral("See where you rank against every real athlete at your skill tier"),
        QStringLiteral("Open Zive Da"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "Pick your event and skill tier, shoot a full qualification, and see your place in the "
                  "pool of every real athlete of that tier across all competitions — for example 47th "
                  "out of 812 Pro shooters.")),
            section(QStringLiteral("WHO'S IN YOUR POOL"),
                QStringLiteral(
                    "{statsRankMeAthletes} real athletes across 4 events and 5 skill tiers, drawn from "
                    "{statsTotalCompetitions} ISSF competitions (2023–{statsLatestDate}):"),
                { { QStringLiteral("Beginner"), QStringLiteral("Amateur"), QStringLiteral("Pro"),
                      QStringLiteral("Elite"), QStringLiteral("Champion") },
                    { QStringLiteral("{statsBeginnerCount}"), QStringLiteral("{statsAmateurCount}"),
                        QStringLiteral("{statsProCount}"), QStringLiteral("{statsEliteCount}"),
                        QStringLiteral("{statsChampionCount}") } }),
            section(kWhyItWorks,
                QStringLiteral("No opponent and no level: only your honest place in the world.")) });

    // The finalist pool is quoted as a total on both hosts, so one wording is enough and no
    // matched placeholder is needed.
    pages << modePage("txFinals", 8, QStringLiteral("Elimination Pressure"), AcademyTourSign::swords,
        QStringLiteral("TX FINALS"),
        QStringLiteral("Survive 1v7 single-shot elimination against real ISSF finalists"),
        QStringLiteral("Open TX Finals"),
        { section(kWhatItDoes,
              QStringLiteral(
                  "Start at a qualification score you choose, in a virtual field of real finalists. "
                  "Everyone fires one shot per round and the lowest is eliminated; your position from "
                  "1st to 8th updates after every shot. Survive for bronze, silver or gold.")),
            section(QStringLiteral("WHO ELSE IS ON THE LINE"),
                QStringLiteral(
                    "Drawn from the same {statsTotalFinalists} real finalist pool as Rizuro Vorize — every "
                    "opponent in your field shot their way to a real ISSF medal stage. Configurable field "
                    "strength and starting score, so you can tune the pressure from 'survivable' to "
                    "'brutal'.")),
            section(kWhyItWorks,
                QStringLiteral(
                    "A 9.7 costs 0.3 over 60 qualification shots, but in TX Finals it can eliminate you at "
                    "once. The heart-rate spike before every shot, and dropping from 3rd to 7th, are "
                    "states to train, not to meet for the first time at the Olympics.")) });

    // Built without modePage because it belongs to no mode: modeKey, index, subtitle and sign keep
    // their defaults. No other page sets finishesTour, so the end of the tour can be recognised by
    // that flag and not only by the last position.
    AcademyTourPage closing;
    closing.key = QStringLiteral("closing");
    closing.title = QStringLiteral("YOU'VE SEEN ALL 8 MODES");
    closing.tagline = QStringLiteral("8 modes. 7 types of pressure. All built on real ISSF data.");
    closing.buttonLabel = QStringLiteral("Got it, let's go");
    closing.showsDontShowAgain = true;
    closing.finishesTour = true;
    // The section has no heading, so code that shows sections has to cope with an empty one.
    closing.sections = { section(QString(),
        QStringLiteral("Pick a match type below to start.\n\nFind TX Academy in the menu anytime.")) };
    pages << closing;
    return pages;
}

// Picks the finalist or the opponent count of one event. A result of 0 can mean no group, an
// unknown code or a count that really is zero; fillTourPlaceholders treats all three as "no match"
// and uses the total. The comparison is case-sensitive, so "apm" gives 0.
int groupCount(const AcademyStats& stats, const std::optional<QString>& group, bool finals)
{
    if (!group) {
        return 0;
    }
    if (*group == QLatin1String("APM")) {
        return finals ? stats.finalsAPM : stats.opponentsAPM;
    }
    if (*group == QLatin1String("APW")) {
        return finals ? stats.finalsAPW : stats.opponentsAPW;
    }
    if (*group == QLatin1String("ARM")) {
        return finals ? stats.finalsARM : stats.opponentsARM;
    }
    if (*group == QLatin1String("ARW")) {
        return finals ? stats.finalsARW : stats.opponentsARW;
    }
    return 0;
}

// The label has to read well between "real" and "athletes" or "finalists" in the page text, as in
// "real Air Pistol Men athletes".
QString groupLabel(const QString& group)
{
    if (group == QLatin1String("APM")) {
        return QStringLiteral("Air Pistol Men");
    }
    if (group == QLatin1String("APW")) {
        return QStringLiteral("Air Pistol Women");
    }
    if (group == QLatin1String("ARM")) {
        return QStringLiteral("Air Rifle Men");
    }
    if (group == QLatin1String("ARW")) {
        return QStringLiteral("Air Rifle Women");
    }
    // An unknown code gets the same general label that fillTourPlaceholders uses when no event
    // matches.
    return QStringLiteral("10m");
}

} // namespace

const QList<AcademyTourPage>& academyTourPages(AcademyHost host)
{
    // Both lists are built on the first call, whichever host asks. Static locals are initialised
    // once, even if several threads arrive together, and live until the program ends, so
    // references to the lists and their pages stay valid. They are const, so figures have to be
    // filled into copies of the strings.
    static const QList<AcademyTourPage> desktop = buildPages(AcademyHost::desktop);
    static const QList<AcademyTourPage> lane = buildPages(AcademyHost::laneDisplay);
    return host == AcademyHost::desktop ? desktop : lane;
}

// An unknown key yields the intro page, not an error. A caller that has to know whether the key
// exists must compare the key of the returned page with the one it asked for.
const AcademyTourPage& academyTourPageFor(const QString& key, AcademyHost host)
{
    const QList<AcademyTourPage>& pages = academyTourPages(host);
    for (const AcademyTourPage& page : pages) {
        if (page.key == key) {
            return page;
        }
    }
    // first() needs a list that is not empty, which holds because buildPages adds the intro
    // unconditionally.
    return pages.first();
}

// Gives the zero-based place of a page: "challenger" is 1 and "closing" is 9. A result of 0 stands
// for the intro, for no key and for an unknown key alike.
int academyTourPosition(const std::optional<QString>& key, AcademyHost host)
{
    if (!key) {
        return 0;
    }
    // Searching the same list as academyTourPageFor, with the same fallback to the first entry,
    // means that a key leads to the same page by either route.
    const QList<AcademyTourPage>& pages = academyTourPages(host);
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).key == *key) {
            return i;
        }
    }
    return 0;
}

// Groups digits in threes with commas, whatever the system locale. The value must be above the
// smallest qint64, which cannot be negated; the counts passed in this file are ints and stay far
// from it.
QString formatThousands(qint64 value)
{
    // The sign is taken off first so that only digits are counted for the grouping. With it left
    // in, -707 would have four characters and come out as "-,707".
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three. For
        // 19553 that is at i = 2, with three digits left, giving "19,553". The test i > 0 keeps
        // 707 from becoming ",707".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += QLatin1Char(',');
        }
        out += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

// Returns a filled copy and leaves the template alone. Text without placeholders comes back
// unchanged, and a name that is not handled below stays visible with its braces, so a new
// placeholder in a page needs an entry here too. eventGroup matters for the desktop host only.
QString fillTourPlaceholders(const QString& text, const AcademyStats& stats,
    const std::optional<QString>& eventGroup, AcademyHost host)
{
    QString out = text;
    if (host == AcademyHost::desktop) {
        int opponents = groupCount(stats, eventGroup, false);
        int finalists = groupCount(stats, eventGroup, true);
        // Has to be worked out before the totals are put in below. Afterwards opponents would no
        // longer show that nothing matched, and the total of all events would appear under the
        // name of one event. The opponent count alone decides the label, which also serves the
        // finalists sentence. A positive count means that the group is one of the four known
        // codes.
        const QString label = !eventGroup || opponents < 1 ? QStringLiteral("10m") : groupLabel(*eventGroup);
        // With APM chosen and opponentsAPM at 5000, the text says "5,000 real Air Pistol Men
        // athletes". With opponentsAPM at 0 and a total of 19407, it says "19,407 real 10m
        // athletes".
        if (opponents < 1) {
            opponents = stats.totalOpponents;
        }
        // Checked separately from the opponents, so one figure can be that of the event while the
        // other is the total.
        if (finalists < 1) {
            finalists = stats.totalFinalists;
        }
        out.replace(QStringLiteral("{statsMatchedOpponents}"), formatThousands(opponents));
        out.replace(QStringLiteral("{statsMatchedFinalists}"), formatThousands(finalists));
        out.replace(QStringLiteral("{statsMatchedEventLabel}"), label);
    }
    // The per-event opponent counts have no entry here; they reach the text only through
    // {statsMatchedOpponents}.
    const std::pair<const char*, int> counts[] = {
        { "{statsTotalEntries}", stats.totalEntries },
        { "{statsTotalCompetitions}", stats.totalCompetitions },
        { "{statsTotalOpponents}", stats.totalOpponents },
        { "{statsTotalFinalists}", stats.totalFinalists },
        { "{statsFinalsAPM}", stats.finalsAPM },
        { "{statsFinalsAPW}", stats.finalsAPW },
        { "{statsFinalsARM}", stats.finalsARM },
        { "{statsFinalsARW}", stats.finalsARW },
        { "{statsRankMeAthletes}", stats.rankMeAthletes },
        { "{statsBeginnerCount}", stats.beginnerCount },
        { "{statsAmateurCount}", stats.amateurCount },
        { "{statsProCount}", stats.proCount },
        { "{statsEliteCount}", stats.eliteCount },
        { "{statsChampionCount}", stats.championCount },
    };
    // The names are matched with both braces, so one that is the beginning of another cannot be
    // replaced by mistake. The inserted values consist of digits, commas and perhaps a minus sign,
    // so they cannot form a new placeholder and the order of the entries does not matter.
    for (const auto& [placeholder, value] : counts) {
        out.replace(QLatin1String(placeholder), formatThousands(value));
    }
    // The date is free text from the data and goes in last, so that braces inside it are not taken
    // for a placeholder. It is inserted as it is, without number formatting.
    out.replace(QStringLiteral("{statsLatestDate}"), stats.latestDate);
    return out;
}

} // namespace tarvex::academy
