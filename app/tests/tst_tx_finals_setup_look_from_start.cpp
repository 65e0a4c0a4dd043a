/*
 * Opens the list of finals and then a lineup, and measures what is drawn: whether texts fit, which
 * sign a row shows and which chip stands out. Widgets are grabbed as images and sampled at chosen
 * points, since a style can be wrong while the properties are right. The row texts are checked at
 * two window sizes before the first row is clicked, because that click leaves the list for the
 * lineup.
 */
#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <cmath>

namespace tst_tx_finals_setup_look_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// Every text of the row whole inside it: as high as its font needs and not over the row's edge.
QString cutText(QPushButton* row)
{
    // Returns the text of the first cut label, which the failure message then shows, and an empty
    // string if no visible label is cut.
    for (QLabel* label : row->findChildren<QLabel*>()) {
        if (!label->isVisible()) {
            continue;
        }
        // A label 18 high whose size hint asks for 20 counts as cut, even if it lies within the
        // row.
        if (!row->rect().contains(label->geometry()) || label->height() < label->sizeHint().height()) {
            return label->text();
        }
    }
    return {};
}

// The colour a chip's face is drawn in, just inside its left edge.
QColor chipFace(QPushButton* chip)
{
    const QImage image = chip->grab().toImage();
    // The point is given in widget units and scaled, because a grabbed image is in device pixels;
    // at a ratio of 2, x = 4 is read at 8.
    return image.pixelColor(QPoint(4, chip->height() / 2) * image.devicePixelRatio());
}

// Length of the difference in red, green and blue, at most about 441; alpha does not count.
double distance(const QColor& a, const QColor& b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

class TstTxFinalsSetupLookFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The list of finals shows each row whole at both desktop sizes, and the lineup marks the
    // chosen count of real shooters.
    void theFinalsRowsAreWholeAndTheChosenCountIsMarked()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        QVERIFY(openSimulationChooser(app, nav));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardTxFinals")));
        auto* chooser = qobject_cast<simulation::TxFinalsChooserScreen*>(nav->top());
        QVERIFY(chooser != nullptr);
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Men")));
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Pistol")));
        QVERIFY(waitUntil([&] { return !chooser->finals().isEmpty(); }, 15000));
        const QString first = QStringLiteral("txFinalsRow_") + chooser->finals().first().id;
        // Looks the row up afresh at each try, as it may not exist until the list has been filled.
        QVERIFY(waitUntil([&] {
            auto* row = chooser->findChild<QPushButton*>(first);
            return row != nullptr && row->isVisible();
        }));
        // Each final's row leads with the kit's painted trophy in the screen's gold beside "FINAL".
        {
            auto* row = chooser->findChild<QPushButton*>(first);
            auto* badge = row->findChild<QLabel*>(QStringLiteral("txFinalsRowFinal"));
            QVERIFY(badge != nullptr && badge->isVisible());
            QCOMPARE(badge->text(), QStringLiteral("FINAL"));
            auto* sign = row->findChild<QLabel*>(QStringLiteral("txFinalsRowFinalSign"));
            QVERIFY(sign != nullptr && sign->isVisible() && sign->text().isEmpty());
            // The expected trophy is painted at the size the row really uses, so the row is free
            // to choose its size from 12 pixels up.
            const int side = sign->pixmap().width();
            QVERIFY(side >= 12);
            QCOMPARE(sign->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon::trophy, QColor(0xFF, 0xC1, 0x07), side)
                    .pixmap(side, side)
                    .toImage());
            // The badge lies on the row's own face: no block of another colour behind it.
            const QImage drawn = row->grab().toImage();
            const QRect badgeBox(
                badge->parentWidget()->mapTo(row, QPoint(0, 0)), badge->parentWidget()->size());
            // Compares a point just inside the badge's box with one 3 pixels left of it at the
            // same height. For a box at (16, 10) these are (17, 11) and (13, 11); a background of
            // its own behind the badge would make them differ.
            QCOMPARE(drawn.pixelColor(badgeBox.topLeft() + QPoint(1, 1)).name(),
                drawn.pixelColor(QPoint(badgeBox.left() - 3, badgeBox.top() + 1)).name());
            QVERIFY2(tarvex::test::shownPictureCharacters(*row).isEmpty(),
                qPrintable(tarvex::test::shownPictureCharacters(*row).join(QLatin1Char('|'))));
        }
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            // Waits for the new layout: the list must be wider than 1024 for the first size and
            // 1536 for the second. The old width of 1280 cannot satisfy the second, so stale rows
            // are not measured.
            QVERIFY(waitUntil([&] { return chooser->width() > desktop.width() * 4 / 5; }));
            int rows = 0;
            for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
                // The screen has other buttons as well, and hidden rows have no layout worth
                // measuring.
                if (!row->objectName().startsWith(QStringLiteral("txFinalsRow_")) || !row->isVisible()) {
                    continue;
                }
                ++rows;
                QVERIFY2(cutText(row).isEmpty(), qPrintable(row->objectName() + QStringLiteral(": ") + cutText(row)));
            }
            // Without this the loop would also pass when it found no row at all.
            QVERIFY(rows >= 1);
        }

        QVERIFY(clickWhenShown(chooser, first));
        auto* lineup = qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsRealShooters_2")));
        auto* chosen = lineup->findChild<QPushButton*>(QStringLiteral("txFinalsRealShooters_2"));
        // The pointer is used unchecked because the click above has already found this button.
        QVERIFY(waitUntil([&] { return chosen->isChecked(); }));
        for (const int other : { 1, 3 }) {
            auto* chip = lineup->findChild<QPushButton*>(QStringLiteral("txFinalsRealShooters_%1").arg(other));
            QVERIFY(chip != nullptr && !chip->isChecked());
            // The checked state alone could be right while the chips look the same, so the drawn
            // faces must differ clearly: 25 in each channel is about 43 and just passes.
            QVERIFY2(distance(chipFace(chosen), chipFace(chip)) > 40.0,
                qPrintable(chipFace(chosen).name() + QStringLiteral(" ") + chipFace(chip).name()));
        }
    }
};

TARVEX_TEST_MAIN(TstTxFinalsSetupLookFromStart)
} // namespace tst_tx_finals_setup_look_from_start
#include "tst_tx_finals_setup_look_from_start.moc"
