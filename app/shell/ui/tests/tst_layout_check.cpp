#include "shell/ui/bundled_fonts.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/support/test_runner.h"

using tarvex::test::LayoutFault;
using tarvex::test::layoutFaults;

namespace
{

QStringList kinds(const QList<LayoutFault>& faults)
{
    QStringList found;
    for (const LayoutFault& fault : faults) {
        found << fault.kind;
    }
    return found;
}

} // namespace

class tst_LayoutCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Symbols are judged with the fonts the application draws with.
    void initTestCase() { QVERIFY(tarvex::shell::registerBundledFonts()); }

    void findsClippedAndMisplacedTexts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("button text fits") << QStringLiteral("fittingButton") << QStringList {};
        QTest::newRow("button text wider than the button") << QStringLiteral("narrowButton")
                                                           << QStringList { QStringLiteral("clipped") };
        QTest::newRow("single ampersand") << QStringLiteral("mnemonic") << QStringList { QStringLiteral("mnemonic") };
        QTest::newRow("escaped ampersand") << QStringLiteral("escaped") << QStringList {};
        QTest::newRow("label wider than its room") << QStringLiteral("narrowLabel")
                                                   << QStringList { QStringLiteral("clipped") };
        QTest::newRow("wrapped label too short") << QStringLiteral("shortWrapped")
                                                 << QStringList { QStringLiteral("clipped") };
        QTest::newRow("label past the window edge") << QStringLiteral("outside")
                                                    << QStringList { QStringLiteral("outside") };
        QTest::newRow("check box text cut") << QStringLiteral("narrowCheck") << QStringList { QStringLiteral("clipped") };
        QTest::newRow("elided on purpose") << QStringLiteral("elided") << QStringList {};
        QTest::newRow("a character no font has") << QStringLiteral("noGlyph") << QStringList { QStringLiteral("glyph") };
        QTest::newRow("drawn symbols") << QStringLiteral("symbols") << QStringList {};
    }

    void findsClippedAndMisplacedTexts()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        QWidget window;
        // Not a desktop size, so the watch over the whole run leaves these faults alone.
        window.resize(1000, 700);
        const QString longText = QStringLiteral("A text much wider than the room it is given here");
        if (form == QLatin1String("fittingButton")) {
            auto* button = new QPushButton(QStringLiteral("Start"), &window);
            button->resize(button->sizeHint());
        } else if (form == QLatin1String("narrowButton")) {
            auto* button = new QPushButton(longText, &window);
            button->setFixedWidth(60);
        } else if (form == QLatin1String("mnemonic")) {
            auto* button = new QPushButton(QStringLiteral("Save & Continue"), &window);
            button->resize(button->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("escaped")) {
            auto* button = new QPushButton(QStringLiteral("Save && Continue"), &window);
            button->resize(button->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("narrowLabel")) {
            auto* label = new QLabel(longText, &window);
            label->setFixedWidth(50);
        } else if (form == QLatin1String("shortWrapped")) {
            auto* label = new QLabel(longText + QLatin1Char(' ') + longText, &window);
            label->setWordWrap(true);
            label->setFixedSize(80, 20);
        } else if (form == QLatin1String("outside")) {
            auto* label = new QLabel(QStringLiteral("Edge"), &window);
            label->resize(label->sizeHint());
            label->move(1000 - label->width() / 2, 10);
        } else if (form == QLatin1String("narrowCheck")) {
            auto* box = new QCheckBox(longText, &window);
            box->setFixedWidth(60);
        } else if (form == QLatin1String("noGlyph")) {
            const char32_t unassigned[] = { U'\U0010FFFD' };
            auto* label = new QLabel(QStringLiteral("Mode ") + QString::fromUcs4(unassigned, 1), &window);
            label->resize(label->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("symbols")) {
            auto* label = new QLabel(QStringLiteral("10m \u2022 Air Rifle \u2013 \u00B1"), &window);
            label->resize(label->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("elided")) {
            auto* label = new QLabel(&window);
            label->setFixedWidth(80);
            label->setText(label->fontMetrics().elidedText(longText, Qt::ElideRight, 80));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(kinds(layoutFaults(window)), expected);
    }

    void aHiddenWidgetIsNotLookedAt()
    {
        QWidget window;
        // Not a desktop size, so the watch over the whole run leaves these faults alone.
        window.resize(1000, 700);
        auto* label = new QLabel(QStringLiteral("A text much wider than its room"), &window);
        label->setFixedWidth(20);
        label->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(layoutFaults(window).isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_LayoutCheck)
#include "tst_layout_check.moc"
