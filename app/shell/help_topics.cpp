/*
 * Supplies the content of the Help & Guide and the test that filters it; the category table is the
 * one object kept between calls. helpTopics builds its list afresh from fixed texts plus the
 * version, the contact values and the target's address and port. A caller can then pass each topic
 * to topicMatches with the typed query and the chosen category, and get a category's colour from
 * helpCategoryAccent. Category names tie these parts together: they are plain strings compared
 * exactly, so the table and the topics must spell them alike.
 */
#include "shell/help_topics.h"

#include "platform/link_defaults.h"

namespace tarvex::shell
{

namespace
{

// Title, subtitle and category are all plain C strings, so two of them swapped still compile; a
// subtitle in the category's place would hide the topic from its own chip. The body is a QString
// instead, because some bodies are put together at run time with arg() or from the contact values.
// It is taken by value and moved into the topic, which spares a copy for the temporaries passed
// here.
HelpTopic topic(HelpIcon icon, const char* title, const char* subtitle, const char* category, QString body)
{
    return HelpTopic { icon, QString::fromUtf8(title), QString::fromUtf8(subtitle),
        QString::fromUtf8(category), std::move(body) };
}

// Turns a body literal into a QString. The long bodies are written as adjacent literals, which the
// language joins with nothing between them, so each piece but the last has to end in its own space
// or the words on either side run together.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Shared by "Contact Support", where it is the whole body, and "About Tarvex", where it closes the
// text, so a change here shows in both. Each phone number gets its own line ahead of the email and
// website lines: two numbers give four lines, and an empty phone list gives two. The email and
// website lines are written even when their values are empty.
QString contactBody(const SupportContact& contact)
{
    QStringList lines;
    for (const QString& phone : contact.phones) {
        lines << QStringLiteral("Phone: ") + phone;
    }
    lines << QStringLiteral("Email: ") + contact.email;
    lines << QStringLiteral("Website: ") + contact.website;
    // Joining puts a break between the lines and none after the last, so the text can end a body
    // without leaving an empty line below it.
    return lines.join(QLatin1Char('\n'));
}

// Builds the "About Tarvex" body as paragraphs parted by a blank line: the description, the maker
// if there is one, then the contact lines. Each added paragraph brings its own leading "\n\n", so
// leaving one out does not leave a double gap.
QString aboutBody(const SupportContact& contact)
{
    QString body
        = text("Tarvex Quillon is the desktop edition of Tarvex for electronic scoring targets. It trains "
               "one shooter on one target, runs a whole range as range controller, and feeds lane "
               "displays and TV screens on the local network.");
    // Without this test an empty maker name would leave a paragraph reading "Made by ." in the
    // text.
    if (!contact.makerName.isEmpty()) {
        body += QStringLiteral("\n\nMade by ") + contact.makerName + QLatin1Char('.');
    }
    body += QStringLiteral("\n\n") + contactBody(contact);
    return body;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing. C++ guarantees that a local static is initialised once
// even if two threads arrive together. The order of the entries is the order of the chips, and
// "All" is left out because it is a filter choice, not a category. A renamed entry must also be
// renamed in helpTopics, and "Troubleshooting" in the header's helpCategory constant as well.
const QList<HelpCategory>& helpCategories()
{
    static const QList<HelpCategory> categories {
        { QStringLiteral("Getting Started"), QColor(0x3B, 0x82, 0xF6) },
        { QStringLiteral("Shooting Screen"), QColor(0x10, 0xB9, 0x81) },
        { QStringLiteral("Events & Modes"), QColor(0x8B, 0x5C, 0xF6) },
        { QStringLiteral("Toolbar"), QColor(0x63, 0x66, 0xF1) },
        { QStringLiteral("Training"), QColor(0xF5, 0x9E, 0x0B) },
        { QStringLiteral("TX Academy"), QColor(0xEF, 0x44, 0x44) },
        { QStringLiteral("Analysis"), QColor(0x06, 0xB6, 0xD4) },
        { QStringLiteral("Velorin"), QColor(0xEC, 0x48, 0x99) },
        { QStringLiteral("Hardware"), QColor(0x78, 0x71, 0x6C) },
        { QStringLiteral("Connection"), QColor(0x22, 0xC5, 0x5E) },
        { QStringLiteral("Troubleshooting"), QColor(0xEA, 0x58, 0x0C) },
        { QStringLiteral("About"), QColor(0x6B, 0x72, 0x80) },
    };
    return categories;
}

// Looks the name up by an exact, case-sensitive comparison: "About" gives its grey 6B7280, while
// "about" falls through to the neutral accent. "All" takes that same way out, since the table has
// no entry for it, so the "All" chip needs no special case here.
QColor helpCategoryAccent(const QString& category)
{
    for (const HelpCategory& entry : helpCategories()) {
        if (entry.name == category) {
            return entry.accent;
        }
    }
    return helpNeutralAccent;
}

// Each call builds all the topics again and returns them by value, so a caller that filters on
// every keystroke does better to keep the list than to call this each time. The version and
// contact values are copied into the bodies as text; a list already built does not follow a later
// change to them. When no contact is passed, the default argument runs SupportContact::fromBuild()
// for that call.
QList<HelpTopic> helpTopics(const QString& versionText, const SupportContact& contact)
{
    using I = HelpIcon;
    // These names must match the entries of helpCategories() letter for letter. Nothing checks
    // this when compiling: a topic with a misspelt name would still appear under "All", but its
    // own chip would not select it and its accent would be the neutral one.
    const char* start = "Getting Started";
    const char* screen = "Shooting Screen";
    const char* events = "Events & Modes";
    const char* toolbar = "Toolbar";
    const char* training = "Training";
    const char* academy = "TX Academy";
    const char* analysis = "Analysis";
    const char* velorin = "Velorin";
    const char* hardware = "Hardware";
    const char* connection = "Connection";
    const char* trouble = "Troubleshooting";
    const char* about = "About";

    // The list order is not grouped by category: "Velorin Firmware Update" comes after the
    // Hardware topics, and "Mode Selection Popup", a Getting Started topic, follows it. Code that
    // groups topics has to go by the category field, not by runs of neighbours. In the Connection
    // bodies each arg() call fills the lowest-numbered marker left, so in "Direct Mode" the
    // address must come before the port. Three titles, "Contact Support", "Version & Updates" and
    // "Open-Source Licenses", are repeated as constants in helpTopicTitle and have to change
    // together with them.
    return {
        topic(I::person, "Player Profiles", "Create and manage shooters", start,
            text("Each shooter has a profile with name, event and a 4-digit PIN. Add, edit or choose players "
                 "in the player list; sessions and statistics are kept per player.")),
        topic(I::play, "Starting a Match", "From player to first shot", start,
            text("Choose your player, pick a match mode on the home screen and connect to your target. A "
                 "match runs preparation, then sighting, then the match shots.")),
        topic(I::target, "Target Models", "Which target scores which event", start,
            text("A target reports its model when it connects. 10m Air, Heritage and Birch Score targets "
                 "score 10m air pistol and rifle; Linden Dual scores the 25m and 50m events; 50m Rifle "
                 "scores prone and 3-position. You are warned when the target does not fit your event.")),
        topic(I::lock, "Player PIN", "Protect match entry", start,
            text("With \"Require PIN for Match Entry\" switched on, a player's 4-digit PIN is asked before "
                 "their training opens. Switch it in the PIN settings of the player screens.")),

        topic(I::layout, "Screen Layout", "What is where", screen,
            text("The target face sits in the middle with the series grid beside it. The top bar shows the "
                 "connection status, the phase and the match timer.")),
        topic(I::grid, "Series Grid", "Shots and series totals", screen,
            text("Each series is one row of shots with its total. Sighting shots have their own page and "
                 "never count towards the match.")),
        topic(I::fullscreen, "Fullscreen Target", "Only the target face", screen,
            text("Switch to the full-screen view to see just the target face. The score of each new shot is "
                 "shown over it for a moment.")),
        topic(I::zoom, "Auto-Zoom", "The face follows your group", screen,
            text("The target face zooms to the spread of your shots, so a tight group stays easy to read.")),
        topic(I::crosshair, "Sighting Period", "Shots that do not count", screen,
            text("Sighting shots come before the match shots and are not counted. End sighting to start the "
                 "match.")),
        topic(I::timer, "Match Timer", "Phase time left", screen,
            text("The timer counts down the current phase: preparation, sighting and match. Spoken call-outs "
                 "tell you the time left.")),
        topic(I::toggle, "Scoring Toggles", "Decimal or whole scores", screen,
            text("Choose whether scores and totals are shown with one decimal or as whole numbers.")),
        topic(I::info, "Floating Shot Info", "Details of the last shot", screen,
            text("After each shot a small panel shows its score and position, then fades away.")),

        topic(I::event, "10m Events", "Air pistol and air rifle", events,
            text("10m Air Pistol and 10m Air Rifle: 60 or 40 match shots, practice and finals. Training and "
                 "the TX Academy are available for these events.")),
        topic(I::event, "25m Events", "Pistol courses", events,
            text("25m Sports Pistol, Standard Pistol, Centre Fire and Rapid Fire, shot on a target that "
                 "supports 25m. Series follow the timing of each course.")),
        topic(I::event, "50m Events", "Free pistol and rifle", events,
            text("50m Free Pistol, Rifle Prone and Rifle 3-Position, shot on a target that supports 50m.")),
        topic(I::practice, "Practice Mode", "Shoot without a course", events,
            text("Practice has no fixed shot count or match clock. Shoot as long as you like; the session is "
                 "saved like a match.")),
        topic(I::trophy, "Finals Mode", "ISSF-style final", events,
            text("A final with its stages, series and eliminations, timed as in competition.")),

        topic(I::settings, "System Controls", "Target commands", toolbar,
            text("The toolbar sends commands to the connected target, such as reset, and opens the target "
                 "settings.")),
        topic(I::brightness, "LED Brightness", "Target light level", toolbar,
            text("Set the brightness of the target's LEDs in percent. The value is kept for the player and "
                 "sent to the target.")),
        topic(I::paper, "Paper Controls", "Advance the target paper", toolbar,
            text("Set how long the target paper advances after each shot, in milliseconds, on targets with a "
                 "paper drive.")),
        topic(I::review, "Review", "The shot review panel", toolbar,
            text("Show or hide the shot review panel, which sets each shot beside what was recorded around "
                 "it.")),
        topic(I::speaker, "Announcements", "Spoken scores", toolbar,
            text("The announcer speaks each score and the phase changes. Switch it on or off and choose the "
                 "voice, volume and rate in the settings menu.")),

        topic(I::followThrough, "Follow Through", "Hold after the shot", training,
            text(
                "The target signals how long to hold your aim after each shot. Set the seconds, or switch it "
                "off. Needs a target that offers follow-through.")),
        topic(I::rhythm, "Rhythm Timing", "Rest, alert, fire", training,
            text("A repeating cycle of rest, alert and fire times builds a steady shot rhythm. Set each time "
                 "in seconds.")),
        topic(I::stamina, "Stamina Training", "Growing hold times", training,
            text("Hold times grow step by step from a minimum to a maximum, with fire, rest and alert phases "
                 "between them.")),

        topic(I::school, "TX Academy", "Guided modes for 10m", academy,
            text("The Academy hub gathers the challenge, historical and finals modes for 10m air pistol and "
                 "air rifle, with your statistics and mode history.")),
        topic(I::challenge, "VE Divodavodo", "Stage challenge", academy,
            text("Work through stages that each set a score to reach. Clear a stage to move on.")),
        topic(I::spread, "DI Vedevu", "Group spread challenge", academy,
            text("Keep the spread of your group inside the threshold of each stage. Scores are not totalled; "
                 "the group counts.")),
        topic(I::catchUp, "Zirav Ov", "Catch up to the target total", academy,
            text("The app fires virtual deficit shots and you must catch up to a target total, stage by "
                 "stage, with streaks along the way.")),
        topic(I::certificate, "Certificates", "Proof of a cleared mode", academy,
            text("Completing a challenge earns a certificate that you can save as a PDF.")),
        topic(I::shadow, "Vidovu Rizod", "Race a historical match", academy,
            text("Shoot a match head to head against one athlete's recorded competition, shot by shot.")),
        topic(I::shadow, "Rizuro Vorize", "Race a historical final", academy,
            text("Shoot a final head to head against one athlete's recorded final, shot by shot.")),
        topic(I::ranking, "Championship Sim", "Place yourself in a field", academy,
            text("Your match is ranked live inside the field of a past championship.")),
        topic(I::ranking, "Zive Da", "Where would you rank?", academy,
            text(
                "See where your score would have placed you among the results of a historical competition.")),
        topic(I::trophy, "TX Finals", "Solo final against a field", academy,
            text("Shoot a final against the shooters of a historical final, with their shots replayed.")),
        topic(I::tour, "Academy Tour", "A guided walk through", academy,
            text(
                "The tour shows each Academy mode in turn. Open it again from the Academy hub at any time.")),

        topic(I::trend, "Score Trends", "Progress over time", analysis,
            text("Follows your totals and averages over your sessions.")),
        topic(I::timing, "Timing Analysis", "Shot times and rhythm", analysis,
            text("Shows the time between shots and how steady your rhythm was through the match.")),
        topic(I::fatigue, "Fatigue Analysis", "Series by series", analysis,
            text("Compares your series through the match to show where scores drop off.")),
        topic(I::compare, "Session Comparison", "Two sessions side by side", analysis,
            text("Sets two sessions next to each other: totals, series and group.")),
        topic(I::pdf, "PDF Export", "Reports to print or share", analysis,
            text("Saves a session or analysis report as a PDF file.")),
        topic(I::history, "Session History", "Every saved session", analysis,
            text("Lists the saved sessions of the player. Open one to see its shots and analysis.")),

        topic(I::headband, "Velorin Setup", "Connect the headband", velorin,
            text("Switch the Velorin headband on, enable Bluetooth and connect it from the solo screen. Keep "
                 "it within 5m.")),
        topic(I::focus, "Focus Tracking", "Focus during each shot", velorin,
            text("While the headband is connected, focus, blinks and heart rate are recorded around every "
                 "shot.")),
        topic(I::chart, "Focus Analysis", "Focus and score together", velorin,
            text("After the session, compare the recorded focus with your scores shot by shot.")),
        topic(I::specs, "Headband Specs", "What it measures", velorin,
            text("The headband measures EEG, ECG and EMG and sends them over Bluetooth LE.")),

        topic(I::calibrate, "Calibration", "Align the target", hardware,
            text("The calibration wizard guides you through aligning the target's scoring with its face.")),
        topic(I::update, "OTA Update", "Target firmware", hardware,
            text("Update the firmware of a connected target over the network from the target console.")),

        topic(I::update, "Velorin Firmware Update", "Headband firmware", velorin,
            text("Update the headband's firmware while it is connected and charged.")),

        topic(I::modeSelect, "Mode Selection Popup", "Choose the match mode", start,
            text("The popup lists the match modes for your event. Pick one to start; practice has no fixed "
                 "shot count.")),

        topic(I::wifi, "Direct Mode", "The target's own Wi-Fi", connection,
            text("Join the target's own Wi-Fi network and connect at %1, port %2. Up to 4 clients can "
                 "connect at once.")
                .arg(QString::fromLatin1(kTargetAccessPointAddress))
                .arg(kTargetPort)),
        topic(I::range, "Range Mode", "Targets on the range network", connection,
            text("Targets and this computer share the range's network; connect to the target's address on "
                 "port %1.")
                .arg(kTargetPort)),
        topic(I::lan, "LAN Mode", "Wired range network", connection,
            text("Targets on the 10.109.109.x network of a wired range are reached on port %1.")
                .arg(kTargetPort)),
        topic(I::search, "Network Scan", "Find targets", connection,
            text("Scan searches the local network for targets answering on port %1 and lists what it finds. "
                 "Pick one to connect.")
                .arg(kTargetPort)),

        topic(I::search, "Can't Find Target", "", trouble,
            text("Check same network. Try Scan. Verify target powered on.")),
        topic(I::linkOff, "Connection Drops", "", trouble,
            text("Move closer. DIRECT: max 4 clients. Check battery/signal.")),
        topic(I::scoreOff, "No Scores", "", trouble,
            text("Check connection green. Verify event type. Try RESET. End sighting.")),
        topic(I::bluetooth, "Velorin Issues", "", trouble,
            text("Power on (LEDs). Enable BT. Within 5m. Wait 30s to stabilize.")),
        topic(I::hidden, "Training Hidden", "", trouble,
            text("Only for 10m events. Hidden for 25m/50m and competition mode.")),
        topic(I::lock, "Academy Locked", "", trouble,
            text("10m Air Pistol/Rifle only. Change event type in profile.")),
        topic(I::support, "Contact Support", "Get in touch", trouble, contactBody(contact)),

        topic(I::about, "About Tarvex", "The application and its maker", about, aboutBody(contact)),
        topic(I::version, "Version & Updates", "Current build and update info", about,
            QStringLiteral("Current version: ") + versionText
                + text("\n\nUpdates are delivered through your app store (Google Play, App Store) or direct "
                       "download (DMG for macOS, portable ZIP for Windows). If you're unsure how to update, "
                       "contact support.")),
        topic(I::trademark, "Trademark Notice", "Independence and data sources", about,
            text("Tarvex is independent of the International Shooting Sport Federation (ISSF) and is not "
                 "endorsed by it. The historical competition results it uses are public data.")),
        topic(I::privacy, "Data & Privacy", "Your data stays here", about,
            text("All player data stays on this computer in the local database. Nothing leaves it unless you "
                 "sign in to a cloud account or switch on live publishing.")),
        topic(I::license, "Open-Source Licenses", "Tap to view all attributions", about,
            text("Tarvex is built on open-source components. The button below lists each of them with its "
                 "licence.")),
    };
}

// Both tests must pass, so a query searches inside the chosen category and not across the whole
// guide. With "PDF" typed, "Analysis" leaves "PDF Export", while "All" also brings up
// "Certificates", whose body mentions a PDF.
bool topicMatches(const HelpTopic& topic, const QString& query, const QString& selectedCategory)
{
    // The name "All" switches this test off. Any other name has to equal the topic's category
    // exactly, so a name that no topic carries selects nothing.
    if (selectedCategory != helpCategory::all && selectedCategory != topic.category) {
        return false;
    }
    if (query.isEmpty()) {
        return true;
    }
    // Lower-casing the query here and each text below makes the comparison ignore case. The query
    // stays one piece, spaces included: "pdf file" finds "PDF Export" through its body, "file pdf"
    // does not, and a trailing space counts as a character to be found.
    const QString needle = query.toLower();
    // A hit in one of the three texts is enough. The category name is not among them, so typing
    // "hardware" does not bring up "Calibration", whose texts lack that word. Six Troubleshooting
    // topics have an empty subtitle; it cannot match, because the needle holds at least one
    // character by now.
    return topic.title.toLower().contains(needle) || topic.subtitle.toLower().contains(needle)
        || topic.body.toLower().contains(needle);
}

} // namespace tarvex::shell
