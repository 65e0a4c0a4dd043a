/*
 * Checks that a font size given in code through setOwnFont holds against an application style
 * sheet that sets a body size, and that the layout watch reports labels where such a size was
 * lost. Qt lets a style sheet's font size override one set with setFont(), which is the conflict
 * both halves rest on. Every case runs under a 14px sheet installed by init() and removed by
 * cleanup(). Labels are shown and events processed before fonts are read, since the sheet's effect
 * is settled by then.
 */
#include "shell/ui/own_font.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "tests/support/layout_check.h"
#include "tests/support/test_runner.h"

class tst_OwnFont : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The sheet belongs to the whole process, so the runner's own is saved before it is
        // replaced; otherwise the 14px rule would leak into whatever runs next.
        m_runnerSheet = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QWidget { font-size: 14px; }"));
    }
    // The sheet the runner had, the application's, comes back after.
    void cleanup() { qApp->setStyleSheet(m_runnerSheet); }

    // The sheets cover both forms Qt accepts, bare declarations and a rule with a selector,
    // because a size has to be added to each without spoiling what is there. Repeated calls show
    // whether size rules pile up.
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
            // Each call asks for a different size, so a stale rule would show: three calls give
            // 20, 24 and 28, and the label must end at 28, that is 20 + 4 * (3 - 1).
            large.setPixelSize(20 + 4 * i);
            tarvex::shell::setOwnFont(label, large);
        }
        window.show();
        QCoreApplication::processEvents();
        // The untouched label proves that the application's sheet is in force; without that, the
        // larger size next to it would prove nothing.
        QCOMPARE(QFontInfo(plain->font()).pixelSize(), 14);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), 20 + 4 * (calls - 1));
        QVERIFY(QFontInfo(label->font()).bold());
        // The widget's own rule stays, and one size rule follows it however often it was sized.
        QVERIFY2(label->styleSheet().startsWith(kept), qPrintable(label->styleSheet()));
        QCOMPARE(label->styleSheet().count(QStringLiteral("font-size")), 1);
    }

    // A font without a size of its own leaves the label at the body size, and writes no size rule.
    void aFontWithoutASizeKeepsTheBodySize()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("bold"), &window);
        QFont bold = label->font();
        // Only the weight is set in code, so there is no size to defend against the sheet, and
        // bold must still come through.
        bold.setBold(true);
        tarvex::shell::setOwnFont(label, bold);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(QFontInfo(label->font()).pixelSize(), 14);
        QVERIFY(QFontInfo(label->font()).bold());
        QVERIFY2(!label->styleSheet().contains(QStringLiteral("font-size")), qPrintable(label->styleSheet()));
    }

    // The runners' layout watch names every label whose size, given in code, the sheet replaced.
    void theWatchNamesASizeTheSheetReplaced_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("found");
        // The key is the path to the label: the window's class, then the label's class and object
        // name, then the kind of fault. Renaming the label below changes it.
        const QStringList named { QStringLiteral("QWidget QLabel#sized font") };
        QTest::newRow("a size set as a plain font") << QStringLiteral("plain") << named;
        QTest::newRow("the size kept as the label's own") << QStringLiteral("own") << QStringList {};
        QTest::newRow("only made bold") << QStringLiteral("bold") << QStringList {};
        QTest::newRow("a colour rule set over the kept size")
            << QStringLiteral("colour after") << QStringList {};
        QTest::newRow("a colour rule set over a plain font's size")
            << QStringLiteral("plain, colour after") << named;
        QTest::newRow("a size only an earlier sheet gave")
            << QStringLiteral("earlier sheet") << QStringList {};
        QTest::newRow("the size kept after its colour rule")
            << QStringLiteral("colour before") << QStringList {};
        QTest::newRow("the size also in its own rule") << QStringLiteral("rule") << QStringList {};
    }

    void theWatchNamesASizeTheSheetReplaced()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, found);
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Title"), &window);
        label->setObjectName(QStringLiteral("sized"));
        QFont font = label->font();
        font.setBold(true);
        // 26 is well away from the sheet's 14, so a lost size cannot pass for a kept one. The bold
        // form goes without it and so has nothing to lose.
        if (form != QLatin1String("bold")) {
            font.setPixelSize(26);
        }
        if (form == QLatin1String("plain") || form == QLatin1String("bold")) {
            label->setFont(font);
        } else if (form == QLatin1String("plain, colour after")) {
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: white;"));
        } else if (form == QLatin1String("earlier sheet")) {
            // The window is shown between the two sheets so that 16px really takes effect on the
            // label before 12px replaces it. The watch must not mistake that leftover 16 for a
            // size given in code; the 26 in font is not applied here.
            label->setStyleSheet(QStringLiteral("font-size: 16px;"));
            window.show();
            QCoreApplication::processEvents();
            label->setStyleSheet(QStringLiteral("font-size: 12px;"));
        } else if (form == QLatin1String("own")) {
            tarvex::shell::setOwnFont(label, font);
        } else if (form == QLatin1String("colour after")) {
            tarvex::shell::setOwnFont(label, font);
            // setStyleSheet() replaces the label's whole sheet, the size rule included, yet the 26
            // is still expected to hold afterwards.
            label->setStyleSheet(QStringLiteral("color: white;"));
        } else if (form == QLatin1String("colour before")) {
            label->setStyleSheet(QStringLiteral("color: white;"));
            tarvex::shell::setOwnFont(label, font);
        } else {
            label->setFont(font);
            // The rule repeats the font's own 26, so the sheet wins without changing anything and
            // there is no fault to name.
            label->setStyleSheet(QStringLiteral("color: white; font-size: 26px;"));
        }
        window.show();
        QCoreApplication::processEvents();
        QStringList keys;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::beatenFontFaults(window)) {
            keys << fault.key;
        }
        QCOMPARE(keys, found);
        // An empty fault list could also come from a watch that sees nothing, so the size itself
        // is checked where setOwnFont was used. The prefix matches "colour after" and "colour
        // before" but not "plain, colour after", whose size is lost.
        if (form == QLatin1String("own") || form.startsWith(QLatin1String("colour"))) {
            QCOMPARE(QFontInfo(label->font()).pixelSize(), 26);
        }
    }

private:
    QString m_runnerSheet;
};

TARVEX_TEST_MAIN(tst_OwnFont)
#include "tst_own_font.moc"
