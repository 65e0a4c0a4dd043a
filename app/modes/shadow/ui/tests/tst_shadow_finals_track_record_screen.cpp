/*
 * Tests the page of a player's past races against a store that each case fills first. The screen
 * starts reading when it is built and reads again for a changed filter, so a case waits for
 * loading to end before it compares labels, chips and signs by object name. The race list follows
 * the filters, while the card above it counts every race. A new answer rebuilds the page's
 * widgets, so one found before a filter change must not be used after it.
 */
#include "modes/shadow/tests/shadow_store_home.h"
#include "modes/shadow/ui/shadow_finals_track_record_screen.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using tarvex::shadow::fixtures::ShadowStoreHome;

namespace
{

// Insists on exactly one label of the name. None reads as "<0 shown>", which the tests use to
// check that something is absent, and a leftover from an earlier build of the page would read as
// "<2 shown>".
QString recordText(QWidget& page, const QString& name)
{
    const QList<QLabel*> labels = page.findChildren<QLabel*>(name);
    return labels.size() == 1 ? labels.first()->text() : QStringLiteral("<%1 shown>").arg(labels.size());
}

// Needed again after each filter change. It says only that the read has ended, not that it worked:
// a failed read ends loading too.
bool loaded(ShadowFinalsTrackRecordScreen& screen)
{
    return tarvex::test::waitUntil([&] { return !screen.isLoading(); });
}

// Three ARW races (a loss by 0.3, a win by 0.3, a loss by 1.0) around an APW tie.
void fileFourRaces(ShadowStoreHome& h)
{
    h.addPlayer(QStringLiteral("p1"));
    h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), -0.3);
    h.fileRace(QStringLiteral("p1"), QStringLiteral("s2"), 0.3);
    h.fileRace(QStringLiteral("p1"), QStringLiteral("s3"), 0.0, QStringLiteral("APW"));
    h.fileRace(QStringLiteral("p1"), QStringLiteral("s4"), -1.0);
    // Races filed one right after the other could share a time. Setting the times apart fixes the
    // newest-first order that the tests expect: -1.0, 0.0, 0.3, -0.3.
    h.spreadCreatedAt();
}

QList<double> marginsOf(const QList<Json>& races)
{
    QList<double> margins;
    for (const Json& race : races) {
        // A race without a margin gives 99.0, which no race filed here has, so it shows up in the
        // comparison instead of passing as a tie.
        margins << race.value("margin", 99.0);
    }
    return margins;
}

} // namespace

// Every case that needs races files them in a ShadowStoreHome of its own, so one row's races can't
// be counted in the next.
class tst_ShadowFinalsTrackRecordScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutRacesOrAfterAFailedReadTheCardShowsZerosAndSaysWhy_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::newRow("no races") << false;
        QTest::newRow("failed read") << true;
    }
    void withoutRacesOrAfterAFailedReadTheCardShowsZerosAndSaysWhy()
    {
        QFETCH(bool, broken);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        // Dropping the table makes the read fail with a real database error. It has to happen
        // before the screen is built, as that starts the read; the log capture is placed ahead of
        // it for the same reason.
        if (broken) {
            h.db().execute(QStringLiteral("DROP TABLE shadow_finals_sessions"));
        }
        tarvex::test::LogCapture capture;
        // The player's name is left empty, so the heading is the bare "Track record"; with a name
        // it would be "Tom Quill · track record".
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QString(), h.shared());
        QVERIFY(loaded(screen));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_heading")),
            QStringLiteral("Track record"));
        // With no races there is nothing to divide by, and the rate shows as 0%.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_win_rate")),
            QStringLiteral("0% won"));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_figure_Finals")),
            QStringLiteral("0"));
        // A failed read says so, with its error, instead of the page of a shooter without races.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_empty")),
            broken ? QStringLiteral("<0 shown>") : QStringLiteral("No finals raced yet.\nBeat a gold medalist and it lands here."));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_error")),
            broken ? QStringLiteral("Could not load your track record") : QStringLiteral("<0 shown>"));
        // The wording of the database error isn't fixed, so only its presence is checked:
        // recordText starts with "<" when the label isn't there.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_error_text")).startsWith(QLatin1Char('<')),
            !broken);
        // With no races there are no events to choose between and the event chips are left out;
        // the result filters stay in both cases.
        QVERIFY(!screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_all")));
        QVERIFY(screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_filter_wins")));
        QCOMPARE(capture.contains(QStringLiteral("[SoloShadowFinals] history read failed: ")), broken);
    }

    // The card's cup and each race's tie, win or loss are the kit's painted signs in their colours:
    // the range machine's fonts drew the picture characters in colour or as empty boxes.
    void theSignsAreTheKits()
    {
        ShadowStoreHome h;
        fileFourRaces(h);
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QStringLiteral("Tom Quill"), h.shared());
        // Gives -1 for a sign that is missing, doubled or without a picture, so each of these
        // fails the comparison with the expected icon.
        const auto signOf = [&screen](const QString& name) {
            const QList<QLabel*> signs = screen.findChildren<QLabel*>(name);
            return signs.size() == 1 && !signs.first()->pixmap().isNull()
                ? signs.first()->property("kitSign").toInt()
                : -1;
        };
        QVERIFY(loaded(screen));
        QCOMPARE(
            signOf(QStringLiteral("solo_shadow_finals_history_heading_sign")), int(shell::KitIcon::trophy));
        QList<int> rows;
        // The signs are taken in the order they are found under the page, which has to be the
        // order of the rows for the list below to hold.
        for (QLabel* sign : screen.findChildren<QLabel*>(QStringLiteral("solo_shadow_finals_row_sign"))) {
            QVERIFY(!sign->pixmap().isNull());
            rows << sign->property("kitSign").toInt();
        }
        // Newest first: the loss by 1.0, the tie, the win, the loss by 0.3.
        QCOMPARE(rows,
            (QList<int> { int(shell::KitIcon::flag), int(shell::KitIcon::handshake),
                int(shell::KitIcon::trophy), int(shell::KitIcon::flag) }));
        const QStringList left = tarvex::test::shownPictureCharacters(screen);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    void eachFilterReadsTheStoreWhileTheCardKeepsEveryRace_data()
    {
        // An empty event means that no chip is tapped. The margins are listed newest first, so
        // they check the order as well as the choice.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QList<double>>("margins");
        QTest::newRow("all, newest first")
            << int(ShadowFinalsResultFilter::all) << QString() << QList<double> { -1.0, 0.0, 0.3, -0.3 };
        QTest::newRow("wins") << int(ShadowFinalsResultFilter::wins) << QString() << QList<double> { 0.3 };
        QTest::newRow("losses leave the tie out")
            << int(ShadowFinalsResultFilter::losses) << QString() << QList<double> { -1.0, -0.3 };
        QTest::newRow("one event") << int(ShadowFinalsResultFilter::all) << QStringLiteral("APW")
                                   << QList<double> { 0.0 };
        // The only APW race is the tie, which isn't a win, so the two filters together leave
        // nothing.
        QTest::newRow("nothing left")
            << int(ShadowFinalsResultFilter::wins) << QStringLiteral("APW") << QList<double> {};
    }
    void eachFilterReadsTheStoreWhileTheCardKeepsEveryRace()
    {
        QFETCH(int, result);
        QFETCH(QString, event);
        QFETCH(QList<double>, margins);
        ShadowStoreHome h;
        fileFourRaces(h);
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QStringLiteral("Tom Quill"), h.shared());
        QVERIFY(loaded(screen));
        if (!event.isEmpty()) {
            // The tapped chip is deleted when the page is rebuilt. A QPointer turns null then,
            // whereas a plain pointer would keep the old address, and a new chip placed there
            // would look like the old one.
            QPointer<QPushButton> tapped
                = screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_") + event);
            QVERIFY(tapped);
            QTest::mouseClick(tapped, Qt::LeftButton);
            // The page is built anew for the read's answer.
            QVERIFY(tarvex::test::waitUntil([&] {
                // Looked up afresh on every turn: the wait ends only when another chip of the same
                // name exists, is checked, and the read is over.
                auto* chip
                    = screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_") + event);
                return !screen.isLoading() && chip != nullptr && chip != tapped && chip->isChecked();
            }));
        }
        // Comes on top of the event chosen above, so both filters hold for the list that is read
        // next.
        screen.setResultFilter(static_cast<ShadowFinalsResultFilter>(result));
        QVERIFY(loaded(screen));
        QCOMPARE(marginsOf(screen.races()), margins);
        // A row's button is named after its race, so the pattern counts the rows without knowing
        // the ids. Asking for QPushButton leaves out the sign labels, whose names begin the same
        // way.
        QCOMPARE(
            screen.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^solo_shadow_finals_row_")))
                .size(),
            margins.size());
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_heading")),
            QStringLiteral("Tom Quill · track record"));
        // From here on the expected values are the same in every row, whatever the filter: four
        // finals with one tie.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_figure_Finals")),
            QStringLiteral("4"));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_figure_Ties")),
            QStringLiteral("1"));
        // One win in four races. The tie counts as a race but not as a win, which also gives APW
        // its 0/1.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_win_rate")),
            QStringLiteral("25% won"));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_tag_ARW")),
            QStringLiteral("ARW  1/3"));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_tag_APW")),
            QStringLiteral("APW  0/1"));
        QCOMPARE(
            recordText(screen, QStringLiteral("solo_shadow_finals_history_bestWin")), QStringLiteral("+0.3"));
        // The closest loss is the one nearest to zero: -0.3, not -1.0.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_closestLoss")),
            QStringLiteral("-0.3"));
        // The chips come from all the races as well: ARW can still be chosen while the list shows
        // only APW.
        QVERIFY(screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_ARW")));
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_all"))->isChecked(),
            event.isEmpty());
        // A filter that matches nothing shows the same text as a shooter without races, although
        // the card still counts four.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_empty")),
            margins.isEmpty()
                ? QStringLiteral("No finals raced yet.\nBeat a gold medalist and it lands here.")
                : QStringLiteral("<0 shown>"));
    }

    // 2 of 3 is 66.67 and shows as 67. 1 of 8 is exactly 12.5 and must show as 13; rounding a half
    // to the even number would give 12.
    void theWinRateRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("losses");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two of three") << 2 << 1 << QStringLiteral("67% won");
        QTest::newRow("one of eight") << 1 << 7 << QStringLiteral("13% won");
    }
    void theWinRateRoundsHalfAwayFromZero()
    {
        QFETCH(int, wins);
        QFETCH(int, losses);
        QFETCH(QString, shown);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        // The wins are filed first with +0.5 and the losses after them with -0.5, each under its
        // own session id. No event is named, and the races come out as ARW.
        for (int i = 0; i < wins + losses; ++i) {
            h.fileRace(QStringLiteral("p1"), QStringLiteral("s%1").arg(i), i < wins ? 0.5 : -0.5);
        }
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QString(), h.shared());
        QVERIFY(loaded(screen));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_win_rate")), shown);
        // One event: its tag, no event chips.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_history_tag_ARW")),
            QStringLiteral("ARW  %1/%2").arg(wins).arg(wins + losses));
        QVERIFY(!screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_event_all")));
    }

    // Wins then losses before the first answer: whichever read answers last, the losses stay shown.
    void theNewestReadWins()
    {
        ShadowStoreHome h;
        fileFourRaces(h);
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QString(), h.shared());
        QVERIFY(loaded(screen));
        // No events are processed between the two calls, so the second read is asked for while the
        // first is still open.
        screen.setResultFilter(ShadowFinalsResultFilter::wins);
        screen.setResultFilter(ShadowFinalsResultFilter::losses);
        QVERIFY(loaded(screen));
        QCOMPARE(marginsOf(screen.races()), (QList<double> { -1.0, -0.3 }));
        // Whatever the dropped read would still bring, nothing changes afterwards.
        QTest::qWait(50);
        QCOMPARE(marginsOf(screen.races()), (QList<double> { -1.0, -0.3 }));
        QVERIFY(
            screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_filter_losses"))->isChecked());
    }

    void theRaceSheetDecodesItsStages_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("userStyles");
        QTest::addColumn<bool>("logged");
        // The pieces join into one JSON array. Its indices count from zero, so 3 becomes "S4".
        // Only a stage the user won is green: 20.4 against 20.3. The lost one, 19.0 against 20.5,
        // and the level one are both grey; 20.1 against 20.1000000000001 must count as level.
        QTest::newRow("stages, one level by rounding noise")
            << R"([{"stageIndex":3,"shotCount":2,"userScore":20.4,"opponentScore":20.3},)"
               R"({"stageIndex":7,"shotCount":2,"userScore":20.1,"opponentScore":20.1000000000001},)"
               R"({"stageIndex":8,"shotCount":2,"userScore":19.0,"opponentScore":20.5}])"
            << QStringList { QStringLiteral("Elim S4"), QStringLiteral("Bronze S8"),
                   QStringLiteral("Gold S9") }
            << QStringList { QStringLiteral("#4caf50"), QStringLiteral("#bdbdbd"), QStringLiteral("#bdbdbd") }
            << false;
        // Text cut off in the middle doesn't parse, which is logged and leaves the sheet without
        // stages.
        QTest::newRow("broken JSON") << "[{\"stageIndex\":" << QStringList {} << QStringList {} << true;
        // Parses as a list, but its element has no fields to read, so this is logged too.
        QTest::newRow("an element not a map") << "[3]" << QStringList {} << QStringList {} << true;
        // Valid JSON that isn't a list counts as having no stages, without a message in the log.
        QTest::newRow("not a list") << "{}" << QStringList {} << QStringList {} << false;
    }
    void theRaceSheetDecodesItsStages()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, userStyles);
        QFETCH(bool, logged);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), 1.0);
        // The race is filed normally and only its stage text is replaced afterwards. The update
        // names no row because the store holds just this race.
        h.db().execute(
            QStringLiteral("UPDATE shadow_finals_sessions SET stageResultsJson = ?"), { Json(stored) });
        ShadowFinalsTrackRecordScreen screen(QStringLiteral("p1"), QString(), h.shared());
        // The page isn't shown, so it gets its size by hand before a row in it is clicked.
        screen.resize(800, 600);
        QVERIFY(loaded(screen));
        // Starts only after the list has loaded, so what it catches comes from opening the sheet:
        // the stages are decoded at the click and not with the list.
        tarvex::test::LogCapture capture;
        // The button's name ends in the race's id, taken from the loaded list. first() needs a
        // race there, so the wait above has to come before it.
        QPushButton* row = screen.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_row_")
            + QString::fromStdString(screen.races().first().value("id", "")));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("solo_shadow_finals_detail")));
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_detail_name")),
            QStringLiteral("Ana Berg (NOR)"));
        QStringList shownLabels;
        for (QLabel* label : screen.findChildren<QLabel*>(QStringLiteral("solo_shadow_finals_stage_label"))) {
            shownLabels << label->text();
        }
        QCOMPARE(shownLabels, labels);
        QStringList styles;
        for (QLabel* label : screen.findChildren<QLabel*>(QStringLiteral("solo_shadow_finals_stage_user"))) {
            // Skips the first seven characters of the style sheet, the length of "color: ", and
            // takes the next seven, a "#" with six digits. The colour has to stay first in the
            // style for this to work.
            styles << label->styleSheet().mid(7, 7);
        }
        QCOMPARE(styles, userStyles);
        // The same sentence stands for stages that can't be read and for stages that aren't there;
        // only the log tells them apart.
        QCOMPARE(recordText(screen, QStringLiteral("solo_shadow_finals_detail_no_stages")),
            labels.isEmpty() ? QStringLiteral("No stage breakdown recorded.") : QStringLiteral("<0 shown>"));
        QCOMPARE(capture.contains(QStringLiteral("[SoloShadowFinals] stage decode failed: ")), logged);
    }

    // Indices count from zero and labels from one, so index 8 is "Gold S9". The numbering runs on
    // through the kinds of stage and doesn't restart with each.
    void theStageLabels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 0 << QStringLiteral("Series 1");
        QTest::newRow("second") << 1 << QStringLiteral("Series 2");
        QTest::newRow("elimination") << 3 << QStringLiteral("Elim S4");
        QTest::newRow("bronze") << 7 << QStringLiteral("Bronze S8");
        QTest::newRow("gold") << 8 << QStringLiteral("Gold S9");
    }
    void theStageLabels()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        // The label needs neither a screen nor a store, as the method is static.
        QCOMPARE(ShadowFinalsTrackRecordScreen::stageLabel(index), label);
    }
};

TARVEX_TEST_MAIN(tst_ShadowFinalsTrackRecordScreen)
#include "tst_shadow_finals_track_record_screen.moc"
