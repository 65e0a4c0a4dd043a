#include "player_screen_fixture.h"
#include "players/player_pin.h"
#include "players/ui/add_shooter_dialog.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_picker_panel.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/player_session_history_dialog.h"
#include "shell/ui/not_available_page.h"
#include "training/record_values.h"
#include "training/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::PlayerScreenFixture;
using training::EventType;

namespace
{

// Whether the widget's label of that name shows the kit's sign in ink, side pixels square, and no text.
bool pickerShowsSign(QWidget* within, const QString& name, shell::KitIcon sign, const QColor& ink, int side)
{
    auto* label = within->findChild<QLabel*>(name);
    return label != nullptr && label->text().isEmpty()
        && label->pixmap().toImage() == shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
}

// A stored shooter of the event whose last activity lies the given minutes back.
Player rangeShooter(
    PlayerScreenFixture& f, const QString& name, std::optional<EventType> event, int minutesAgo)
{
    Player player = tarvex::players::test::screenShooter(name, EventType::airPistol10m);
    player.eventType = event;
    player = f.store(player);
    f.db().execute(
        QStringLiteral("UPDATE players SET lastActive = '%1' WHERE id = '%2'")
            .arg(training::isoText(QDateTime::currentDateTime().addSecs(-60 * minutesAgo)), player.id));
    return *QCoro::waitFor(f.players->getPlayerWithEvents(player.id));
}

QString labelIn(QWidget* where, const QString& name)
{
    auto* label = where ? where->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

struct PickerCalls {
    int closed = 0;
    int addNew = 0;
    QStringList assigned;
    QStringList viewed;

    PlayerPickerPanel::Callbacks callbacks()
    {
        return { [this] { ++closed; }, [this](const Player& p) { assigned << p.id; },
            [this](const Player& p) { viewed << p.id; }, [this] { ++addNew; } };
    }
};

PlayerPickerPanel* openPicker(PlayerScreenFixture& f, int distance, PickerCalls& calls)
{
    auto* panel = new PlayerPickerPanel(nullptr, distance, calls.callbacks(), f.players, &f.window);
    tarvex::test::waitUntil([&] { return !panel->isLoading(); });
    return panel;
}

// The fixture's session of a player, stored.
training::Session historySession(PlayerScreenFixture& f, const Player& player, const QDateTime& start,
    std::chrono::milliseconds duration, const QString& status, int shots, int sightings, bool withSighting,
    std::optional<int> shotGapSeconds = std::nullopt)
{
    training::Session s;
    s.playerId = player.id;
    s.matchType = training::MatchMode::practice;
    s.status = status;
    s.startTime = start;
    s.duration = duration;
    s.totalDecimalScore = 95.25;
    s.includedSightingTime = withSighting;
    training::Series series;
    series.sessionId = s.id;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.score = 9;
        shot.decimalScore = 9.5;
        shot.index = i;
        if (shotGapSeconds) {
            shot.timestamp = start.addSecs(30 + i * *shotGapSeconds);
        }
        series.shots << shot;
    }
    for (int i = 0; i < sightings; ++i) {
        training::Shot shot;
        shot.type = training::ShotType::sighting;
        shot.score = 8;
        shot.decimalScore = 8.4;
        shot.index = i;
        series.sightingShots << shot;
    }
    s.series = { series };
    f.saveSession(s);
    return s;
}

} // namespace

class TstRangePlayerViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickerShowsFiveRecentOfSixAndAllOnRequest()
    {
        PlayerScreenFixture f;
        // The seeded guest was active just now; here it is not.
        f.db().execute(QStringLiteral("UPDATE players SET lastActive = '2000-01-01T00:00:00.000'"));
        QStringList newestFirst;
        for (int i = 0; i < 6; ++i) {
            newestFirst << rangeShooter(
                f, QStringLiteral("Shooter %1").arg(i), EventType::sportsPistol25m, 10 + i)
                               .id;
        }
        // Active long ago: only in the full list.
        const Player old
            = rangeShooter(f, QStringLiteral("Old Timer"), EventType::rapidFire25m, 60 * 24 * 30);
        PickerCalls calls;
        PlayerPickerPanel* panel = openPicker(f, 25, calls);
        QVERIFY(!panel->isLoading());
        QCOMPARE(labelIn(panel, QStringLiteral("pickerSection")), QStringLiteral("RECENT"));
        QCOMPARE(panel->shownPlayerIds(), newestFirst.mid(0, 5));
        auto* showAll = panel->findChild<QPushButton*>(QStringLiteral("pickerShowAll"));
        QCOMPARE(showAll->text(), QStringLiteral("Show All (7)"));
        QCOMPARE(labelIn(panel, QStringLiteral("pickerDistance")), QStringLiteral("25m Range"));
        showAll->click();
        QCOMPARE(labelIn(panel, QStringLiteral("pickerSection")), QStringLiteral("ALL PLAYERS"));
        QCOMPARE(panel->shownPlayerIds(), newestFirst + QStringList { old.id });
        QCOMPARE(panel->findChild<QPushButton*>(QStringLiteral("pickerShowAll"))->text(),
            QStringLiteral("Show Recent"));

        // The search runs over the full list, in any case, even from the recent view.
        panel->findChild<QPushButton*>(QStringLiteral("pickerShowAll"))->click();
        auto* search = panel->findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
        // The field's magnifier is drawn whatever icon theme the desktop has.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(f.window)) {
            QVERIFY2(fault.kind != QLatin1String("blank icon"), qPrintable(fault.detail));
        }
        search->setText(QStringLiteral("oLD"));
        QCOMPARE(panel->shownPlayerIds(), QStringList { old.id });
        search->setText(QStringLiteral("nobody"));
        QCOMPARE(labelIn(panel, QStringLiteral("pickerNoMatch")), QStringLiteral("No matching players"));
        search->clear();
        QCOMPARE(labelIn(panel, QStringLiteral("pickerSection")), QStringLiteral("RECENT"));
        QCOMPARE(panel->shownPlayerIds().size(), 5);
    }

    void pickerEmptyDistanceNamesItAndOffersAdd()
    {
        PlayerScreenFixture f;
        rangeShooter(f, QStringLiteral("Ten"), EventType::airRifle10m, 5);
        PickerCalls calls;
        PlayerPickerPanel* panel = openPicker(f, 50, calls);
        QCOMPARE(labelIn(panel, QStringLiteral("pickerEmpty")), QStringLiteral("No players for 50m events"));
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("pickerShowAll")));
        // The title's group and the empty list's person are the kit's painted signs.
        QVERIFY(pickerShowsSign(panel, QStringLiteral("pickerTitleSign"), shell::KitIcon::groups,
            QColor(0xF0, 0xF6, 0xFC), PlayerPickerPanel::kHeaderSignSize));
        QVERIFY(pickerShowsSign(panel, QStringLiteral("pickerEmptySign"), shell::KitIcon::person,
            QColor(0x8B, 0x94, 0x9E), PlayerPickerPanel::kEmptySignSize));
        QCOMPARE(tarvex::test::shownPictureCharacters(*panel), QStringList());
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
        QCOMPARE(calls.addNew, 1);
        QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("pickerClose")), Qt::LeftButton);
        // The backdrop outside the panel closes as well; the panel stays until its host removes it.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(f.window.width() - 5, f.window.height() - 5));
        QCOMPARE(calls.closed, 2);
        QVERIFY(panel->isVisible());
    }

    void pickerRecentCountsNoEventAsTenMetres()
    {
        PlayerScreenFixture f;
        Player noEvent = rangeShooter(f, QStringLiteral("Plain"), std::nullopt, 5);
        Player extra = tarvex::players::test::screenShooter(QStringLiteral("Extra"), EventType::airRifle10m);
        extra.additionalEventTypes = { EventType::sportsPistol25m };
        extra = f.store(extra);
        PickerCalls calls;
        PlayerPickerPanel* ten = openPicker(f, 10, calls);
        QVERIFY(ten->recentPlayers().contains(noEvent));
        // Only an additional event at 25 m: in the full list, not among the recent.
        PlayerPickerPanel* twentyFive = openPicker(f, 25, calls);
        QVERIFY(twentyFive->allPlayers().contains(extra));
        QVERIFY(!twentyFive->recentPlayers().contains(extra));
        QCOMPARE(twentyFive->findChild<QPushButton*>(QStringLiteral("pickerShowAll"))->text(),
            QStringLiteral("Show All (1)"));
    }

    void pickerWidthAndPlacement_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("panelWidth");
        QTest::newRow("narrow") << 380 << 348;
        QTest::newRow("wide") << 1024 << 360;
    }

    void pickerWidthAndPlacement()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, panelWidth);
        PlayerScreenFixture f(QSize(windowWidth, 700));
        auto* anchor = new QPushButton(QStringLiteral("Players"), &f.window);
        anchor->setGeometry(300, 20, 80, 30);
        anchor->show();
        PickerCalls calls;
        auto* panel = new PlayerPickerPanel(anchor, 10, calls.callbacks(), f.players);
        QVERIFY(tarvex::test::waitUntil([&] { return !panel->isLoading(); }));
        QCOMPARE(panel->panel()->width(), panelWidth);
        QCOMPARE(panel->panel()->y(), 58);
        QVERIFY(panel->panel()->height() <= 480);
        if (windowWidth >= 700) {
            QCOMPARE(panel->panel()->x(), 240);
        }
        QVERIFY(panel->panel()->x() >= 0);
    }

    void pickerSheetClosesThenCallsBack()
    {
        PlayerScreenFixture f;
        Player fresh = rangeShooter(f, QStringLiteral("Asha"), EventType::airPistol10m, 1);
        PickerCalls calls;
        PlayerPickerPanel* panel = openPicker(f, 10, calls);
        auto* row = panel->findChild<QPushButton*>(QStringLiteral("pickerPlayer_") + fresh.id);
        QVERIFY(row);
        QCOMPARE(labelIn(row, QStringLiteral("pickerPlayerSessions")), QStringLiteral("0 sessions"));
        QVERIFY(!row->findChild<QLabel*>(QStringLiteral("pickerPlayerAverage")));
        QCOMPARE(labelIn(row, QStringLiteral("pickerPlayerEvent")), QStringLiteral("AP 10m"));
        QCOMPARE(labelIn(row, QStringLiteral("pickerPlayerGender")), QStringLiteral("M"));
        row->click();
        QVERIFY(f.overlay());
        QCOMPARE(labelIn(f.overlay(), QStringLiteral("pickerViewSessionsSubtitle")),
            QStringLiteral("No sessions yet"));
        // The sheet's rows lead with the kit's link and clock, not picture characters.
        const QColor ink(0xF0, 0xF6, 0xFC);
        QVERIFY(pickerShowsSign(f.overlay(), QStringLiteral("pickerAssignSign"), shell::KitIcon::link, ink,
            PlayerPickerPanel::kSheetSignSize));
        QVERIFY(pickerShowsSign(f.overlay(), QStringLiteral("pickerViewSessionsSign"),
            shell::KitIcon::history, ink, PlayerPickerPanel::kSheetSignSize));
        QCOMPARE(tarvex::test::shownPictureCharacters(*f.overlay()), QStringList());
        QVERIFY(f.clickInOverlay(QStringLiteral("pickerViewSessions")));
        QCOMPARE(calls.viewed, QStringList { fresh.id });
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        row = panel->findChild<QPushButton*>(QStringLiteral("pickerPlayer_") + fresh.id);
        row->click();
        QVERIFY(f.clickInOverlay(QStringLiteral("pickerAssign")));
        QCOMPARE(calls.assigned, QStringList { fresh.id });
    }

    void shooterDialogChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank name first") << "   "
                                          << "1"
                                          << "Name is required";
        QTest::newRow("letters") << "Ann"
                                 << "abcd"
                                 << "PIN must be exactly 4 digits";
        QTest::newRow("three digits in blanks") << "Ann"
                                                << " 123 "
                                                << "PIN must be exactly 4 digits";
        QTest::newRow("five digits") << "Ann"
                                     << "12345"
                                     << "PIN must be exactly 4 digits";
        QTest::newRow("empty pin") << "Ann"
                                   << ""
                                   << "PIN must be exactly 4 digits";
        QTest::newRow("four digits in blanks") << " Ann "
                                               << " 0123 "
                                               << "";
    }

    void shooterDialogChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(QString, error);
        QCOMPARE(shooterEntryError(name, pin).value_or(QString()), error);
    }

    void shooterNameCapitalisesEachWordAsTyped_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two words") << ""
                                   << "meera rao"
                                   << "Meera Rao";
        QTest::newRow("leading blanks") << ""
                                        << "  ana"
                                        << "  Ana";
        QTest::newRow("capitals kept") << ""
                                       << "ANA de SILVA"
                                       << "ANA De SILVA";
        QTest::newRow("inside a word") << ""
                                       << "o'neil"
                                       << "O'neil";
        QTest::newRow("pasted text kept") << "van dijk"
                                          << ""
                                          << "van dijk";
        QTest::newRow("typed after a paste") << "van "
                                             << "dijk"
                                             << "van Dijk";
    }

    // The name field takes a capital at the start of each word while it is typed, focused on opening.
    void shooterNameCapitalisesEachWordAsTyped()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        PlayerScreenFixture f;
        QList<Player> added;
        AddShooterDialog::open(f.nav->top(), [&](const Player& p) { added << p; });
        QVERIFY(f.overlay() != nullptr);
        auto* name = f.inOverlay<QLineEdit>(QStringLiteral("shooterName"));
        QVERIFY(tarvex::test::waitUntil([&] { return name->hasFocus(); }));
        name->insert(pasted);
        QTest::keyClicks(name, typed);
        QCOMPARE(name->text(), shown);
        f.inOverlay<QLineEdit>(QStringLiteral("shooterPin"))->setText(QStringLiteral("2580"));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterAdd")));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().name, shown.trimmed());
    }

    // Under the program's button faces only the chosen event and gender chips are filled: the chip
    // not chosen shows the dialog behind it, where it was filled in the dialog's amber too.
    void shooterDialogFillsOnlyTheChosenChips()
    {
        // The program's button sheet, without its fonts (the other tests of this run judge texts with
        // the machine's fonts).
        const QString programSheet = qApp->styleSheet();
        qApp->setStyleSheet(shell::darkStyleSheet());
        const auto restore = qScopeGuard([&] { qApp->setStyleSheet(programSheet); });
        PlayerScreenFixture f;
        AddShooterDialog::open(f.nav->top(), [](const Player&) {});
        QVERIFY(f.overlay() != nullptr);
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterEventRifle")));
        tarvex::test::spinFor(50);
        const auto face = [&](const QString& name) {
            auto* chip = f.inOverlay<QPushButton>(name);
            const QImage drawn = chip->grab().toImage();
            // Inside the rounded edge, beside the text.
            return drawn.pixelColor(drawn.width() / 8, drawn.height() / 2);
        };
        const QColor chosenGreen(0x2E, 0x7D, 0x32);
        for (const char* chosen : { "shooterEventRifle", "shooterMale" }) {
            QCOMPARE(face(QString::fromLatin1(chosen)).rgb(), chosenGreen.rgb());
        }
        for (const char* other : { "shooterEventPistol", "shooterFemale" }) {
            const QColor drawn = face(QString::fromLatin1(other));
            // The dialog's dark surface shows through: no colour of a filled button.
            QVERIFY2(drawn.hslSaturation() < 80 && drawn.lightness() < 90,
                qPrintable(QString::fromLatin1(other) + QLatin1Char(' ') + drawn.name()));
        }
    }

    void shooterDialogAddsRifleWomanOnceAndCancelCallsNothing()
    {
        PlayerScreenFixture f;
        QList<Player> added;
        AddShooterDialog::open(f.nav->top(), [&](const Player& p) { added << p; });
        auto* dialog = f.overlay()->findChild<AddShooterDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->chosenEvent(), EventType::airPistol10m);
        QVERIFY(dialog->isMale());
        f.inOverlay<QLineEdit>(QStringLiteral("shooterName"))->setText(QStringLiteral("  Meera Rao "));
        f.inOverlay<QLineEdit>(QStringLiteral("shooterPin"))->setText(QStringLiteral("abcd"));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterAdd")));
        QCOMPARE(dialog->errorText(), QStringLiteral("PIN must be exactly 4 digits"));
        QVERIFY(added.isEmpty());
        f.inOverlay<QLineEdit>(QStringLiteral("shooterPin"))->setText(QStringLiteral("2580"));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterEventRifle")));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterFemale")));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterAdd")));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0].name, QStringLiteral("Meera Rao"));
        QCOMPARE(added[0].pin, QStringLiteral("2580"));
        QVERIFY(!added[0].isAirPistol);
        QVERIFY(!added[0].isMale);
        QCOMPARE(added[0].eventType, EventType::airRifle10m);
        QCOMPARE(added[0].age, 25);
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));

        AddShooterDialog::open(f.nav->top(), [&](const Player& p) { added << p; });
        f.inOverlay<QLineEdit>(QStringLiteral("shooterName"))->setText(QStringLiteral(" "));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterAdd")));
        QCOMPARE(
            f.overlay()->findChild<AddShooterDialog*>()->errorText(), QStringLiteral("Name is required"));
        QVERIFY(f.clickInOverlay(QStringLiteral("shooterCancel")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        QCOMPARE(added.size(), 1);
    }

    void historyTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 min 59 s") << qint64(3599) << "59 min";
        QTest::newRow("30 s") << qint64(30) << "0 min";
        QTest::newRow("two hours") << qint64(7200) << "120 min";
    }

    void historyTexts()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(historyDurationText(std::chrono::seconds(seconds)), text);
        QCOMPARE(
            historyStartText(QDateTime(QDate(2025, 3, 5), QTime(7, 5))), QStringLiteral("5/3/2025 at 07:05"));
        QCOMPARE(historyContentWidth(420), 356);
        QCOMPARE(historyContentWidth(440), 400);
    }

    void shotCountTakesSightingsOnlyWhenIncluded_data()
    {
        QTest::addColumn<bool>("included");
        QTest::addColumn<int>("count");
        QTest::newRow("sighting time included") << true << 7;
        QTest::newRow("without sighting time") << false << 5;
    }

    void shotCountTakesSightingsOnlyWhenIncluded()
    {
        QFETCH(bool, included);
        QFETCH(int, count);
        training::Session session;
        session.includedSightingTime = included;
        training::Series first;
        first.shots = QList<training::Shot>(3);
        first.sightingShots = QList<training::Shot>(2);
        training::Series second;
        second.shots = QList<training::Shot>(2);
        session.series = { first, second };
        QCOMPARE(sessionShotCount(session), count);
    }

    void historyListsEverySessionNewestFirstAndOpensItsReport()
    {
        PlayerScreenFixture f;
        Player player = tarvex::players::test::screenShooter(QStringLiteral("Ravi"), EventType::airPistol10m);
        player = f.store(player);
        f.db().execute(
            QStringLiteral("UPDATE players SET totalSessions = 9, bestScore = 97.25, averageScore = 90.04 "
                           "WHERE id = '%1'")
                .arg(player.id));
        player = *QCoro::waitFor(f.players->getPlayerWithEvents(player.id));
        const QDateTime day(QDate(2025, 3, 5), QTime(7, 5));
        // Ten shots 394 s apart run 59 min 6 s, ten 3 s apart 27 s.
        const auto older = historySession(
            f, player, day, std::chrono::seconds(3599), QStringLiteral("complete"), 10, 3, true, 394);
        const auto newer = historySession(f, player, day.addDays(1), std::chrono::seconds(30),
            QStringLiteral("in_progress"), 10, 3, false, 3);

        QPointer<shell::ModalOverlay> overlay
            = PlayerSessionHistoryDialog::open(f.nav->top(), player, f.sessions, nullptr);
        auto* dialog = overlay->findChild<PlayerSessionHistoryDialog*>();
        QVERIFY(tarvex::test::waitUntil([&] { return !dialog->isLoading(); }));
        QCOMPARE(dialog->sessions().size(), 2);
        QCOMPARE(dialog->sessions()[0].id, newer.id);
        QCOMPARE(
            labelIn(dialog, QStringLiteral("historyPlayerLine")), QStringLiteral("AP 10m \u2022 9 sessions"));
        // The player's stored figures, not the listed sessions'.
        QCOMPARE(labelIn(dialog, QStringLiteral("historyBestValue")), QStringLiteral("97.3"));
        QCOMPARE(labelIn(dialog, QStringLiteral("historyAverageValue")), QStringLiteral("90.0"));
        QWidget* olderRow = dialog->findChild<QWidget*>(QStringLiteral("historySession_") + older.id);
        QWidget* newerRow = dialog->findChild<QWidget*>(QStringLiteral("historySession_") + newer.id);
        QCOMPARE(labelIn(olderRow, QStringLiteral("historyStart")), QStringLiteral("5/3/2025 at 07:05"));
        QCOMPARE(labelIn(olderRow, QStringLiteral("historyShots")), QStringLiteral("10 shots \u2022 59 min"));
        QCOMPARE(labelIn(olderRow, QStringLiteral("historyStatus")), QStringLiteral("Complete"));
        QCOMPARE(labelIn(newerRow, QStringLiteral("historyShots")), QStringLiteral("10 shots \u2022 0 min"));
        QCOMPARE(labelIn(newerRow, QStringLiteral("historyStatus")), QStringLiteral("In Progress"));
        QCOMPARE(labelIn(olderRow, QStringLiteral("historyScore")), QStringLiteral("95.3"));

        QTest::mouseClick(olderRow, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return overlay.isNull() || overlay->isFinished(); }));
        auto* page = qobject_cast<shell::NotAvailablePage*>(f.nav->top());
        QVERIFY(page);
        QCOMPARE(labelIn(page, QStringLiteral("notAvailableText")),
            QStringLiteral("Match report is not available yet."));
    }

    void historyRowGivesTheSessionsDurationAsItsReportDoes_data()
    {
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<std::optional<int>>("shotGap");
        QTest::addColumn<QString>("shots");
        // Ten shots 5 min apart: 45 min from the first to the last, not the 59 the session stored.
        QTest::newRow("shots") << 10 << std::optional<int>(300) << QStringLiteral("10 shots \u2022 45 min");
        // Without a shot: the stored duration.
        QTest::newRow("no shot") << 0 << std::optional<int>() << QStringLiteral("0 shots \u2022 59 min");
    }

    void historyRowGivesTheSessionsDurationAsItsReportDoes()
    {
        QFETCH(int, shotCount);
        QFETCH(std::optional<int>, shotGap);
        QFETCH(QString, shots);
        PlayerScreenFixture f;
        Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Ravi"), EventType::airPistol10m));
        const auto session = historySession(f, player, QDateTime(QDate(2025, 3, 5), QTime(7, 5)),
            std::chrono::seconds(3599), QStringLiteral("complete"), shotCount, 0, false, shotGap);
        QPointer<shell::ModalOverlay> overlay
            = PlayerSessionHistoryDialog::open(f.nav->top(), player, f.sessions, nullptr);
        auto* dialog = overlay->findChild<PlayerSessionHistoryDialog*>();
        QVERIFY(tarvex::test::waitUntil([&] { return !dialog->isLoading(); }));
        QWidget* row = dialog->findChild<QWidget*>(QStringLiteral("historySession_") + session.id);
        QVERIFY(row);
        QCOMPARE(labelIn(row, QStringLiteral("historyShots")), shots);
    }

    // A tapped session opens the report of the pages the dialog was handed, after the dialog has gone
    // with its overlay; pages without a report builder say the report is not available.
    void historyOpensTheReportOfItsPages_data()
    {
        QTest::addColumn<bool>("withBuilder");
        QTest::newRow("report builder") << true;
        QTest::newRow("no report builder") << false;
    }

    void historyOpensTheReportOfItsPages()
    {
        QFETCH(bool, withBuilder);
        PlayerScreenFixture f;
        const Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Ravi"), EventType::airPistol10m));
        const auto session = historySession(f, player, QDateTime(QDate(2025, 3, 5), QTime(7, 5)),
            std::chrono::seconds(600), QStringLiteral("complete"), 10, 3, true);
        QList<players::ui::MatchReportRequest> opened;
        auto reports = std::make_shared<players::ui::MatchReportPages>();
        if (withBuilder) {
            reports->report = [&opened](const players::ui::MatchReportRequest& request) -> QWidget* {
                opened << request;
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("reportStandIn"));
                return page;
            };
        }
        QPointer<shell::ModalOverlay> overlay
            = PlayerSessionHistoryDialog::open(f.nav->top(), player, f.sessions, reports);
        // The caller's hold goes: the dialog keeps the pages it opens its reports with.
        reports.reset();
        QPointer<PlayerSessionHistoryDialog> dialog = overlay->findChild<PlayerSessionHistoryDialog*>();
        QVERIFY(tarvex::test::waitUntil([&] { return !dialog->isLoading(); }));
        QTest::mouseClick(
            dialog->findChild<QWidget*>(QStringLiteral("historySession_") + session.id), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return overlay.isNull() || overlay->isFinished(); }));
        if (withBuilder) {
            QCOMPARE(f.nav->top()->objectName(), QStringLiteral("reportStandIn"));
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().sessionId, session.id);
            QCOMPARE(opened.first().generation, 2);
            QVERIFY(opened.first().player);
            QCOMPARE(opened.first().player->id, player.id);
        } else {
            QVERIFY(qobject_cast<shell::NotAvailablePage*>(f.nav->top()));
        }
    }

    void historyWithoutSessionsSaysSo()
    {
        PlayerScreenFixture f;
        const Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("New"), EventType::airRifle10m));
        QPointer<shell::ModalOverlay> overlay
            = PlayerSessionHistoryDialog::open(f.nav->top(), player, f.sessions, nullptr);
        auto* dialog = overlay->findChild<PlayerSessionHistoryDialog*>();
        QVERIFY(tarvex::test::waitUntil([&] { return !dialog->isLoading(); }));
        QCOMPARE(labelIn(dialog, QStringLiteral("historyEmpty")), QStringLiteral("No sessions yet"));
        // The empty list's clock is the kit's painted one, in the dialog's words' colour.
        auto* sign = dialog->findChild<QLabel*>(QStringLiteral("historyEmptySign"));
        QVERIFY(sign && sign->isVisible());
        const int side = PlayerSessionHistoryDialog::kEmptySignSize;
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::history, shell::appDialogColours::onSurface, side)
                .pixmap(side, side)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*dialog), QStringList());
        QVERIFY(f.clickInOverlay(QStringLiteral("historyClose")));
        QVERIFY(tarvex::test::waitUntil([&] { return overlay.isNull() || overlay->isFinished(); }));
    }
};

TARVEX_TEST_MAIN(TstRangePlayerViews)
#include "tst_range_player_views.moc"
