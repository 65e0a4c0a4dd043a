/*
 * Drives the match-complete dialog as a user would: opens it over a real window, reads its labels
 * and signs by object name, clicks a tile and checks the action that comes back. Each test starts
 * askMatchCompleteAction() in a coroutine that writes its result into a local optional, then waits
 * for the dialog to appear. Both tests also wait for that result before returning, because the
 * coroutine holds pointers to the test's own locals.
 */
#include "modes/range_simulation/ui/sim_match_complete_dialog.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tests/support/event_loop.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// A missing label gives an empty string instead of a crash, so the comparison with the expected
// text fails and names the difference.
QString labelOf(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data.
class TstMatchCompleteDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tilesFollowTheRealShooters_data()
    {
        QTest::addColumn<int>("real");
        QTest::addColumn<int>("ghosts");
        QTest::addColumn<bool>("natural");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("bothSubtitle");
        QTest::addColumn<QString>("playersSubtitle");
        // One ghost checks the singular wording, and the 47 of the next row the plural. The two
        // rows also differ in how the match ended, which decides between "Match Complete" and
        // "Match Ended".
        QTest::newRow("natural end with shooters")
            << 2 << 1 << true << "Match Complete" << "2 real  ·  1 ghost" << "Leaderboard + per-player scoresheets"
            << "One page per real player (shot plot + table)";
        QTest::newRow("ended without shooters") << 0 << 47 << false << "Match Ended" << "0 real  ·  47 ghosts"
                                                << "Leaderboard (no real players to detail)" << "No real players — disabled";
    }

    // Without a real shooter the per-player choice cannot be made; the rest always can.
    void tilesFollowTheRealShooters()
    {
        QFETCH(int, real);
        QFETCH(int, ghosts);
        QFETCH(bool, natural);
        QFETCH(QString, title);
        QFETCH(QString, counts);
        QFETCH(QString, bothSubtitle);
        QFETCH(QString, playersSubtitle);
        QWidget window;
        window.resize(900, 700);
        window.show();
        // Stays empty until the dialog is answered, which lets the test tell no answer yet from
        // any real choice.
        std::optional<AcademyMatchCompleteAction> chosen;
        // The summary is passed by value and so lives in the coroutine; the window and the
        // optional are passed as pointers and have to outlive it.
        [](QWidget* context, MatchCompleteSummary summary, std::optional<AcademyMatchCompleteAction>* out) -> QCoro::Task<> {
            *out = co_await askMatchCompleteAction(context, summary);
        }(&window,
            MatchCompleteSummary { .completedAt = QDateTime(QDate(2025, 3, 7), QTime(9, 5)),
                .eventTitle = QStringLiteral("World Cup — 10m Air Rifle Women Qualification"),
                .durationMinutes = 75,
                .ghosts = ghosts,
                .realShooters = real,
                .naturalEnd = natural },
            &chosen);
        QWidget* dialog = nullptr;
        // The dialog need not be up when the call returns, so the event loop runs until its
        // content is found; the assignment inside the condition keeps the pointer for the checks
        // below.
        QVERIFY(test::waitUntil([&] { return (dialog = test::shownOverlayContent(window, QStringLiteral("simMatchCompleteDialog"))) != nullptr; }));
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteTitle")), title);
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteCounts")), counts);
        // The hour is padded to two digits, 9:05 becoming 09:05, and 75 minutes stay minutes
        // instead of turning into 1h 15m.
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteTime")), QStringLiteral("Completed at 09:05  ·  Duration 75m"));
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchTile_bothSubtitle")), bothSubtitle);
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchTile_playersSubtitle")), playersSubtitle);
        auto* players = dialog->findChild<QPushButton*>(QStringLiteral("simMatchTile_players"));
        QCOMPARE(players->isEnabled(), real > 0);
        // Clicked in both cases: with shooters this is the choice itself, without them it must
        // have no effect.
        QTest::mouseClick(players, Qt::LeftButton);
        if (real == 0) {
            // Gives a wrongly accepted click time to come through before the optional is checked
            // to be still empty.
            QTest::qWait(50);
            QVERIFY(!chosen.has_value());
            // The dialog is still open after the ignored click, so another tile has to end it and
            // let the coroutine finish.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("simMatchTile_leaderboard")), Qt::LeftButton);
            QVERIFY(test::waitUntil([&] { return chosen.has_value(); }));
            QCOMPARE(*chosen, AcademyMatchCompleteAction::leaderboardOnly);
        } else {
            QVERIFY(test::waitUntil([&] { return chosen.has_value(); }));
            QCOMPARE(*chosen, AcademyMatchCompleteAction::perPlayerOnly);
        }
    }

    // Two cases are enough here, as the number of real shooters changes only the ink of the
    // per-player sign.
    void theSignsAreTheKits_data()
    {
        QTest::addColumn<int>("real");
        QTest::newRow("with shooters") << 2;
        QTest::newRow("without shooters") << 0;
    }

    // The heading's tick and each tile's sign are the kit's painted signs in the tile title's ink
    // (the disabled grey on a tile that cannot be chosen), never picture characters.
    void theSignsAreTheKits()
    {
        QFETCH(int, real);
        QWidget window;
        window.resize(900, 700);
        window.show();
        std::optional<AcademyMatchCompleteAction> chosen;
        [](QWidget* context, MatchCompleteSummary summary, std::optional<AcademyMatchCompleteAction>* out)
            -> QCoro::Task<> { *out = co_await askMatchCompleteAction(context, summary); }(&window,
                MatchCompleteSummary { .completedAt = QDateTime(QDate(2025, 3, 7), QTime(9, 5)),
                    .eventTitle = QStringLiteral("World Cup — 10m Air Rifle Women Qualification"),
                    .durationMinutes = 75,
                    .ghosts = 3,
                    .realShooters = real,
                    .naturalEnd = true },
                &chosen);
        QWidget* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (dialog = test::shownOverlayContent(window, QStringLiteral("simMatchCompleteDialog")))
                != nullptr;
        }));
        // A label that is missing or carries text gives a null image, which cannot equal a painted
        // sign; a character used in place of a picture therefore fails the comparison.
        const auto signOf = [&](const QString& name) {
            auto* label = dialog->findChild<QLabel*>(name);
            return label != nullptr && label->text().isEmpty() ? label->pixmap().toImage() : QImage();
        };
        // Renders the expected sign through the same kit at 24 by 24, so the comparison is pixel
        // by pixel and catches a wrong sign, ink or size.
        const auto painted = [](shell::KitIcon sign, const QColor& ink) {
            return shell::kitIcon(sign, ink, 24).pixmap(24, 24).toImage();
        };
        QCOMPARE(signOf(QStringLiteral("simMatchCompleteSign")),
            painted(shell::KitIcon::check, QColor(0x4c, 0xaf, 0x50)));
        QCOMPARE(signOf(QStringLiteral("simMatchTile_bothSign")),
            painted(shell::KitIcon::book, QColor(0xb3, 0x88, 0xff)));
        QCOMPARE(signOf(QStringLiteral("simMatchTile_leaderboardSign")),
            painted(shell::KitIcon::trophy, Qt::white));
        // The expected grey is worked out with the same function and background as a disabled
        // text, so a change of the theme moves both sides together.
        const QColor playersInk
            = real > 0 ? QColor(Qt::white) : shell::disabledTextOn(shell::palette::background);
        QCOMPARE(
            signOf(QStringLiteral("simMatchTile_playersSign")), painted(shell::KitIcon::person, playersInk));
        // On failure the characters found are printed, joined by a bar, so the message shows what
        // to look for.
        QVERIFY2(test::shownPictureCharacters(*dialog).isEmpty(),
            qPrintable(test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
        // Leaving by Later also yields an action, so the wait below ends and the coroutine is done
        // before the window and the optional go out of scope.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("simMatchLater")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return chosen.has_value(); }));
    }
};

TARVEX_TEST_MAIN(TstMatchCompleteDialog)
#include "tst_match_complete_dialog.moc"
