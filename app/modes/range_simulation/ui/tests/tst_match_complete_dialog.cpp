#include "modes/range_simulation/ui/sim_match_complete_dialog.h"

#include "tests/support/event_loop.h"
#include "tests/support/overlay_lookup.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

QString labelOf(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}

} // namespace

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
        std::optional<AcademyMatchCompleteAction> chosen;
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
        QVERIFY(test::waitUntil([&] { return (dialog = test::shownOverlayContent(window, QStringLiteral("simMatchCompleteDialog"))) != nullptr; }));
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteTitle")), title);
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteCounts")), counts);
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchCompleteTime")), QStringLiteral("Completed at 09:05  ·  Duration 75m"));
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchTile_bothSubtitle")), bothSubtitle);
        QCOMPARE(labelOf(dialog, QStringLiteral("simMatchTile_playersSubtitle")), playersSubtitle);
        auto* players = dialog->findChild<QPushButton*>(QStringLiteral("simMatchTile_players"));
        QCOMPARE(players->isEnabled(), real > 0);
        QTest::mouseClick(players, Qt::LeftButton);
        if (real == 0) {
            QTest::qWait(50);
            QVERIFY(!chosen.has_value());
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("simMatchTile_leaderboard")), Qt::LeftButton);
            QVERIFY(test::waitUntil([&] { return chosen.has_value(); }));
            QCOMPARE(*chosen, AcademyMatchCompleteAction::leaderboardOnly);
        } else {
            QVERIFY(test::waitUntil([&] { return chosen.has_value(); }));
            QCOMPARE(*chosen, AcademyMatchCompleteAction::perPlayerOnly);
        }
    }
};

TARVEX_TEST_MAIN(TstMatchCompleteDialog)
#include "tst_match_complete_dialog.moc"
