/*
 * Clicks the 60-shot card on the solo home as soon as it is visible and expects that mode's start
 * dialog to open. The click is sent a single time, so a tap lost while the home is still settling
 * fails the test.
 */
#include "solo_trainer_app.h"

#include "tests/support/test_runner.h"

namespace tst_solo_home_input_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

class TstSoloHomeInputFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aCardTappedAsSoonAsTheHomeShowsOpensItsMode()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home != nullptr);
        QWidget* card = home->findChild<QWidget*>(QStringLiteral("matchModeCard_match60"));
        QVERIFY(card != nullptr);
        QVERIFY(test::waitUntil([&] { return card->isVisible(); }));
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        // The start button identifies the overlay as the mode dialog, and the 1000 ms bound keeps
        // a late opening from passing.
        QVERIFY(test::waitUntil([&] {
            ModalOverlay* overlay = test::openOverlay(trainer.shown());
            return overlay != nullptr && overlay->findChild<QPushButton*>(QStringLiteral("matchModeDialogStart"));
        }, 1000));
        QLabel* title = test::openOverlay(trainer.shown())->findChild<QLabel*>(QStringLiteral("matchModeDialogTitle"));
        QVERIFY(title != nullptr);
        // The number in the title ties the dialog to the tapped card, as the start button alone
        // would not.
        QVERIFY2(title->text().contains(QStringLiteral("60")), qPrintable(title->text()));
    }
};

TARVEX_TEST_MAIN(TstSoloHomeInputFromStart)
} // namespace tst_solo_home_input_from_start
#include "tst_solo_home_input_from_start.moc"
