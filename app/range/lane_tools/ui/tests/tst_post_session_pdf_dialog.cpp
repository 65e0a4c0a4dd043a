/*
 * Opens the post-session question over a real window and checks its texts, its option tiles and
 * the answer it returns. A helper object starts the asking coroutine in its constructor, so a test
 * can look up the dialog at once, press something, and wait for the done flag before reading the
 * choice. Tests that give no answer leave the closing to the helper's destructor.
 */
#include "range/lane_tools/ui/post_session_pdf_dialog.h"

#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

// Lets the enum travel in a QVariant, which the choice column of the test data needs. The macro
// specialises a global template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(PostSessionPdfChoice)

namespace
{

// Holds one open question together with the window it lies on. The coroutine keeps a pointer to
// this object, so the object must stay where it was built until done is true.
struct AskedDialog {
    QWidget window;
    bool done = false;
    // Starts at a value other than later, so a test that expects later cannot pass on the initial
    // value.
    PostSessionPdfChoice choice = PostSessionPdfChoice::both;
    QCoro::Task<> task;

    explicit AskedDialog(int shooters, QList<PersonalRecordEntry> records = {})
    {
        window.resize(800, 700);
        window.show();
        // The lambda captures nothing and takes all it needs as parameters: those are kept in the
        // coroutine's frame, while captures would die with the temporary lambda at the end of this
        // statement.
        task = [](AskedDialog* self, int count, QList<PersonalRecordEntry> found) -> QCoro::Task<> {
            self->choice = co_await PostSessionPdfDialog::ask(&self->window, count, found, QTime(9, 5));
            // Set after the choice, so whoever sees done may read the answer.
            self->done = true;
        }(this, shooters, std::move(records));
    }

    // The asking coroutine writes into this object, so it must have ended first.
    ~AskedDialog()
    {
        if (!done) {
            if (auto* overlay = window.findChild<shell::ModalOverlay*>()) {
                overlay->dismiss();
            }
            // Dismissing only starts the ending; the event loop has to run until the coroutine has
            // resumed and written its last value.
            tarvex::test::waitUntil([this] { return done; });
        }
    }

    PostSessionPdfDialog* dialog() const { return window.findChild<PostSessionPdfDialog*>(); }
    // Needs an open dialog that has a label of this name, as neither lookup is checked for null.
    QString text(const char* name) const
    {
        return dialog()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

} // namespace

class tst_PostSessionPdfDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheCountTimeAndQuestion_data()
    {
        QTest::addColumn<int>("shooters");
        QTest::addColumn<QString>("count");
        QTest::newRow("one") << 1 << "1 shooter";
        QTest::newRow("several") << 3 << "3 shooters";
    }
    void showsTheCountTimeAndQuestion()
    {
        QFETCH(int, shooters);
        QFETCH(QString, count);
        AskedDialog asked(shooters);
        QVERIFY(asked.dialog());
        QCOMPARE(asked.text("sessionCompleteTitle"), QStringLiteral("Session Complete"));
        QCOMPARE(asked.text("shooterCount"), count);
        // The helper always asks with QTime(9, 5), so this also checks that hour and minute are
        // padded to two digits.
        QCOMPARE(asked.text("stoppedAt"), QStringLiteral("Stopped at 09:05"));
        QCOMPARE(asked.text("pdfQuestion"), QStringLiteral("Generate post-session PDFs?"));
        // Without records the panel must be absent altogether, not just empty.
        QVERIFY(!asked.dialog()->findChild<QWidget*>(QStringLiteral("newRecordsPanel")));
        asked.dialog()->findChild<QPushButton*>(QStringLiteral("laterButton"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return asked.done; }));
    }

    void listsTheNewRecords()
    {
        AskedDialog asked(
            2, { { QStringLiteral("Anna"), QStringLiteral("AR 10m 60-Shot"), 570.2, std::nullopt } });
        auto* panel = asked.dialog()->findChild<QWidget*>(QStringLiteral("newRecordsPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("newRecordScore"))->text(),
            QStringLiteral("570.2  (debut)"));
    }

    void eachOptionLeadsWithItsSign_data()
    {
        // The sign travels as a plain int and is cast back in the test, which spares the icon enum
        // a metatype declaration.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("both, highlighted")
            << "generateBothOption" << int(shell::KitIcon::layers) << QColor(0xFF, 0x8C, 0x00);
        QTest::newRow("per shooter") << "perShooterOption" << int(shell::KitIcon::person)
                                     << QColor(0xE6, 0xED, 0xF3);
        QTest::newRow("leaderboard") << "leaderboardOption" << int(shell::KitIcon::rankedList)
                                     << QColor(0xE6, 0xED, 0xF3);
    }
    // Each tile shows its sign before its title, in the title's colour.
    void eachOptionLeadsWithItsSign()
    {
        QFETCH(QString, option);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        AskedDialog asked(2);
        QVERIFY(asked.dialog());
        auto* tile = asked.dialog()->findChild<QPushButton*>(option);
        QVERIFY(tile);
        auto* shown = tile->findChild<QLabel*>(QStringLiteral("optionSign"));
        QVERIFY(shown);
        // The expected icon is drawn afresh in the same ink and size, and the pictures are
        // compared: a wrong sign, colour or size would each fail here.
        QCOMPARE(shown->pixmap().toImage(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 22).pixmap(22, 22).toImage());
        auto* title = tile->findChild<QLabel*>(QStringLiteral("optionTitle"));
        // Positions mean nothing until the tile has been laid out, so both labels must be visible
        // first.
        QVERIFY(tarvex::test::waitUntil([&] { return shown->isVisible() && title->isVisible(); }));
        QVERIFY(shown->geometry().right() < title->geometry().left());
        // It ends in the kit's forward chevron, after the texts.
        auto* arrow = tile->findChild<QLabel*>(QStringLiteral("optionArrow"));
        QVERIFY(arrow);
        // The arrow has to be a picture; a text character in its place would fail here.
        QVERIFY(arrow->text().isEmpty());
        QCOMPARE(arrow->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::chevronRight, QColor(0x8B, 0x94, 0x9E), 20)
                .pixmap(20, 20)
                .toImage());
        QVERIFY(arrow->geometry().left() > title->geometry().right());
    }

    void answersTheChosenOption_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<PostSessionPdfChoice>("choice");
        QTest::newRow("both") << "generateBothOption"
                              << "Generate Both"
                              << "Per-shooter cards + squad leaderboard" << PostSessionPdfChoice::both;
        QTest::newRow("cards") << "perShooterOption"
                               << "Per-Shooter Cards"
                               << "One page per shooter, signature line"
                               << PostSessionPdfChoice::perShooterOnly;
        QTest::newRow("leaderboard") << "leaderboardOption"
                                     << "Squad Leaderboard"
                                     << "One-page ranked results" << PostSessionPdfChoice::leaderboardOnly;
        // The later button has no title or subtitle labels; the empty strings tell the test to
        // skip that comparison.
        QTest::newRow("later") << "laterButton"
                               << ""
                               << "" << PostSessionPdfChoice::later;
    }
    void answersTheChosenOption()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(PostSessionPdfChoice, choice);
        AskedDialog asked(2);
        auto* row = asked.dialog()->findChild<QPushButton*>(button);
        QVERIFY(row);
        if (!title.isEmpty()) {
            QCOMPARE(row->findChild<QLabel*>(QStringLiteral("optionTitle"))->text(), title);
            QCOMPARE(row->findChild<QLabel*>(QStringLiteral("optionSubtitle"))->text(), subtitle);
        }
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return asked.done; }));
        QCOMPARE(asked.choice, choice);
    }

    void aTapOutsideKeepsItAndClosingCountsAsLater()
    {
        AskedDialog asked(2);
        auto* overlay = asked.window.findChild<shell::ModalOverlay*>();
        QVERIFY(overlay);
        // The point lies near the overlay's top left corner, away from the dialog.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        // An unwanted close would end the coroutine through the event loop, so it gets a moment to
        // show itself before done is checked.
        QTest::qWait(20);
        QVERIFY(!asked.done);
        QVERIFY(asked.dialog()->isVisible());
        QTest::keyClick(overlay, Qt::Key_Escape);
        QVERIFY(tarvex::test::waitUntil([&] { return asked.done; }));
        QCOMPARE(asked.choice, PostSessionPdfChoice::later);
    }
};

TARVEX_TEST_MAIN(tst_PostSessionPdfDialog)
#include "tst_post_session_pdf_dialog.moc"
