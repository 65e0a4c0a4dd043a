/*
 * Drives the paper dialog through its real buttons and slider and compares what reaches the owner:
 * settings objects as JSON text, log lines and drive changes. Paper builds a dialog over recording
 * callbacks, and each test makes its own, so the recordings start empty. The cases cover fallbacks
 * for unset numbers, sending on release, switching drives, working without a link and a stored
 * time between two slider steps.
 */
#include "target/setup/ui/paper_controls_dialog.h"

#include "tests/support/test_runner.h"
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace tarvex;
using namespace tarvex::target;

namespace
{

// The callbacks hold a pointer to this object, so a Paper must stay where it was built. The dialog
// is declared last and is therefore destroyed first, while the lists it writes to still exist.
struct Paper {
    QStringList sent;
    QStringList lines;
    QList<bool> drives;
    std::unique_ptr<PaperControlsDialog> dialog;

    Paper(bool connected, int paperTime, int stepTime, int stepCount, bool birch)
    {
        PaperControlsDialog::Inputs inputs;
        inputs.connected = connected;
        inputs.paperTime = paperTime;
        inputs.stepTime = stepTime;
        inputs.stepCount = stepCount;
        inputs.useBirchPaper = birch;
        inputs.onSendSettings
            = [this](const Json& settings) { sent << QString::fromStdString(settings.dump()); };
        inputs.onLog = [this](const QString& line) { lines << line; };
        inputs.onPaperDriveChanged = [this](bool useBirch) { drives << useBirch; };
        dialog = std::make_unique<PaperControlsDialog>(std::move(inputs));
        dialog->show();
    }

    QString value() const { return dialog->findChild<QLabel*>(QStringLiteral("paperValue"))->text(); }
    void click(const char* name) { dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    // A drag that ends at the position: only the release sends.
    void drag(int from, int to)
    {
        QSlider* slider = dialog->slider();
        // The dialog takes slider values while the handle counts as held, and sends on the release
        // that setSliderDown(false) raises. Without this call the moves would be ignored and no
        // release would follow.
        slider->setSliderDown(true);
        // Walks one position at a time in either direction and stops short of the end, which is
        // set after the loop; that way a drag with equal ends works too.
        for (int position = from; position != to; position += (to > from ? 1 : -1)) {
            slider->setValue(position);
        }
        slider->setValue(to);
        slider->setSliderDown(false);
    }
};

} // namespace

class tst_PaperControlsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alderOpensAtDefaultAndSendsOnlyOnRelease()
    {
        // Paper time 0 counts as not set and opens as 250 ms.
        Paper paper(true, 0, 15, 0, false);
        QCOMPARE(paper.value(), QStringLiteral("250 ms"));
        // Two steps up from 250 ms pass 275 and end at 12 * 25 = 300; the single recorded object
        // shows that 275 was not sent.
        paper.drag(10, 12);
        QCOMPARE(paper.sent, QStringList({ "{\"PAPER_TIME\":300}" }));
        QCOMPARE(paper.lines, QStringList({ ">> PAPER_TIME:300 (Alder)" }));
        QCOMPARE(paper.value(), QStringLiteral("300 ms"));
        paper.click("paperPresetFull");
        QCOMPARE(paper.sent.last(), QStringLiteral("{\"PAPER_TIME\":500}"));
        QVERIFY(paper.dialog->findChild<QPushButton*>(QStringLiteral("paperPresetFull"))
                    ->property("chosen")
                    .toBool());
    }

    void choosingBirchSendsTheStepperFormAtOnceAndTheSameDriveNothing()
    {
        // Step time 0 and count 0 fall back to 15 and 1, which the Birch object below must carry.
        Paper paper(true, 250, 0, 0, false);
        // Alder is already chosen, so this click must cause neither a send nor a drive report.
        paper.click("paperDriveAlder");
        QVERIFY(paper.sent.isEmpty());
        QVERIFY(paper.drives.isEmpty());
        paper.click("paperDriveBirch");
        QCOMPARE(paper.drives, QList<bool>({ true }));
        // The stepper form also sets PAPER_TIME to 0, beside the step and the count.
        QCOMPARE(paper.sent, QStringList({ "{\"PAPER_TIME\":0,\"STEP_TIME\":15,\"STEP_COUNT\":1}" }));
        QCOMPARE(paper.lines.last(), QStringLiteral(">> STEP_TIME:15, STEP_COUNT:1 (Birch)"));
        paper.click("paperPresetAverage");
        QCOMPARE(paper.sent.last(), QStringLiteral("{\"PAPER_TIME\":0,\"STEP_TIME\":30,\"STEP_COUNT\":1}"));
    }

    void withoutALinkADriveIsStoredAndNothingSent()
    {
        Paper paper(false, 250, 15, 1, true);
        QVERIFY(!paper.dialog->slider()->isEnabled());
        QVERIFY(!paper.dialog->findChild<QPushButton*>(QStringLiteral("paperTestButton"))->isEnabled());
        // The drive cards stay enabled without a link, so the click goes through: the owner hears
        // of the drive, the target gets nothing.
        paper.click("paperDriveAlder");
        QCOMPARE(paper.drives, QList<bool>({ false }));
        QVERIFY(paper.sent.isEmpty());
    }

    void anOffGridStoredValueShowsUnchangedAndSendsNothingUntilChosen()
    {
        // 260 ms lies between positions 10 and 11. The handle rounds to 10, which is 250 ms, but
        // that must not replace the stored time or send it.
        Paper paper(true, 260, 15, 1, false);
        QCOMPARE(paper.value(), QStringLiteral("260 ms"));
        QVERIFY(paper.sent.isEmpty());
        paper.click("paperTestButton");
        QCOMPARE(paper.sent, QStringList({ "{\"TEST\":6}" }));
        QCOMPARE(paper.lines, QStringList({ ">> TEST:6 (paper feed test)" }));
        QCOMPARE(paper.dialog->paperTime(), 260);
    }
};

TARVEX_TEST_MAIN(tst_PaperControlsDialog)
#include "tst_paper_controls_dialog.moc"
