/*
 * Drives the para setup screen through button clicks and direct calls, with the catalogue bytes
 * supplied by a callback instead of the screen's usual source. One case feeds bytes that cannot be
 * read as a catalogue and follows the path from phase to class step, back, and into the other
 * phase. The other feeds a readable pack without para events and checks the empty view. Widgets
 * are looked up by object name, so those names are part of what the tests rely on.
 */
#include "modes/range_simulation/ui/para_sim_setup_screen.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

class TstParaSimSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A damaged catalogue shows the error view in the class step; back still leads out of it, and
    // the next phase choice reads the catalogue again.
    void aFailedCatalogueReadShowsTheErrorAndBackStillWorks()
    {
        // Declared before the screen because the callback holds it by reference and the screen may
        // call it on every phase choice.
        int reads = 0;
        ParaSimSetupScreen screen(SimulationServices {}, [&](const QString&) {
            ++reads;
            return QByteArrayLiteral("TXC1damaged");
        });
        screen.resize(900, 600);
        screen.show();
        // Looks for a visible label, since findChildren also returns hidden ones of the same name.
        const auto shown = [&](const QString& name) {
            for (QLabel* label : screen.findChildren<QLabel*>(name)) {
                if (label->isVisible()) {
                    return label;
                }
            }
            // The cast keeps both returns of the lambda at QLabel*; a bare nullptr would give a
            // second return type and not compile.
            return static_cast<QLabel*>(nullptr);
        };
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("simChoice_Finals")), Qt::LeftButton);
        QCOMPARE(screen.step(), ParaSimSetupScreen::Step::paraClass);
        // The error may appear only after the event loop has run, so the test waits for it instead
        // of checking at once.
        QVERIFY(tarvex::test::waitUntil([&] { return shown(QStringLiteral("simCatalogError")) != nullptr; }));
        QCOMPARE(shown(QStringLiteral("simCatalogError"))->text(), QStringLiteral("Could not load the catalog."));
        QVERIFY(!shown(QStringLiteral("simCatalogErrorDetail"))->text().isEmpty());
        QVERIFY(!screen.paraEvents().has_value());
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("paraSetupBack")), Qt::LeftButton);
        QCOMPARE(screen.step(), ParaSimSetupScreen::Step::phase);
        QCOMPARE(screen.title(), QStringLiteral("Para — Choose phase"));
        QPushButton* qualification = nullptr;
        // Waits for a button that is really on screen before clicking; hidden matches are passed
        // over and the last visible one is kept.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (QPushButton* button : screen.findChildren<QPushButton*>(QStringLiteral("simChoice_Qualification"))) {
                qualification = button->isVisible() ? button : qualification;
            }
            return qualification != nullptr;
        }));
        QTest::mouseClick(qualification, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return shown(QStringLiteral("simCatalogError")) != nullptr; }));
        // One read for Finals and one for Qualification: a failed result is not kept for the next
        // choice.
        QCOMPARE(reads, 2);
    }

    // A catalogue without para events (a pack that lists no events at all) shows the empty view of
    // the class step.
    void aPhaseWithoutParaClassesShowsTheEmptyView()
    {
        AcademyCatalogReader::registerResources();
        ParaSimSetupScreen screen(SimulationServices {}, [](const QString&) {
            QFile pack(QStringLiteral(":/assets/tx_academy/para.txc"));
            pack.open(QIODevice::ReadOnly);
            return pack.readAll();
        });
        screen.resize(900, 600);
        screen.show();
        screen.choosePhase(false);
        // A value holding an empty list means the read succeeded and found nothing, whereas the
        // failed read above leaves no value at all.
        QVERIFY(screen.paraEvents().has_value() && screen.paraEvents()->isEmpty());
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* none = screen.findChild<QLabel*>(QStringLiteral("paraNoClasses"));
            return none != nullptr && none->isVisible();
        }));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("paraNoClasses"))->text(),
            QStringLiteral("No para classes for this phase."));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("paraNoClassesHint"))->text(),
            QStringLiteral("Try the other phase."));
        QCOMPARE(screen.title(), QStringLiteral("Para — Choose class"));
    }
};

// The moc include below is needed because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code from it.
TARVEX_TEST_MAIN(TstParaSimSetup)
#include "tst_para_sim_setup.moc"
