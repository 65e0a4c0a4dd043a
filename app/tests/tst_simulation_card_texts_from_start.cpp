/*
 * Opens the simulation chooser in a running app and measures its texts as laid out at two desktop
 * sizes, then goes on into the setup page and does the same for its choices and competition rows.
 * One long case holds it all, because each page is reached by clicking on the one before. Sizes
 * are taken from live widgets and their font metrics, so each window resize is followed by a wait
 * before anything is measured.
 */
#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

#include <QTextDocument>

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace tst_simulation_card_texts_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The visible text of a rich-text label, its line breaks as "\n".
QString plainText(QLabel* label)
{
    // Going through a document drops the markup and turns its line breaks into characters, so a
    // styled label can be compared with plain words.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// The buttons of the page whose names start with prefix and that are shown.
QList<QPushButton*> shownButtons(QWidget* page, const QString& prefix)
{
    QList<QPushButton*> found;
    // Searches all levels below the page. Visibility counts the ancestors too, so a hidden page
    // gives an empty list. The buttons stay owned by the page, and the list should be fetched
    // again after the page changes.
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(prefix) && button->isVisible()) {
            found.append(button);
        }
    }
    return found;
}

} // namespace

class TstSimulationCardTextsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ends the run after the case even when a check failed and returned early.
    void cleanup() { SimulationRun::end(); }

    // The chooser's descriptions keep their lines 1.4 apart, the setup's choice texts and
    // competition names hold at most two lines, and each competition row ends in a chevron.
    void theCardsAndRowsSetTheirTextsAsDrawn()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        QVERIFY(openSimulationChooser(app, nav));
        QWidget* chooser = nav->top();
        const QList<std::pair<QString, QString>> descriptions {
            { QStringLiteral("simCardChampionship"),
                QStringLiteral(
                    "Pick a real ISSF qualification or final.\nSlot your players into the lanes.\nFire "
                    "alongside the historical field at real pace.") },
            { QStringLiteral("simCardTxFinals"),
                QStringLiteral("Pick a real ISSF 10m final.\nSlot 1–3 shooters into the bracket.\nRace the "
                               "historical finalists to the medals.") },
            { QStringLiteral("simCardPara"),
                QStringLiteral(
                    "Race the historical WSPS 10m field.\nParalympic sport classes, qual + finals.") },
        };
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            // Four fifths of 1920 is 1536, wider than the earlier 1280 window, so the second round
            // cannot go on with the old layout.
            QVERIFY(waitUntil([&] { return chooser->width() > desktop.width() * 4 / 5; }));
            for (const auto& [name, words] : descriptions) {
                auto* card = chooser->findChild<QPushButton*>(name);
                QVERIFY2(card != nullptr, qPrintable(name));
                auto* description = card->findChild<QLabel*>(QStringLiteral("simCardDescription"));
                QVERIFY2(description != nullptr && description->isVisible(), qPrintable(name));
                QCOMPARE(plainText(description), words);
                // Lines 1.4 apart: the whole text stands at least 1.3 lines of the font a line.
                const int lines = static_cast<int>(words.count(QLatin1Char('\n'))) + 1;
                // With a font 20 pixels high, three lines need 78. Lines set without extra spacing
                // would give about 60 and fail.
                const int needed = static_cast<int>(lines * 1.3 * description->fontMetrics().height());
                // The smaller of real height and wanted height is used, so neither a label
                // stretched by its layout nor one squeezed below its text can pass.
                const int tall = std::min(description->height(), description->sizeHint().height());
                QVERIFY2(tall >= needed,
                    qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(tall).arg(needed)));
                // A label's geometry is given in its parent's coordinates, so this comparison
                // relies on the description sitting directly in the card.
                QVERIFY(card->rect().contains(description->geometry()));
            }
            // The three cards fit the window: nothing to scroll, the last card whole.
            auto* area = chooser->findChild<QScrollArea*>();
            QVERIFY(area != nullptr);
            auto* last = chooser->findChild<QPushButton*>(QStringLiteral("simCardPara"));
            QVERIFY2(waitUntil([&] {
                // The card's place is mapped into the viewport, as its own geometry would ignore
                // nesting and scrolling. The check is polled because scroll bars and positions may
                // settle only after the resize.
                const QRect lastAt(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
                return QRect(QPoint(0, 0), area->viewport()->size()).contains(lastAt)
                    && !area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible();
            }),
                qPrintable(QString::number(desktop.width())));
        }

        QVERIFY(clickWhenShown(chooser, QStringLiteral("simCardChampionship")));
        QWidget* setup = nav->top();
        for (const QString& choice : { QStringLiteral("Men"), QStringLiteral("Women") }) {
            // The choices may appear a moment after the page does, and the lookup below
            // dereferences the button, so its presence is awaited first.
            QVERIFY(waitUntil(
                [&] { return pushButton(setup, QStringLiteral("simChoice_") + choice) != nullptr; }));
            auto* text = pushButton(setup, QStringLiteral("simChoice_") + choice)
                             ->findChild<QLabel*>(QStringLiteral("simChoiceText"));
            QVERIFY2(text != nullptr, qPrintable(choice));
            // Whole on a desktop: no ellipsis, no tooltip, at most two lines high.
            QVERIFY(text->text().count(QLatin1Char('\n')) <= 1);
            QVERIFY(!text->text().endsWith(QStringLiteral("…")));
            QVERIFY(text->toolTip().isEmpty());
            // Two lines plus four pixels of slack: at a line spacing of 18 the limit is 40, which
            // a third line, at about 54, would break.
            QVERIFY(text->sizeHint().height() <= 2 * text->fontMetrics().lineSpacing() + 4);
        }
        // Both choices are made before rows are expected. The list gets up to 15 seconds, and the
        // wait for a non-empty one keeps the loop below from passing with nothing checked.
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Rifle")));
        QVERIFY(waitUntil(
            [&] { return !shownButtons(setup, QStringLiteral("simCompetitionRow_")).isEmpty(); }, 15000));
        for (const QSize desktop : { QSize(1920, 1080), QSize(1280, 800) }) {
            app.window.resize(desktop);
            QVERIFY(waitUntil([&] { return setup->width() > desktop.width() * 4 / 5; }));
            // On the way back to 1280 the width check can already hold with the old width, 1920
            // being more than 1024, so pending events are handled before the rows are measured.
            QCoreApplication::processEvents();
            for (QPushButton* row : shownButtons(setup, QStringLiteral("simCompetitionRow_"))) {
                auto* chevron = row->findChild<QLabel*>(QStringLiteral("simCompetitionChevron"));
                QVERIFY2(chevron != nullptr && chevron->isVisible(), qPrintable(row->objectName()));
                QCOMPARE(chevron->text(), QStringLiteral("›"));
                QLabel* pill = nullptr;
                // The entry count label is found by its ending, and the last match wins. Null
                // after the loop means the row shows no such count.
                for (QLabel* label : row->findChildren<QLabel*>()) {
                    pill = label->text().endsWith(QStringLiteral(" entries")) ? label : pill;
                }
                QVERIFY(pill != nullptr);
                // QRect::right() is the last pixel inside the pill: one at x 100 and 20 wide ends
                // at 119, so a chevron starting at 120 passes and any overlap fails.
                QVERIFY(chevron->x() > pill->geometry().right());
                QVERIFY(row->rect().contains(chevron->geometry()));
                auto* name = row->findChild<QLabel*>(QStringLiteral("simCompetitionName"));
                QVERIFY(name != nullptr);
                QVERIFY(name->text().count(QLatin1Char('\n')) <= 1);
                QVERIFY(name->sizeHint().height() <= 2 * name->fontMetrics().lineSpacing() + 4);
                // The shown name may be broken over two lines, so the accessible names are
                // compared instead: label and row must announce the same competition.
                QCOMPARE(name->accessibleName(), row->accessibleName());
                QVERIFY(row->rect().contains(name->geometry()));
            }
        }
    }
};

TARVEX_TEST_MAIN(TstSimulationCardTextsFromStart)
} // namespace tst_simulation_card_texts_from_start
#include "tst_simulation_card_texts_from_start.moc"
