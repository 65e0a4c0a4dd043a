/*
 * Checks the panels of the running final's console at two levels: the pure functions that turn an
 * engine state into clock and standings views, and the widgets that show those views. The helpers
 * build a state by hand, pass it through finalsClockView or finalsStandingsRows, and flatten the
 * outcome into one string, so a table row can state a whole expected panel. The later tests use a
 * session on a fixture database with a hand-driven clock, where the service's changed signal
 * drives the redraw and a clicked announcement style is followed to the stored row.
 */
#include "range/finals_ui/announcement_style_selector.h"
#include "range/finals_ui/command_line_banner.h"
#include "range/finals_ui/finals_clock_tile.h"
#include "range/finals_ui/finals_console.h"
#include "range/finals_ui/finals_standings_list.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "competition/finals/tests/finals_session_rig.h"
#include "finals_ui_test_types.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::finals::test::FinalsFixture;
using tarvex::finals::test::ManualFinalsClock;
using tarvex::finals::test::RangeRecord;
using tarvex::finals::test::SessionRig;

namespace
{

// The lane also gives the name, so lane 3 is "F3". A finalist can be eliminated with no final
// rank, or hold a rank without being eliminated; the standings tables use both cases.
FinalsLaneState finalist(int lane, double total, int startRank, bool eliminated = false,
    std::optional<int> finalRank = std::nullopt)
{
    FinalsLaneState entry;
    entry.lane = lane;
    entry.name = QStringLiteral("F%1").arg(lane);
    entry.startRank = startRank;
    entry.cumulative = total;
    entry.eliminated = eliminated;
    entry.finalRank = finalRank;
    return entry;
}

// Entries keep the order they are passed in, so a table row can list them unsorted and leave the
// ordering to finalsStandingsRows.
FinalsEngineState stateOf(
    const QList<FinalsLaneState>& entries, FinalsStage stage = FinalsStage::singles, int shots = 12)
{
    FinalsEngineState state;
    state.stage = stage;
    state.shotNumber = shots;
    state.entries = entries;
    return state;
}

// "1:10.3,2:-": the recorded shoot-off rows, lane and score ("-" for none), in order.
QList<tarvex::Json> soRows(const QString& text)
{
    // Skipping empty parts makes an empty text give no rows; otherwise it would give one piece
    // without a score, and pieces.at(1) would be out of range. Every row carries the same shot and
    // round, so two rows of one lane differ only by score and by place in the list.
    QList<tarvex::Json> rows;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList pieces = entry.split(QLatin1Char(':'));
        tarvex::Json row { { "lane", pieces.at(0).toInt() }, { "afterShot", 12 }, { "round", 1 } };
        // A null score stands for a shoot-off shot not yet recorded, which the standings show as
        // "In shoot-off".
        row["score"] = pieces.at(1) == QStringLiteral("-") ? tarvex::Json(nullptr)
                                                           : tarvex::Json(pieces.at(1).toDouble());
        rows.append(row);
    }
    return rows;
}

// "pos L<lane> total [badge] [gap]" per row, rows joined by " | ".
QString rowsText(const QList<FinalsStandingsRow>& rows)
{
    // The optional parts come in a fixed order: badge, gap, then "out". A lane with both a badge
    // and a gap reads "2 L1 120.0 [Shoot-off: 9.9] -5.0 (-5.0)".
    QStringList lines;
    for (const FinalsStandingsRow& row : rows) {
        QString line = QStringLiteral("%1 L%2 %3").arg(row.position).arg(row.lane).arg(row.total);
        if (row.shootOff) {
            line += QStringLiteral(" [") + *row.shootOff + QLatin1Char(']');
        }
        if (row.gap) {
            line += QLatin1Char(' ') + *row.gap;
        }
        if (row.eliminated) {
            line += QStringLiteral(" out");
        }
        lines.append(line);
    }
    return lines.join(QStringLiteral(" | "));
}

// Reads the column straight from the database instead of asking the service, so a style held only
// in memory is not mistaken for a stored one. The id must match the fixture's final; a value that
// is not a string comes back as an empty text.
QString storedStyle(FinalsFixture& fx)
{
    const tarvex::Json value
        = fx.db->queryValue(QStringLiteral("SELECT announcementStyle FROM finals WHERE id = 'f1'"));
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

class tst_FinalsConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected text is the tile's four labels joined by spaces with empty ones left out. With
    // seconds remaining the tile shows the countdown, 250 giving 4:10; with 0 it shows the shot
    // number and the stage's rule.
    void clockTileShowsCountdownOrShot_data()
    {
        QTest::addColumn<FinalsStage>("stage");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("singles, no countdown")
            << FinalsStage::singles << 12 << 0 << QString() << "SHOT 12 SINGLES single shot / 50 s" << false;
        QTest::newRow("series 1 at 250 s") << FinalsStage::series1 << 0 << 250 << "Series 1"
                                           << "SERIES 1 4:10 SERIES 1" << false;
        // This row and the next two hold the edges of the red range: 11 is still plain, 10 and 1
        // are red. A remaining time of 0 means no countdown and is not red either, as the first
        // row shows.
        QTest::newRow("eleven seconds is not red") << FinalsStage::series1 << 3 << 11 << "Series 1"
                                                   << "SERIES 1 0:11 SERIES 1" << false;
        QTest::newRow("ten seconds is red") << FinalsStage::series1 << 3 << 10 << "Series 1"
                                            << "SERIES 1 0:10 SERIES 1" << true;
        QTest::newRow("one second is red") << FinalsStage::singles << 10 << 1 << "Shot 11"
                                           << "SHOT 11 0:01 SINGLES" << true;
        // A countdown without a label of its own still needs a heading, so TIME takes its place.
        QTest::newRow("empty label reads TIME")
            << FinalsStage::shootOff << 12 << 7 << QString() << "TIME 0:07 SHOOT-OFF" << true;
        QTest::newRow("shoot-off rule")
            << FinalsStage::shootOff << 14 << 0 << QString() << "SHOT 14 SHOOT-OFF one shot" << false;
        // With no rule for the stage the hint label is empty and is skipped, so the expected text
        // ends at the stage.
        QTest::newRow("setup has no rule")
            << FinalsStage::setup << 0 << 0 << QString() << "SHOT 0 SETUP" << false;
    }

    void clockTileShowsCountdownOrShot()
    {
        QFETCH(FinalsStage, stage);
        QFETCH(int, shots);
        QFETCH(int, remaining);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QFETCH(bool, urgent);
        FinalsClockTile tile;
        tile.setView(finalsClockView(stateOf({}, stage, shots), remaining, label));
        QStringList lines;
        for (const char* name : { "clockLabel", "clockFigures", "clockStage", "clockHint" }) {
            auto* line = tile.findChild<QLabel*>(QString::fromLatin1(name));
            if (!line->text().isEmpty()) {
                lines << line->text();
            }
        }
        QCOMPARE(lines.join(QLatin1Char(' ')), expected);
        QCOMPARE(tile.view().urgent, urgent);
        // The colour is compared with the flag both ways: red must be present when urgent and
        // absent when not.
        QCOMPARE(tile.findChild<QLabel*>(QStringLiteral("clockFigures"))
                     ->styleSheet()
                     .contains(QStringLiteral("#F85149")),
            urgent);
    }

    void standingsOrderGapsAndBadges_data()
    {
        QTest::addColumn<FinalsEngineState>("state");
        QTest::addColumn<QString>("shootOffs");
        QTest::addColumn<QString>("expected");
        // A gap is written as the distance to the row above, then the distance to the leader in
        // brackets. Lane 1 is 101.1 - 100.2 = 0.9 behind lane 3 and 101.4 - 100.2 = 1.2 behind
        // lane 2.
        QTest::newRow("gaps to above and to the leader")
            << stateOf({ finalist(1, 100.2, 1), finalist(2, 101.4, 2), finalist(3, 101.1, 3) }) << QString()
            << "1 L2 101.4 | 2 L3 101.1 -0.3 (-0.3) | 3 L1 100.2 -0.9 (-1.2)";
        // Lanes 1 and 2 are level on 101.0 and arrive in reverse, so only the start rank can put
        // lane 1 first. Lane 2 shows no gap because it is level with the leader.
        QTest::newRow("level totals by start rank, no gap when level with the leader")
            << stateOf({ finalist(4, 99.0, 4), finalist(2, 101.0, 2), finalist(1, 101.0, 1) }) << QString()
            << "1 L1 101.0 | 2 L2 101.0 | 3 L4 99.0 -2.0 (-2.0)";
        // Being level with the row above does not hide the gap if the leader is further ahead:
        // lane 3 shows 0.0 to lane 2 and 1.5 to lane 1.
        QTest::newRow("level behind the leader shows a gap of 0.0 above")
            << stateOf({ finalist(1, 102.0, 1), finalist(2, 100.5, 2), finalist(3, 100.5, 3) }) << QString()
            << "1 L1 102.0 | 2 L2 100.5 -1.5 (-1.5) | 3 L3 100.5 -0.0 (-1.5)";
        // Eliminated lanes follow those still shooting, whatever their totals, and show no gap.
        // Among them the one without a rank comes first, then rank 8 before rank 7, although lane
        // 2 has the higher total of those two.
        QTest::newRow("eliminated by rank from the back, no rank first")
            << stateOf({ finalist(1, 150.0, 1), finalist(2, 120.0, 2, true, 7), finalist(3, 90.0, 3, true, 8),
                   finalist(4, 140.0, 4, true), finalist(5, 151.0, 5) })
            << QString()
            << "1 L5 151.0 | 2 L1 150.0 -1.0 (-1.0) | - L4 140.0 out | 8 L3 90.0 out | 7 L2 120.0 out";
        // A completed final: gold and silver, then the bronze and the rest by their places.
        const FinalsEngineState done = stateOf({ finalist(1, 240.1, 1, false, 2), finalist(2, 198.3, 2, true, 4),
                                                    finalist(3, 160.0, 3, true, 6), finalist(4, 241.0, 4, false, 1),
                                                    finalist(5, 220.4, 5, true, 3), finalist(6, 140.2, 6, true, 8),
                                                    finalist(7, 179.5, 7, true, 5), finalist(8, 150.1, 8, true, 7) },
            FinalsStage::complete, 24);
        // Once the stage is complete the eliminated lanes run upwards from place 3 to 8, the
        // reverse of the order during the final. The gold and silver lanes are not eliminated, so
        // silver still shows its gap of 241.0 - 240.1 = 0.9.
        QTest::newRow("completed final: places 1 to 8 in order")
            << done << QString()
            << "1 L4 241.0 | 2 L1 240.1 -0.9 (-0.9) | 3 L5 220.4 out | 4 L2 198.3 out | 5 L7 179.5 out | 6 L3 "
               "160.0 out | 7 L8 150.1 out | 8 L6 140.2 out";
        // Lane 1 has two recorded rows, 10.3 and then 9.9, and its badge shows the later one. Lane
        // 2's null score gives the waiting badge, and lane 3, with no row, has none.
        QTest::newRow("shoot-off badge: latest row of the lane wins")
            << stateOf({ finalist(1, 120.0, 1), finalist(2, 120.0, 2), finalist(3, 125.0, 3) })
            << "1:10.3,2:-,1:9.9"
            << "1 L3 125.0 | 2 L1 120.0 [Shoot-off: 9.9] -5.0 (-5.0) | 3 L2 120.0 [In shoot-off] -0.0 (-5.0)";
    }

    void standingsOrderGapsAndBadges()
    {
        QFETCH(FinalsEngineState, state);
        QFETCH(QString, shootOffs);
        QFETCH(QString, expected);
        const QList<FinalsStandingsRow> rows = finalsStandingsRows(state, soRows(shootOffs));
        QCOMPARE(rowsText(rows), expected);

        FinalsStandingsList list;
        list.resize(600, 400);
        list.setRows(rows);
        QCOMPARE(list.rowCount(), int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            QFrame* row = list.row(i);
            QCOMPARE(
                row->findChild<QLabel*>(QStringLiteral("standingPosition"))->text(), rows.at(i).position);
            // The list itself is never shown here, so isVisible would be false for every badge;
            // isVisibleTo asks whether the badge would appear if the list did.
            QCOMPARE(row->findChild<QLabel*>(QStringLiteral("shootOffBadge"))->isVisibleTo(&list),
                rows.at(i).shootOff.has_value());
            QCOMPARE(row->findChild<QLabel*>(QStringLiteral("standingName"))->font().strikeOut(),
                rows.at(i).eliminated);
        }
        // The first row carries the leader's amber.
        QVERIFY(list.row(0)->styleSheet().contains(QStringLiteral("#FFC107")));
    }

    // The red last seconds, the leader's amber row, a gap line, the SO badge and a struck-out name.
    void consolePanelsLookAsDrawn()
    {
        QWidget frame;
        frame.setObjectName(QStringLiteral("pictureFrame"));
        // The selector names the frame, so the dark background is not inherited by the panels,
        // which must bring their own colours.
        frame.setStyleSheet(QStringLiteral("QWidget#pictureFrame { background: #0D1117; }"));
        frame.resize(760, 300);
        auto* row = new QHBoxLayout(&frame);
        auto* left = new QVBoxLayout;
        auto* tile = new FinalsClockTile(&frame);
        tile->setFixedSize(220, 150);
        // Ten seconds is the highest value drawn in red.
        tile->setView(finalsClockView(stateOf({}, FinalsStage::series1, 3), 10, QStringLiteral("Series 1")));
        auto* banner = new CommandLineBanner(&frame);
        banner->setFixedSize(220, 100);
        banner->setCommand(QStringLiteral("STOP"), true);
        left->addWidget(tile);
        left->addWidget(banner);
        left->addStretch(1);
        row->addLayout(left);
        auto* list = new FinalsStandingsList(&frame);
        row->addWidget(list, 1);
        frame.show();
        // Lane 2 brings both a gap line and a badge, and lane 4, eliminated as 8th, the struck-out
        // name.
        list->setRows(finalsStandingsRows(stateOf({ finalist(1, 101.4, 1), finalist(2, 101.1, 2),
                                              finalist(3, 100.2, 3), finalist(4, 98.0, 4, true, 8) }),
            soRows(QStringLiteral("2:10.3"))));
        // Turns the event loop so that pending layout and style work is done before the frame is
        // rendered.
        tarvex::test::spinFor(50);
        QImage picture(frame.size(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        frame.render(&picture);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            picture, tarvex::test::testDataPath(QStringLiteral("finals_console_panels.png")), 48, 0.02);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void longNamesAreCutWithAnEllipsis()
    {
        FinalsLaneState longName = finalist(1, 101.0, 1);
        longName.name = QStringLiteral("Alexandrina Konstantinopoulou-Wolfeschlegelsteinhausen");
        FinalsStandingsList list;
        list.resize(320, 300);
        list.show();
        list.setRows(finalsStandingsRows(stateOf({ longName, finalist(2, 100.0, 2) }), {}));
        tarvex::test::spinFor(30);
        auto* cut = list.row(0)->findChild<QLabel*>(QStringLiteral("standingName"));
        QVERIFY(cut->text().endsWith(QChar(0x2026)));
        // More than three characters, the ellipsis included, means that at least three of the name
        // survive the cut.
        QVERIFY(cut->text().size() > 3);
        QCOMPARE(cut->toolTip(), longName.name);
        QCOMPARE(
            list.row(1)->findChild<QLabel*>(QStringLiteral("standingName"))->text(), QStringLiteral("F2"));
        // The same label must regain the whole name when the list widens, so the cut has to be
        // worked out from the full name and not from the text already shortened.
        list.resize(1400, 300);
        tarvex::test::spinFor(30);
        QCOMPARE(cut->text(), longName.name);
    }

    // The flag alone picks the tint, orange when true and green when false. Setting a second
    // command on the same banner shows that the tint changes back.
    void bannerTintFollowsPause()
    {
        CommandLineBanner banner;
        banner.setCommand(QStringLiteral("STOP"), true);
        QVERIFY(banner.styleSheet().contains(QStringLiteral("#FF9800")));
        banner.setCommand(QStringLiteral("START"), false);
        QVERIFY(banner.styleSheet().contains(QStringLiteral("#3FB950")));
        QCOMPARE(banner.text(), QStringLiteral("START"));
    }

    // The console's pieces are filled again on every notice, never made anew.
    void consoleRedrawsInPlaceEverySecond()
    {
        FinalsFixture fx;
        fx.final(FinalsStatus::setup, 8);
        auto clock = std::make_shared<ManualFinalsClock>();
        RangeRecord range;
        SessionRig rig(fx, clock, range);
        QCOMPARE(rig.start(), QString());
        rig.service->sendFinalsCommand(FinalsCommand::beginShooting);
        // The rig keeps ownership of the service, so this pointer has a deleter that does nothing;
        // a normal one would delete the service twice. The console is declared after the rig and
        // is therefore destroyed before it.
        std::shared_ptr<FinalsSessionService> session(rig.service.get(), [](FinalsSessionService*) {});
        FinalsConsole console(session,
            LaneTargetsServices::registered(tarvex::test::registry()), true,
            [] { return QList<int>(); });
        console.resize(1200, 700);
        // The console is refreshed here only through this connection, so the new clock and
        // standings texts below depend on the service's notices.
        QObject::connect(session.get(), &FinalsSessionService::changed, &console, &FinalsConsole::refresh);
        auto* figures = console.clockTile()->findChild<QLabel*>(QStringLiteral("clockFigures"));
        QCOMPARE(figures->text(), QStringLiteral("4:10"));
        QCOMPARE(console.standings()->rowCount(), 8);
        // The widgets are remembered before the shot and compared by address afterwards. Lane 3's
        // 10.9 brings it to the top, so the first row must be the same widget with new texts.
        QFrame* firstRow = console.standings()->row(0);
        rig.shot(3, 10.9);
        clock->advance(1);
        QCOMPARE(figures->text(), QStringLiteral("4:09"));
        QCOMPARE(console.clockTile()->findChild<QLabel*>(QStringLiteral("clockFigures")), figures);
        QCOMPARE(console.standings()->row(0), firstRow);
        QCOMPARE(firstRow->findChild<QLabel*>(QStringLiteral("standingLane"))->text(), QStringLiteral("L3"));
        QCOMPARE(
            firstRow->findChild<QLabel*>(QStringLiteral("standingTotal"))->text(), QStringLiteral("10.9"));
        QCOMPARE(console.findChildren<FinalsStandingsList*>().size(), 1);
    }

    // The rig is not started, so no final is loaded: the click changes the service's style and
    // gives one notice, while the final in the database keeps "both". Settling before the read
    // gives a mistaken write time to show up.
    void styleSelectorWithoutFinalStoresNothing()
    {
        FinalsFixture fx;
        fx.final(FinalsStatus::setup, 8);
        RangeRecord range;
        SessionRig rig(fx, std::make_shared<ManualFinalsClock>(), range);
        AnnouncementStyleSelector selector(*rig.service);
        QVERIFY(selector.findChild<QAbstractButton*>(QStringLiteral("style_both"))->isChecked());
        int notices = 0;
        QObject::connect(rig.service.get(), &FinalsSessionService::changed, [&] { ++notices; });
        QTest::mouseClick(
            selector.findChild<QAbstractButton*>(QStringLiteral("style_tonesText")), Qt::LeftButton);
        QCOMPARE(rig.service->announcementStyle(), AnnouncementStyle::tonesText);
        QCOMPARE(selector.selected(), AnnouncementStyle::tonesText);
        QCOMPARE(notices, 1);
        rig.settle();
        QCOMPARE(storedStyle(fx), QStringLiteral("both"));
    }

    void styleSelectorStoresOnTheLoadedFinal()
    {
        FinalsFixture fx;
        fx.final(FinalsStatus::setup, 8);
        RangeRecord range;
        SessionRig rig(fx, std::make_shared<ManualFinalsClock>(), range);
        QCOMPARE(rig.start(), QString());
        AnnouncementStyleSelector selector(*rig.service);
        QTest::mouseClick(
            selector.findChild<QAbstractButton*>(QStringLiteral("style_ttsVoice")), Qt::LeftButton);
        // The write may finish after the click returns, so the column is polled until the new
        // style appears.
        QVERIFY(tarvex::test::waitUntil([&] { return storedStyle(fx) == QStringLiteral("ttsVoice"); }));
    }
};

// The test class has Q_OBJECT in a source file, so the moc output must be included here, after the
// class definition.
TARVEX_TEST_MAIN(tst_FinalsConsole)
#include "tst_finals_console.moc"
