/*
 * Checks how a label limited to two lines wraps, cuts and reports its text at given widths. Each
 * data row gives a text, a width, the expected number of lines and whether the text is cut, and
 * the test lays the label out in a real, shown button to measure the result with the label's own
 * font.
 */
#include "shell/ui/elided_lines_label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::simulation;

class TstSimElidedLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsToItsLinesWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shownLines");
        QTest::addColumn<bool>("cut");
        const QString longText = QStringLiteral(
            "The whole historical qualification field of the world championship in one long line of words");
        QTest::newRow("fits on one line") << QStringLiteral("Men’s qualification field") << 600 << 1 << false;
        QTest::newRow("wraps into two") << longText << 420 << 2 << false;
        QTest::newRow("longer than two") << longText << 150 << 2 << true;
        // Line breaks in the text count against the limit: three short lines are cut to two
        // although each would fit the width.
        QTest::newRow("its own breaks past two") << QStringLiteral("one\ntwo\nthree") << 400 << 2 << true;
        // A word longer than a line (an address, a code) breaks inside itself, then ends in the ellipsis.
        const QString address = QStringLiteral("konstantinopoulou.vandenberghe@riverside-club.example.com");
        QTest::newRow("one word over two lines") << address << 260 << 2 << false;
        // The doubled address has no space to wrap at and needs more than two lines at the width
        // where a single one just takes two.
        QTest::newRow("one word past two lines") << address + address << 260 << 2 << true;
    }

    void cutsToItsLinesWithAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, shownLines);
        QFETCH(bool, cut);
        // On a row button, as the setup's rows and cards carry it.
        QPushButton row;
        // Set before the label is created, so the property is already there whenever the label
        // looks at its row.
        row.setProperty(shell::kRowBaseHeight, 20);
        auto* layout = new QVBoxLayout(&row);
        auto* label = new shell::ElidedLinesLabel(text, 2, &row);
        layout->addWidget(label);
        row.resize(width, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Lets posted layout events run, so the label has its final width before its lines are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(label->fullText(), text);
        // The label writes its line breaks into text(), so two shown lines hold one break: 1 + 1 =
        // 2. The untouched text stays in fullText().
        QCOMPARE(label->text().count(QLatin1Char('\n')) + 1, shownLines);
        QCOMPARE(label->isCut(), cut);
        QCOMPARE(label->text().endsWith(QStringLiteral("…")), cut);
        // The tooltip carries the whole text only when something is hidden; a text shown in full
        // has none.
        QCOMPARE(label->toolTip(), cut ? text : QString());
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                qPrintable(line));
        }
        // The row is as high as the lines shown, and the label's text never widens it.
        QVERIFY(row.minimumHeight() >= layout->sizeHint().height() || shownLines == 1);
        // A zero minimum width lets the row shrink below the text, which is what leads to wrapping
        // and cutting instead of a wider row.
        QVERIFY(label->minimumSizeHint().width() == 0);
    }
};

TARVEX_TEST_MAIN(TstSimElidedLabel)
#include "tst_sim_elided_label.moc"
