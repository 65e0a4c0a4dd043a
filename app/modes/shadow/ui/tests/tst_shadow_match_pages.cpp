/*
 * Checks the race gap bar and the shadow match result screen by building them from fixed totals
 * and reading back texts, signs and styles. Child widgets are found by object name, so those names
 * are a contract between the widgets and these checks. For the bar, two totals become a RaceGap
 * that is fed to both layouts. The result screen is built straight from a ShadowMatchResult made
 * by pistolResult: a tie shown in both flows, and a race stopped early.
 */
#include "modes/records/shadow_match_result.h"
#include "modes/shadow/race_gap.h"
#include "modes/shadow/ui/race_gap_bar.h"
#include "modes/shadow/ui/shadow_match_result_screen.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;

namespace
{

// The two flags are worked out separately, so a lead under 0.01 sets userWon and isTied together.
// The user's series hold 9.0 a shot in groups of ten: 25 shots give 90, 90 and 45. They need not
// add up to the total passed in.
mode_records::ShadowMatchResult pistolResult(double user, double opponent, int shots)
{
    mode_records::ShadowMatchResult result;
    result.userTotal = user;
    result.opponentTotal = opponent;
    result.userWon = user > opponent;
    result.isTied = std::abs(user - opponent) < 0.01;
    result.isIntegerScoring = true;
    result.opponent.name = QStringLiteral("Ann Lee");
    result.opponent.nation = QStringLiteral("USA");
    result.opponent.rank = 12;
    result.opponent.total = QStringLiteral("571-9x");
    result.opponentSeries = { 95, 96, 94, 95, 96, 95 };
    for (int i = 0; i < shots; i += 10) {
        result.userSeries.append(std::min(10, shots - i) * 9.0);
    }
    result.userInnerTens = 9;
    result.userName = QString();
    result.eventName = QStringLiteral("10m Air Pistol");
    return result;
}

// The kit sign of the verdict's painted sign; -1 when it is missing or not painted.
int verdictSignOf(QWidget& root)
{
    auto* sign = root.findChild<QLabel*>(QStringLiteral("shadowMatchVerdictSign"));
    return sign != nullptr && !sign->pixmap().isNull() ? sign->property("kitSign").toInt() : -1;
}

QString matchLabelText(QWidget& root, const QString& name)
{
    auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class tst_ShadowMatchPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gapBarsShowLevelAheadAndBehind_data()
    {
        QTest::addColumn<bool>("shadowMatch");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<double>("user");
        QTest::addColumn<double>("opponent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("userText");
        QTest::addColumn<double>("fill");
        // The lead is 0.04, so the bar has to say tied and stay empty although the two totals
        // differ.
        QTest::newRow("finals level below 0.05") << false << false << 100.3 << 100.26 << QStringLiteral("= TIED")
                                                 << QStringLiteral("100.3") << 0.0;
        QTest::newRow("finals far behind") << false << false << 92.5 << 100.0 << QStringLiteral("▼ 7.5 behind")
                                           << QStringLiteral("92.5") << 1.0;
        // A lead of 2 fills 0.1 of the bar, which means a full scale of 20 points. Integer scoring
        // drops the decimals from both texts.
        QTest::newRow("pistol ahead by 2") << true << true << 95.0 << 93.0 << QStringLiteral("▲ 2 ahead")
                                           << QStringLiteral("95") << 0.1;
        // 0.01 is already a lead here, though one decimal shows it as 0.0. The fill keeps the real
        // value: 0.01 / 20 = 0.0005.
        QTest::newRow("rifle by 0.01") << true << false << 100.01 << 100.0 << QStringLiteral("▲ 0.0 ahead")
                                       << QStringLiteral("100.0") << 0.0005;
        QTest::newRow("match level at 0") << true << false << 100.0 << 100.0 << QStringLiteral("= TIED")
                                          << QStringLiteral("100.0") << 0.0;
    }
    void gapBarsShowLevelAheadAndBehind()
    {
        QFETCH(bool, shadowMatch);
        QFETCH(bool, integer);
        QFETCH(double, user);
        QFETCH(double, opponent);
        QFETCH(QString, status);
        QFETCH(QString, userText);
        QFETCH(double, fill);
        const RaceGap gap = shadowMatch ? shadowMatchGap(user, opponent, integer) : shadowFinalsGap(user, opponent);
        for (RaceGapBar::Layout layout : { RaceGapBar::Layout::compact, RaceGapBar::Layout::responsive }) {
            RaceGapBar bar(layout, [gap] { return std::optional<RaceGap>(gap); });
            bar.resize(300, 60);
            bar.show();
            QCOMPARE(bar.statusText(), status);
            QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("raceGapUser"))->text(), userText);
            // The fill comes from a difference of doubles such as 100.01 - 100.0, so it is
            // compared with a tolerance.
            QVERIFY(std::abs(bar.fillFraction() - fill) < 1e-9);
            QVERIFY(!bar.grab().isNull());
        }
        // A bar whose callback returns no gap must stay hidden. The parent has to be shown for
        // this to prove anything, since a child of an unshown window is invisible anyway. The
        // column also owns the bar and deletes it.
        QWidget column;
        auto* hidden = new RaceGapBar(RaceGapBar::Layout::compact, [] { return std::optional<RaceGap>(); }, &column);
        column.show();
        QVERIFY(!hidden->isVisible());
    }

    void resultScreenShowsBothFlows_data()
    {
        QTest::addColumn<bool>("lane");
        QTest::newRow("lane") << true;
        QTest::newRow("training") << false;
    }
    void resultScreenShowsBothFlows()
    {
        QFETCH(bool, lane);
        // A tie within 0.01 where the user's total is the larger: both flags set.
        mode_records::ShadowMatchResult tie = pistolResult(571.005, 571.0, 60);
        // Guards the test data: without both flags set, the checks below would not prove that a
        // tie takes precedence over a win.
        QVERIFY(tie.userWon && tie.isTied);
        // The callback captures this by reference, so it is declared before the page and outlives
        // it.
        bool historyOpened = false;
        ShadowMatchResultScreen page(tie, lane ? ShadowResultFlow::lane : ShadowResultFlow::training,
            lane ? std::function<void()> {} : [&] { historyOpened = true; });
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchVerdict")), QStringLiteral("TIED!"));
        // The tie's handshake is the kit's painted sign; no picture character is left.
        QCOMPARE(verdictSignOf(page), int(shell::KitIcon::handshake));
        QVERIFY2(tarvex::test::shownPictureCharacters(page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(page).join(QLatin1Char('|'))));
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchRaceWinner")), QStringLiteral("TIE"));
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchGap")), QStringLiteral("+0"));
        // Integer scoring shows 571.005 as 571; the 9 is the inner ten count from pistolResult.
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchUserTotal")), QStringLiteral("571-9x"));
        // The user name is empty in the result, so the header falls back to YOU.
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchHeader1")), QStringLiteral("YOU"));
        // The pointer is used unchecked because the comparison of the same label's text above has
        // already left the test if the label is absent.
        const QString pill = page.findChild<QLabel*>(QStringLiteral("shadowMatchGap"))->styleSheet();
        // The pill is tinted with the outcome's colour, its figure a little lighter so that it reads.
        QVERIFY2(pill.contains(lane ? QStringLiteral("background: #32ffb300") : QStringLiteral("background: #324caf50")),
            qPrintable(pill));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("shadowMatchClosing")) != nullptr, lane);
        if (lane) {
            QVERIFY(page.findChild<QPushButton*>(QStringLiteral("solo_shadow_result_export")));
            QVERIFY(page.findChild<QPushButton*>(QStringLiteral("solo_shadow_result_back")));
        } else {
            QVERIFY(page.button(QStringLiteral("Back to Academy")));
            page.button(QStringLiteral("History"))->click();
            QVERIFY(historyOpened);
        }
    }

    void aStoppedRaceShowsEverySeriesOfTheAthlete()
    {
        // The 25 shots fill three user series against the opponent's six, so indexes 3 to 5 have
        // no user entry.
        const mode_records::ShadowMatchResult stopped = pistolResult(225, 236, 25);
        ShadowMatchResultScreen page(stopped, ShadowResultFlow::training);
        // No history callback is passed, and the training flow then offers no History button.
        QVERIFY(!page.button(QStringLiteral("History")));
        // The numbers in the object names count from zero: 2 is the third series, 45 from its five
        // shots.
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchUserSeries2")), QStringLiteral("45-0x"));
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchUserSeries5")), QStringLiteral("0-0x"));
        // The sixth series was not fired, so it goes to the opponent, shown by first name and
        // initial.
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchWinner5")), QStringLiteral("Ann L."));
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchGap")), QStringLiteral("-11"));
        QCOMPARE(matchLabelText(page, QStringLiteral("shadowMatchVerdict")), QStringLiteral("YOU LOSE"));
        QCOMPARE(verdictSignOf(page), int(shell::KitIcon::flag));
        // The 11 points are 236 - 225. pistolResult sets nothing about the closest gap, hence the
        // 0 after shot 0.
        QCOMPARE(ShadowMatchResultScreen::closingSentence(stopped),
            QStringLiteral("You lost to Ann Lee (USA) by 11 points.\nClosest the race ever got: 0 (after shot 0)."));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
TARVEX_TEST_MAIN(tst_ShadowMatchPages)
#include "tst_shadow_match_pages.moc"
