#include "shell/ui/own_font.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_OwnFont : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_runnerSheet = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QWidget { font-size: 14px; }"));
    }
    // The sheet the runner had, the application's, comes back after.
    void cleanup() { qApp->setStyleSheet(m_runnerSheet); }

    void theGivenSizeBeatsTheApplicationsBodySize_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("kept");
        QTest::newRow("no rule of its own") << QString() << 1 << QString();
        QTest::newRow("a colour of its own")
            << QStringLiteral("color: #1F2937;") << 1 << QStringLiteral("color: #1F2937;");
        QTest::newRow("a selector rule of its own")
            << QStringLiteral("QLabel { color: white; }") << 1 << QStringLiteral("QLabel { color: white; }");
        QTest::newRow("sized again and again")
            << QStringLiteral("color: #1F2937;") << 3 << QStringLiteral("color: #1F2937;");
        QTest::newRow("a selector rule, sized again")
            << QStringLiteral("QLabel { color: white; }") << 3 << QStringLiteral("QLabel { color: white; }");
    }

    void theGivenSizeBeatsTheApplicationsBodySize()
    {
        QFETCH(QString, sheet);
        QFETCH(int, calls);
        QFETCH(QString, kept);
        QWidget window;
        auto* plain = new QLabel(QStringLiteral("body"), &window);
        auto* label = new QLabel(QStringLiteral("large"), &window);
        label->setStyleSheet(sheet);
        QFont large = label->font();
        large.setBold(true);
        for (int i = 0; i < calls; ++i) {
            large.setPixelSize(20 + 4 * i);
            tarvex::shell::setOwnFont(label, large);
        }
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(QFontInfo(plain->font()).pixelSize(), 14);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), 20 + 4 * (calls - 1));
        QVERIFY(QFontInfo(label->font()).bold());
        // The widget's own rule stays, and one size rule follows it however often it was sized.
        QVERIFY2(label->styleSheet().startsWith(kept), qPrintable(label->styleSheet()));
        QCOMPARE(label->styleSheet().count(QStringLiteral("font-size")), 1);
    }

private:
    QString m_runnerSheet;
};

TARVEX_TEST_MAIN(tst_OwnFont)
#include "tst_own_font.moc"
