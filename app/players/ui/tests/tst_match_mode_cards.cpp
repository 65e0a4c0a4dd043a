/*
 * Checks which match modes a player is offered, what the cards say, and how a player's event and
 * age category are worded, all without opening a window. Most of the functions under test take a
 * player, or a mode and an event, and return a value, so the usual path is short: a _data table
 * supplies a row, a player is built from it, and the result is compared with the row's expected
 * column. AcademyTourService differs in that it remembers the last event group it was given. Tests
 * share no state; they build what they need from the two helpers at the top.
 */
#include "players/academy_tour_service.h"
#include "players/player.h"
#include "players/ui/match_mode_cards.h"
#include "players/ui/player_category_text.h"
#include "shell/player_preference_blobs.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using namespace tarvex::players;
using training::EventType;
using training::MatchMode;

namespace
{

// Leaves the birth date and selectedEventType unset, so the cards go by eventType alone. A test
// about an explicitly chosen event has to set selectedEventType itself.
players::Player playerOf(EventType event, bool male = true)
{
    players::Player player;
    player.name = QStringLiteral("Test Shooter");
    player.pin = QStringLiteral("1234");
    player.eventType = event;
    player.isMale = male;
    return player;
}

// Starts from the codec's default envelope and fills in only the training part, then encodes it
// with the same codec. The service therefore reads a blob in the real stored form, and the two
// values of dismissed differ in that one flag.
QString trainingBlobWithTour(bool dismissed)
{
    TrainingPreferencesBlob blob = trainingPreferencesBlobCodec().defaultEnvelope();
    TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = dismissed;
    blob.training = prefs;
    return encodePrefBlob(trainingPreferencesBlobCodec(), blob);
}

} // namespace

// QTest runs the private slots as tests and pairs each with the slot of the same name plus _data.
// A test with a table runs once per row, with its local objects built afresh each time.
class tst_MatchModeCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The titles are listed in display order, because the whole list is compared and not just its
    // contents. The half-length match changes name with the event: 40 shots at 10 m and for prone,
    // 30 for the 25 m events and free pistol, and Half Match for three positions.
    void cardsFollowTheEvent_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("academy");
        const QString practice = QStringLiteral("Practice");
        const QString sixty = QStringLiteral("60 Shot Match");
        const QString finals = QStringLiteral("Finals");
        const QString tx = QStringLiteral("Tarvex Academy");
        const QString forty = QStringLiteral("40 Shot Match");
        const QString thirty = QStringLiteral("30 Shot Match");
        QTest::newRow("10 m air pistol")
            << EventType::airPistol10m << QStringList { practice, forty, sixty, finals, tx } << true;
        QTest::newRow("10 m air rifle")
            << EventType::airRifle10m << QStringList { practice, forty, sixty, finals, tx } << true;
        QTest::newRow("25 m sports pistol")
            << EventType::sportsPistol25m << QStringList { practice, thirty, sixty, finals, tx } << false;
        QTest::newRow("25 m standard pistol")
            << EventType::standardPistol25m << QStringList { practice, thirty, sixty, finals, tx } << false;
        QTest::newRow("25 m centre fire")
            << EventType::centreFire25m << QStringList { practice, thirty, sixty, finals, tx } << false;
        QTest::newRow("25 m rapid fire")
            << EventType::rapidFire25m << QStringList { practice, thirty, sixty, finals, tx } << false;
        QTest::newRow("50 m rifle 3 positions")
            << EventType::rifle3P50m
            << QStringList { practice, QStringLiteral("Half Match"), sixty, finals, tx } << false;
        // The two events without finals get four cards instead of five. Here the list runs
        // practice, 40, 60, academy, so the academy card moves up into fourth place.
        QTest::newRow("50 m rifle prone: no finals")
            << EventType::rifleProne50m << QStringList { practice, forty, sixty, tx } << false;
        QTest::newRow("50 m free pistol: no finals")
            << EventType::freePistol50m << QStringList { practice, thirty, sixty, tx } << false;
    }

    void cardsFollowTheEvent()
    {
        QFETCH(EventType, event);
        const players::Player player = playerOf(event);
        const QList<MatchMode> modes = matchModeCardsFor(player);
        QStringList titles;
        for (MatchMode mode : modes) {
            titles << matchModeCardData(mode, event).title;
        }
        QTEST(titles, "titles");
        // Practice comes first and the academy card last for all the events in the table. The
        // academy card is listed even where isAcademyAvailable() is false, so a caller can't take
        // its presence to mean that the academy may be entered.
        QCOMPARE(modes.first(), MatchMode::practice);
        QCOMPARE(modes.last(), MatchMode::txAcademy);
        QTEST(isAcademyAvailable(player), "academy");
    }

    void subtitlesOfTheEventFamilies_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("10 m practice") << EventType::airRifle10m << MatchMode::practice
                                       << QStringLiteral("Unlimited Shots\nNo Time Limit");
        QTest::newRow("10 m 40 shots")
            << EventType::airPistol10m << MatchMode::match40 << QStringLiteral("Standard Match\n50 Minutes");
        QTest::newRow("10 m 60 shots")
            << EventType::airPistol10m << MatchMode::match60 << QStringLiteral("ISSF Competition\n1h 15min");
        QTest::newRow("rapid fire practice") << EventType::rapidFire25m << MatchMode::practice
                                             << QStringLiteral("5 Shots per Series\nSelect 8s/6s/4s");
        QTest::newRow("standard pistol half") << EventType::standardPistol25m << MatchMode::match40
                                              << QStringLiteral("Standard Pistol Half\n10+10+10 All Stages");
        QTest::newRow("centre fire full") << EventType::centreFire25m << MatchMode::match60
                                          << QStringLiteral("Centre Fire Full\n30 Precision + 30 Rapid");
        QTest::newRow("3P half") << EventType::rifle3P50m << MatchMode::match40
                                 << QStringLiteral("3P Half (3\u00D710)\n15min Sight + 45min Match");
        QTest::newRow("prone full") << EventType::rifleProne50m << MatchMode::match60
                                    << QStringLiteral("Rifle Prone\n15min Sight + 50min Match");
        QTest::newRow("free pistol half") << EventType::freePistol50m << MatchMode::match40
                                          << QStringLiteral("Free Pistol Half\n30 Shots - 45min");
        QTest::newRow("free pistol full") << EventType::freePistol50m << MatchMode::match60
                                          << QStringLiteral("Free Pistol\n1h 30min (ISSF EST)");
        QTest::newRow("3P finals") << EventType::rifle3P50m << MatchMode::finals
                                   << QStringLiteral("ISSF Finals Format - 2 x 5 shots + 2-shot series\n"
                                                     "Announcements & timer per ISSF rules");
        // Compares with the shared finals text instead of a literal, which ties this card to
        // issfFinalsText(). The three-position finals above have a wording of their own, so their
        // text is spelled out.
        QTest::newRow("sports pistol finals")
            << EventType::sportsPistol25m << MatchMode::finals << issfFinalsText();
    }

    void subtitlesOfTheEventFamilies()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode, mode);
        QTEST(matchModeCardData(mode, event).subtitle, "subtitle");
    }

    void iconsAndAccentsByMode()
    {
        // One event from each distance is enough to show that the icon follows the mode alone.
        // Titles and subtitles do vary with the event, which is why matchModeCardData() takes
        // both.
        for (EventType event : { EventType::airPistol10m, EventType::rapidFire25m, EventType::rifle3P50m }) {
            QCOMPARE(matchModeCardData(MatchMode::practice, event).icon, HomeIcon::target);
            QCOMPARE(matchModeCardData(MatchMode::match40, event).icon, HomeIcon::medal);
            QCOMPARE(matchModeCardData(MatchMode::match60, event).icon, HomeIcon::trophy);
            QCOMPARE(matchModeCardData(MatchMode::finals, event).icon, HomeIcon::stars);
            QCOMPARE(matchModeCardData(MatchMode::txAcademy, event).icon, HomeIcon::schoolCap);
        }
        // matchModeAccent() takes no event, so one check per mode covers it.
        QCOMPARE(matchModeAccent(MatchMode::practice), QColor(0x34, 0xA1, 0x84));
        QCOMPARE(matchModeAccent(MatchMode::match40), QColor(0x5B, 0x8D, 0xDE));
        QCOMPARE(matchModeAccent(MatchMode::match60), QColor(0xCE, 0x8A, 0x52));
        QCOMPARE(matchModeAccent(MatchMode::finals), QColor(0x9B, 0x7F, 0xD4));
        QCOMPARE(matchModeAccent(MatchMode::txAcademy), QColor(0xD2, 0x99, 0x22));
    }

    void cardsAndAcademyGoByTheEventTrainedIn()
    {
        // Stored air rifle, but a free pistol session chosen explicitly.
        players::Player player = playerOf(EventType::airRifle10m);
        // The chosen event wins over the stored one. Air rifle alone would give five cards and an
        // open academy; free pistol gives practice, 30 shots, 60 shots and academy, so four cards,
        // and no academy access.
        player.selectedEventType = EventType::freePistol50m;
        QCOMPARE(matchModeCardsFor(player).size(), 4);
        QVERIFY(!isAcademyAvailable(player));
        // Having no player at all is a valid argument and means no academy.
        QVERIFY(!isAcademyAvailable(std::nullopt));
    }

    void eventGroupCode_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<bool>("male");
        QTest::addColumn<QString>("code");
        QTest::newRow("air pistol men") << EventType::airPistol10m << true << QStringLiteral("APM");
        QTest::newRow("air pistol women") << EventType::airPistol10m << false << QStringLiteral("APW");
        QTest::newRow("air rifle men") << EventType::airRifle10m << true << QStringLiteral("ARM");
        QTest::newRow("air rifle women") << EventType::airRifle10m << false << QStringLiteral("ARW");
        // An empty code in the table stands for "no group". The test turns that into a check that
        // the optional holds no value, so a group with an empty string inside would fail too.
        QTest::newRow("25 m: none") << EventType::sportsPistol25m << false << QString();
        QTest::newRow("50 m: none") << EventType::rifle3P50m << true << QString();
    }

    void eventGroupCode()
    {
        QFETCH(EventType, event);
        QFETCH(bool, male);
        QFETCH(QString, code);
        AcademyTourService service;
        // Gives the service an air rifle woman first, so it already holds ARW when the row's
        // player arrives. Without this call the 25 m and 50 m rows would pass even if a player
        // without a group left the previous code in place.
        service.setTourEventGroup(playerOf(EventType::airRifle10m, false));
        service.setTourEventGroup(playerOf(event, male));
        QCOMPARE(service.eventGroupCode().value_or(QString()), code);
        QCOMPARE(service.eventGroupCode().has_value(), !code.isEmpty());
    }

    void tourIsShownUntilDismissed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no stored preferences") << QString() << true;
        QTest::newRow("tour not dismissed") << trainingBlobWithTour(false) << true;
        QTest::newRow("tour dismissed") << trainingBlobWithTour(true) << false;
        // The stored text isn't valid JSON. Such preferences count as "not dismissed", so the tour
        // is shown and the bad text causes no failure.
        QTest::newRow("unreadable blob") << QStringLiteral("{not json") << true;
    }

    void tourIsShownUntilDismissed()
    {
        QFETCH(QString, stored);
        players::Player player = playerOf(EventType::airRifle10m);
        player.trainingPreferences = stored;
        // A new service is made for each row and setTourEventGroup() is never called on it, so the
        // answer comes from the player's event and stored preferences alone.
        QTEST(AcademyTourService().shouldShowTour(player), "shown");
    }

    void playerTexts_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<bool>("male");
        QTest::addColumn<int>("birthYear");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("label");
        // A birth year of 0 means that no birth date is set. The player then counts as Senior in
        // the full name, while the short label gets no category suffix: AR 10mM, not AR
        // 10mMSenior.
        QTest::newRow("senior without birth date")
            << std::optional(EventType::airRifle10m) << true << 0
            << QStringLiteral("Men Senior 10m Air Rifle") << QStringLiteral("AR 10mM");
        QTest::newRow("junior woman free pistol")
            << std::optional(EventType::freePistol50m) << false << 2004
            << QStringLiteral("Women Junior 50m Free Pistol") << QStringLiteral("FP 50mWJunior");
        // The ages in the row names are differences between calendar years. Born on 1 June 2009
        // and seen on 1 March 2025, this player has had only 15 birthdays, but 2025 - 2009 is 16.
        QTest::newRow("sub youth at 16")
            << std::optional(EventType::rapidFire25m) << true << 2009
            << QStringLiteral("Men Sub Youth 25m Rapid Fire Pistol") << QStringLiteral("RFP 25mMSub Youth");
        QTest::newRow("masters at 45")
            << std::optional(EventType::rifle3P50m) << true << 1980
            << QStringLiteral("Men Masters 50m Rifle 3P") << QStringLiteral("R 50m 3PMMasters");
        // Without an event the texts fall back to a plain air rifle wording with no distance: "Air
        // Rifle" in the full name and ARW in the label, followed by the category.
        QTest::newRow("super masters at 70")
            << std::optional<EventType>() << false << 1955 << QStringLiteral("Women Super Masters Air Rifle")
            << QStringLiteral("ARWSuper Masters");
    }

    void playerTexts()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(bool, male);
        QFETCH(int, birthYear);
        players::Player player;
        player.eventType = event;
        player.isMale = male;
        // QDate would take year 0 as an invalid date, so the field is left untouched for the row
        // without a birth date.
        if (birthYear > 0) {
            player.dob = QDate(birthYear, 6, 1);
        }
        // The day is passed in and fixed, so that the age categories in the table don't shift as
        // real years go by.
        const QDate today(2025, 3, 1);
        QTEST(eventFullName(player, today), "full");
        QTEST(playerCategoryLabel(player, today), "label");
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output is included at the end, where the
// class is already defined.
TARVEX_TEST_MAIN(tst_MatchModeCards)
#include "tst_match_mode_cards.moc"
