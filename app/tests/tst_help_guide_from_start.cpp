#include "solo_trainer_app.h"

#include "shell/ui/help_guide_screen.h"
#include "shell/ui/help_topic_card.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/layout_check.h"

#include <QScrollArea>
#include <QToolButton>

#include "tests/support/test_runner.h"

namespace tst_help_guide_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;

namespace
{

// The drawn contrast of each shown text of the guide that lies in its view, measured on the guide as the
// window shows it (what stands behind a text is the guide's own page, not the label's empty face).
QStringList textContrasts(HelpGuideScreen& guide, double& lowest)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList rows;
    lowest = 21.0;
    const QRect view = guide.rect();
    const auto measure = [&](QWidget* widget, const QString& text) {
        // The icons are symbols in their category's colours, not texts; whether each is drawn is the
        // guide's own test's.
        if (!widget->isVisible() || text.trimmed().isEmpty() || widget->objectName().endsWith(QStringLiteral("Icon"))) {
            return;
        }
        const QRect at(widget->mapTo(&guide, QPoint(0, 0)), widget->size());
        if (!view.contains(at) || widget->visibleRegion().boundingRect() != widget->rect()) {
            return;
        }
        const double contrast = test::drawnContrastWithin(guide, at);
        lowest = std::min(lowest, contrast);
        rows << QStringLiteral("%1 \"%2\" %3:1").arg(widget->objectName(), text.left(30)).arg(contrast, 0, 'f', 1);
    };
    for (QLabel* label : guide.findChildren<QLabel*>()) {
        measure(label, label->text());
    }
    for (QAbstractButton* button : guide.findChildren<QAbstractButton*>()) {
        measure(button, button->text());
    }
    for (QLineEdit* field : guide.findChildren<QLineEdit*>()) {
        measure(field, field->text());
    }
    return rows;
}

HelpGuideScreen* guideOnTop(Navigator* nav)
{
    HelpGuideScreen* guide = nullptr;
    test::waitUntil([&] {
        guide = qobject_cast<HelpGuideScreen*>(nav->top());
        return guide != nullptr && guide->isVisible() && !guide->shownCards().isEmpty();
    });
    return guide;
}

} // namespace

// Help & Guide, reached as a shooter does: from the trainer home's Help and from the shooting screen's.
class TstHelpGuideFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void theGuideReadsWholeWhereverItIsOpened_data()
    {
        QTest::addColumn<bool>("fromShootingScreen");
        QTest::addColumn<QSize>("size");
        QTest::newRow("trainer home, 1280 x 800") << false << QSize(1280, 800);
        QTest::newRow("trainer home, 1920 x 1080") << false << QSize(1920, 1080);
        QTest::newRow("shooting screen, 1280 x 800") << true << QSize(1280, 800);
    }

    // Every text of the guide stands out from the page behind it (3:1 at least, the least any of the
    // guide's dimmest category colours gives), also once a topic is opened, after a search, and on the
    // way back the screen it was opened from is there again.
    void theGuideReadsWholeWhereverItIsOpened()
    {
        QFETCH(bool, fromShootingScreen);
        QFETCH(QSize, size);
        SoloTrainerApp trainer(size);
        QWidget* from = nullptr;
        if (fromShootingScreen) {
            from = trainer.startConnectedPractice();
        } else {
            from = trainer.openSoloHome();
        }
        QVERIFY(from != nullptr);
        QVERIFY(trainer.clickWhenShown(QStringLiteral("helpButton")));
        HelpGuideScreen* guide = guideOnTop(trainer.nav);
        QVERIFY(guide != nullptr);
        QCOMPARE(guide->findChild<QLabel*>(QStringLiteral("helpTitle"))->text(), QStringLiteral("Help & Guide"));
        QCOMPARE(guide->findChild<QLabel*>(QStringLiteral("helpTopicCount"))->text(), QStringLiteral("66 topics"));

        double lowest = 0.0;
        QStringList rows = textContrasts(*guide, lowest);
        QVERIFY(rows.size() > 10);
        QVERIFY2(lowest >= 3.0, qPrintable(rows.join(QLatin1Char('\n'))));

        // A topic opened: its body reads too.
        HelpTopicCard* first = guide->shownCards().first();
        auto* header = first->findChild<QWidget*>(QStringLiteral("helpTopicHeader"));
        QVERIFY(header != nullptr);
        QTest::mouseClick(first, Qt::LeftButton, {}, header->geometry().center());
        QVERIFY(test::waitUntil([&] { return first->isExpanded(); }));
        QLabel* body = nullptr;
        for (QLabel* label : first->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == first->topic().body) {
                body = label;
            }
        }
        QVERIFY(body != nullptr);
        rows = textContrasts(*guide, lowest);
        QVERIFY2(lowest >= 3.0, qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY2(rows.join(QLatin1Char('\n')).contains(first->topic().body.left(30)), qPrintable(rows.join(QLatin1Char('\n'))));

        // A search: the typed text and the topics found.
        auto* search = guide->findChild<QLineEdit*>(QStringLiteral("helpSearchField"));
        QTest::mouseClick(search, Qt::LeftButton);
        QTest::keyClicks(search, QStringLiteral("pin"));
        QVERIFY(test::waitUntil([&] {
            for (HelpTopicCard* card : guide->shownCards()) {
                if (card->topic().title == QStringLiteral("Player PIN")) {
                    return true;
                }
            }
            return false;
        }));
        rows = textContrasts(*guide, lowest);
        QVERIFY2(rows.join(QLatin1Char('\n')).contains(QStringLiteral("\"pin\"")), qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY2(lowest >= 3.0, qPrintable(rows.join(QLatin1Char('\n'))));

        QVERIFY2(test::layoutFaults(trainer.shown()).isEmpty(), "a text of the guide is cut");
        QTest::mouseClick(guide->findChild<QToolButton*>(QStringLiteral("helpBack")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return trainer.nav->top() == from; }));
    }
};

TARVEX_TEST_MAIN(TstHelpGuideFromStart)
} // namespace tst_help_guide_from_start
#include "tst_help_guide_from_start.moc"
