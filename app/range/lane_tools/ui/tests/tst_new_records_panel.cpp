/*
 * Checks how the panel words a personal record and how it copes with too little width. Entries go
 * in through the constructor, and the labels are then found by object name and compared.
 */
#include "range/lane_tools/ui/new_records_panel.h"

#include <QLabel>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::range::NewRecordsPanel;
using tarvex::range::PersonalRecordEntry;

class tst_NewRecordsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsOneRowPerRecordInOrder()
    {
        // The fourth value is the earlier best: 600.6 against 600.5 reads as +0.1, while an entry
        // without one reads as a debut.
        NewRecordsPanel panel(
            { { QStringLiteral("Anna Berg"), QStringLiteral("AR 10m 60-Shot"), 600.6, 600.5 },
                { QStringLiteral("Ben Ode"), QStringLiteral("AP 10m Unlimited"), 98.0, std::nullopt } });
        panel.resize(420, 120);
        panel.show();
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("newRecordsTitle"))->text(),
            QStringLiteral("New Personal Records"));
        const QList<QLabel*> names = panel.findChildren<QLabel*>(QStringLiteral("newRecordName"));
        const QList<QLabel*> scores = panel.findChildren<QLabel*>(QStringLiteral("newRecordScore"));
        QCOMPARE(names.size(), 2);
        // The full name and event are taken from the tooltip, since the label's own text may be
        // cut to fit.
        QCOMPARE(names[0]->toolTip(), QStringLiteral("Anna Berg \u2014 AR 10m 60-Shot"));
        QCOMPARE(scores[0]->text(), QStringLiteral("600.6  (+0.1)"));
        QCOMPARE(names[1]->toolTip(), QStringLiteral("Ben Ode \u2014 AP 10m Unlimited"));
        QCOMPARE(scores[1]->text(), QStringLiteral("98.0  (debut)"));
    }

    void cutsALongNameWithAnEllipsis()
    {
        // Eight times twelve characters makes 96, far more than a 260 pixel panel can show.
        const QString name = QString(QStringLiteral("Maximiliane ")).repeated(8);
        NewRecordsPanel panel({ { name, QStringLiteral("AR 10m 60-Shot"), 600.6, std::nullopt } });
        panel.resize(260, 100);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QString shown = panel.findChild<QLabel*>(QStringLiteral("newRecordName"))->text();
        // The cut ends in the single ellipsis character, not in three dots.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() < name.size());
    }
};

TARVEX_TEST_MAIN(tst_NewRecordsPanel)
#include "tst_new_records_panel.moc"
