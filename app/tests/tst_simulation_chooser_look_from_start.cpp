/*
 * Starts the app through SimulationRun, opens the simulation chooser and measures what is on
 * screen: the places and sizes of tiles and labels, and contrast ratios. The ink comes from a
 * label's style sheet, the ground from a grabbed pixel beside it, and the ratio of the two is held
 * against a floor of 4.5 or 3.0. One test walks a single navigator through the chooser at two
 * window sizes, the championship setup down to a competition row, and the para wizard twice. Each
 * step works on the page the step before left on top, so the steps can't be reordered freely.
 */
#include "range_simulation_app.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/test_runner.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tst_simulation_chooser_look_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The two choice cards of the setup step shown side by side (same top, equal widths, the first
// left of the second).
bool sideBySide(QWidget* setup, const QString& first, const QString& second)
{
    // A card not yet built or not yet visible gives false, not a crash, so the check can be
    // polled. Positions are relative to the parent, so the comparison holds for cards in one
    // container. A gap is required: cards 100 wide at x 0 and x 100 only touch, and 0 + 100 < 100
    // fails.
    auto* a = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + first);
    auto* b = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + second);
    return a != nullptr && b != nullptr && a->isVisible() && b->isVisible() && a->y() == b->y()
        && a->width() == b->width() && a->x() + a->width() < b->x();
}

// The WCAG contrast ratio of two colours: 1 for equal ones, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel, from 0 to 1, is made linear and then weighted. The weights
    // add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    const auto luminance = [](const QColor& c) {
        const auto channel
            = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // Dividing the larger by the smaller makes the order of the arguments irrelevant, and the
    // added 0.05 keeps the divisor above zero. Grey #808080 has a luminance of about 0.216, so on
    // white it gives 1.05 / 0.266, about 3.9: enough for a floor of 3.0, too little for 4.5.
    return std::max(la, lb) / std::min(la, lb);
}

// The colour a label's text is drawn in, from its style sheet's "color:".
QColor textColour(QLabel* label)
{
    // The character before "color:" has to be a space, a semicolon or the start, which keeps
    // "background-color:" from being taken for the ink. Only the six-digit hex form is read; a
    // named colour falls through to the palette.
    static const QRegularExpression colour(QStringLiteral("(?:^|[ ;])color:\\s*(#[0-9a-fA-F]{6})"));
    const QRegularExpressionMatch match = colour.match(label->styleSheet());
    return match.hasMatch() ? QColor(match.captured(1)) : label->palette().color(QPalette::WindowText);
}

// What the label's text stands on: the parent's face drawn just beside the label's left edge.
QColor faceBehind(QLabel* label)
{
    QWidget* face = label->parentWidget();
    // The grab draws the parent with its children, so the colour read is the one really painted,
    // whichever widget or style sheet it comes from.
    const QImage image = face->grab().toImage();
    // Two pixels left of the label and halfway down, so no glyph is sampled; the label has to
    // start at least 2 pixels inside its parent. A label at (16, 40) that is 20 high gives (14,
    // 50), read at (28, 100) when the device pixel ratio is 2.
    const QPoint at = label->mapTo(face, QPoint(-2, label->height() / 2));
    return image.pixelColor(at * image.devicePixelRatio());
}

} // namespace

class TstSimulationChooserLookFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function, including one that a failed QVERIFY left early,
    // so the run is ended on every path.
    void cleanup() { SimulationRun::end(); }

    // The chooser's cards lead with their symbol on a tile of the card's colour; the setup's choice
    // cards and competition rows keep their grey text and their "entries" pills readable.
    void theCardsAndRowsAreLegibleAtDesktopSizes()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        QVERIFY(openSimulationChooser(app, nav));
        QWidget* chooser = nav->top();
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            // The new size reaches the page through events. The bounds are 1024 and 1536, so a
            // page still 1280 wide from the first pass can't be measured as the 1920 one.
            QVERIFY(waitUntil([&] { return chooser->width() > desktop.width() * 4 / 5; }));
            for (const QString& name : { QStringLiteral("simCardChampionship"),
                     QStringLiteral("simCardTxFinals"), QStringLiteral("simCardPara") }) {
                auto* card = chooser->findChild<QPushButton*>(name);
                QVERIFY2(card != nullptr, qPrintable(name));
                QVERIFY(waitUntil([&] { return card->isVisible(); }));
                auto* tile = card->findChild<QLabel*>(QStringLiteral("simCardIconTile"));
                QVERIFY2(tile != nullptr && tile->isVisible(), qPrintable(name));
                QCOMPARE(tile->size(), QSize(96, 96));
                QVERIFY(!tile->pixmap().isNull());
                QVERIFY(card->rect().contains(tile->geometry()));
                // Direct children share the card's coordinates, so their y can be compared with
                // the tile's geometry.
                const QList<QLabel*> labels = card->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
                QVERIFY(labels.size() >= 4);
                for (QLabel* label : labels) {
                    // No label may sit beside the tile. bottom() is the tile's own last row: with
                    // the tile at y 20 and 96 high it is 115, and labels from 115 down pass.
                    QVERIFY2(
                        label == tile || label->y() >= tile->geometry().bottom(), qPrintable(label->text()));
                }
            }
        }

        QVERIFY(clickWhenShown(chooser, QStringLiteral("simCardChampionship")));
        QWidget* setup = nav->top();
        QVERIFY(waitUntil([&] { return sideBySide(setup, QStringLiteral("Men"), QStringLiteral("Women")); }));
        for (const QString& choice : { QStringLiteral("Men"), QStringLiteral("Women") }) {
            // The wait above has already found both cards, so this lookup isn't null.
            auto* card = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + choice);
            auto* text = card->findChild<QLabel*>(QStringLiteral("simChoiceText"));
            QVERIFY(text != nullptr);
            QVERIFY2(contrast(textColour(text), faceBehind(text)) >= 4.5, qPrintable(choice));
            // The kit's painted male and female signs in the cards' blue and pink.
            auto* icon = card->findChild<QLabel*>(QStringLiteral("simChoiceIcon"));
            QVERIFY(icon != nullptr && icon->text().isEmpty());
            const bool men = choice == QLatin1String("Men");
            // Compares rendered pixels, so a wrong sign, colour or size fails alike.
            QCOMPARE(icon->pixmap().toImage(),
                shell::kitIcon(men ? shell::KitIcon::male : shell::KitIcon::female,
                    men ? QColor(0x42, 0x8B, 0xFF) : QColor(0xF0, 0x62, 0x92), 44)
                    .pixmap(44, 44)
                    .toImage());
        }
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(
            waitUntil([&] { return sideBySide(setup, QStringLiteral("Pistol"), QStringLiteral("Rifle")); }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Rifle")));

        QPushButton* row = nullptr;
        // The rows turn up some time after the click, hence the longer limit. The lambda leaves
        // the first visible row in the outer variable for the checks below.
        QVERIFY(waitUntil(
            [&] {
                for (QPushButton* button : setup->findChildren<QPushButton*>()) {
                    if (button->objectName().startsWith(QStringLiteral("simCompetitionRow_"))
                        && button->isVisible()) {
                        row = button;
                        return true;
                    }
                }
                return false;
            },
            15000));
        QLabel* pill = nullptr;
        for (QLabel* label : row->findChildren<QLabel*>()) {
            pill = label->text().endsWith(QStringLiteral(" entries")) ? label : pill;
        }
        QVERIFY(pill != nullptr);
        // The pill is held to 3.0, the WCAG AA floor for large text, while the details line below
        // has to reach 4.5, the one for normal text.
        QVERIFY2(contrast(textColour(pill), faceBehind(pill)) >= 3.0, qPrintable(faceBehind(pill).name()));
        auto* details = row->findChild<QLabel*>(QStringLiteral("simCompetitionDetails"));
        QVERIFY(contrast(textColour(details), faceBehind(details)) >= 4.5);

        // The para wizard's class tiles and competition rows are drawn on the page's dark face,
        // their white labels and grey chevrons readable, at both desktop sizes and in both phases.
        nav->pop();
        QVERIFY(waitUntil([&] { return nav->top() == chooser; }));
        // Each size is paired with one phase, so two passes cover both sizes and both phases but
        // not all four combinations.
        const QList<std::pair<QSize, QString>> paraLooks { { QSize(1280, 800),
                                                               QStringLiteral("Qualification") },
            { QSize(1920, 1080), QStringLiteral("Finals") } };
        for (const auto& [desktop, phase] : paraLooks) {
            app.window.resize(desktop);
            QVERIFY(clickWhenShown(chooser, QStringLiteral("simCardPara")));
            // Read anew in each pass, since the page of the pass before has been popped.
            QWidget* para = nav->top();
            QVERIFY(clickWhenShown(para, QStringLiteral("simChoice_") + phase));
            const auto shownStartingWith = [para](const QString& prefix) {
                QList<QPushButton*> shown;
                for (QPushButton* button : para->findChildren<QPushButton*>()) {
                    if (button->isVisible() && button->objectName().startsWith(prefix)) {
                        shown.append(button);
                    }
                }
                return shown;
            };
            QList<QPushButton*> tiles;
            // The assignment inside the condition keeps the list from the poll that succeeded, so
            // it is never empty after this line.
            QVERIFY(waitUntil(
                [&] { return !(tiles = shownStartingWith(QStringLiteral("paraClassTile_"))).isEmpty(); }));
            // A button can count as visible before its layout has settled, and the checks below
            // read pixels at label positions.
            tarvex::test::spinFor(50);
            for (QPushButton* tile : tiles) {
                const QList<QLabel*> labels = tile->findChildren<QLabel*>();
                QCOMPARE(labels.size(), 2);
                for (QLabel* label : labels) {
                    QVERIFY2(contrast(textColour(label), faceBehind(label)) >= 4.5,
                        qPrintable(phase + QStringLiteral(" ") + tile->accessibleName() + QStringLiteral(": ")
                            + label->text() + QStringLiteral(" on ") + faceBehind(label).name()));
                }
            }
            QTest::mouseClick(tiles.first(), Qt::LeftButton);
            QList<QPushButton*> rows;
            QVERIFY(waitUntil(
                [&] { return !(rows = shownStartingWith(QStringLiteral("simCompetitionRow_"))).isEmpty(); }));
            tarvex::test::spinFor(50);
            // One row stands for the list; its final badge is left out of the 4.5 floor.
            for (QLabel* label : rows.first()->findChildren<QLabel*>()) {
                if (label->objectName() != QStringLiteral("paraFinalBadge")) {
                    QVERIFY2(
                        contrast(textColour(label), faceBehind(label)) >= 4.5, qPrintable(label->text()));
                }
            }
            // The next pass clicks a card on the chooser, so the wizard has to be gone first.
            nav->pop();
            QVERIFY(waitUntil([&] { return nav->top() == chooser; }));
        }
    }
};

TARVEX_TEST_MAIN(TstSimulationChooserLookFromStart)
} // namespace tst_simulation_chooser_look_from_start
#include "tst_simulation_chooser_look_from_start.moc"
