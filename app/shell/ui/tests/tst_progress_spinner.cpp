#include "shell/ui/manual_ticker.h"
#include "shell/ui/progress_spinner.h"

#include <QTest>
#include <QWidget>

#include <memory>

#include "tests/support/test_runner.h"

using tarvex::shell::ManualTicker;
using tarvex::shell::ProgressSpinner;

class tst_ProgressSpinner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTurnKeepsItsTickersTime_data();
    void theTurnKeepsItsTickersTime();
};

void tst_ProgressSpinner::theTurnKeepsItsTickersTime_data()
{
    QTest::addColumn<bool>("madeAnew");
    // A view that hides its row and shows it again, and one that builds the row with a new spinner
    // on the same ticker: either way the arc stands where the turn had got to, not back at the top.
    QTest::newRow("shown again") << false;
    QTest::newRow("made anew on the same ticker") << true;
}

void tst_ProgressSpinner::theTurnKeepsItsTickersTime()
{
    QFETCH(bool, madeAnew);
    ManualTicker ticker(nullptr, 10);
    QWidget row;
    auto spinner = std::make_unique<ProgressSpinner>(ProgressSpinner::Look {}, &ticker, &row);
    row.show();
    QVERIFY(spinner->isSpinning());
    ticker.advance(250);
    QCOMPARE(spinner->turn(), 0.25);
    if (madeAnew) {
        spinner = std::make_unique<ProgressSpinner>(ProgressSpinner::Look {}, &ticker, &row);
        spinner->show();
    } else {
        spinner->hide();
        QVERIFY(!spinner->isSpinning());
        spinner->show();
    }
    QVERIFY(spinner->isSpinning());
    QCOMPARE(spinner->turn(), 0.25);
    ticker.advance(900);
    QVERIFY(qAbs(spinner->turn() - 0.15) < 1e-9);
}

TARVEX_TEST_MAIN(tst_ProgressSpinner)
#include "tst_progress_spinner.moc"
