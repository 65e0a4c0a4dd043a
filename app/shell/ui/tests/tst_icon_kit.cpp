#include "shell/ui/icon_kit.h"

#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <utility>

using tarvex::shell::KitIcon;

namespace
{

// The pens the screen sets draw the kit with: the line icons' default, the connection screens'
// heavier stretched one, and the headband panels', which follows the side whatever grid is given.
enum class Pen { line, connection, panel };

struct KitEntry {
    KitIcon icon;
    Pen pen;
    const char* name;
    // The icon's cell in the reference pictures; the cells of signs since folded into one are unused.
    int cell;
};

const char* penName(Pen pen)
{
    switch (pen) {
    case Pen::line:
        return "line";
    case Pen::connection:
        return "connection";
    case Pen::panel:
        return "panel";
    }
    return "";
}

// The reference pictures were drawn by each screen set's own painter before the sets shared this kit:
// each cell holds an icon's coverage, at twice the pixels.
constexpr KitEntry kEntries[] = {
    { KitIcon::targetCross, Pen::line, "targetCross", 0 },
    { KitIcon::remoteControl, Pen::line, "remoteControl", 1 },
    { KitIcon::tv, Pen::line, "tv", 2 },
    { KitIcon::liveTv, Pen::line, "liveTv", 3 },
    { KitIcon::trophy, Pen::line, "trophy", 4 },
    { KitIcon::groups, Pen::line, "groups", 5 },
    { KitIcon::dumbbell, Pen::line, "dumbbell", 6 },
    { KitIcon::schoolCap, Pen::line, "schoolCap", 7 },
    { KitIcon::house, Pen::line, "house", 8 },
    { KitIcon::arrowBack, Pen::line, "arrowBack", 9 },
    { KitIcon::person, Pen::line, "person", 10 },
    { KitIcon::medal, Pen::line, "medal", 11 },
    { KitIcon::stars, Pen::line, "stars", 12 },
    { KitIcon::chart, Pen::line, "chart", 13 },
    { KitIcon::book, Pen::line, "book", 14 },
    { KitIcon::history, Pen::line, "history", 15 },
    { KitIcon::play, Pen::line, "play", 16 },
    { KitIcon::personAdd, Pen::line, "personAdd", 17 },
    { KitIcon::info, Pen::line, "info", 19 },
    { KitIcon::globe, Pen::line, "globe", 20 },
    { KitIcon::telephone, Pen::line, "telephone", 22 },
    { KitIcon::openExternal, Pen::line, "openExternal", 23 },
    { KitIcon::google, Pen::line, "google", 24 },
    { KitIcon::phone, Pen::line, "phone", 25 },
    { KitIcon::mail, Pen::line, "mail", 26 },
    { KitIcon::mailRead, Pen::line, "mailRead", 27 },
    { KitIcon::manageAccounts, Pen::line, "manageAccounts", 28 },
    { KitIcon::logOut, Pen::line, "logOut", 29 },
    { KitIcon::trophySolid, Pen::line, "trophySolid", 30 },
    { KitIcon::accessibility, Pen::line, "accessibility", 31 },
    { KitIcon::plus, Pen::line, "plus", 34 },
    { KitIcon::lan, Pen::connection, "lan", 35 },
    { KitIcon::router, Pen::connection, "router", 36 },
    { KitIcon::accessPoint, Pen::connection, "accessPoint", 37 },
    { KitIcon::hub, Pen::connection, "hub", 38 },
    { KitIcon::radar, Pen::connection, "radar", 39 },
    { KitIcon::star, Pen::connection, "star", 40 },
    { KitIcon::starOutline, Pen::connection, "starOutline", 41 },
    { KitIcon::wifi, Pen::connection, "wifi", 42 },
    { KitIcon::wifiOff, Pen::connection, "wifiOff", 43 },
    { KitIcon::wifiSearch, Pen::connection, "wifiSearch", 44 },
    { KitIcon::lock, Pen::connection, "lock", 45 },
    { KitIcon::eye, Pen::connection, "eye", 46 },
    { KitIcon::eyeOff, Pen::connection, "eyeOff", 47 },
    { KitIcon::send, Pen::connection, "send", 48 },
    { KitIcon::info, Pen::connection, "info", 49 },
    { KitIcon::check, Pen::connection, "check", 50 },
    { KitIcon::checkCircle, Pen::connection, "checkCircle", 51 },
    { KitIcon::close, Pen::connection, "close", 52 },
    { KitIcon::refresh, Pen::connection, "refresh", 53 },
    { KitIcon::arrowRight, Pen::connection, "arrowRight", 54 },
    { KitIcon::chevronRight, Pen::connection, "chevronRight", 55 },
    { KitIcon::dropDown, Pen::connection, "dropDown", 57 },
    { KitIcon::expandMore, Pen::connection, "expandMore", 58 },
    { KitIcon::expandLess, Pen::connection, "expandLess", 59 },
    { KitIcon::devices, Pen::connection, "devices", 61 },
    { KitIcon::warning, Pen::connection, "warning", 62 },
    { KitIcon::error, Pen::connection, "error", 63 },
    { KitIcon::power, Pen::connection, "power", 64 },
    { KitIcon::linkOff, Pen::connection, "linkOff", 65 },
    { KitIcon::tools, Pen::connection, "tools", 66 },
    { KitIcon::search, Pen::connection, "search", 67 },
    { KitIcon::label, Pen::connection, "label", 68 },
    { KitIcon::addCircle, Pen::connection, "addCircle", 69 },
    { KitIcon::remove, Pen::connection, "remove", 70 },
    { KitIcon::head, Pen::panel, "head", 71 },
    { KitIcon::list, Pen::panel, "list", 72 },
    { KitIcon::opacity, Pen::panel, "opacity", 73 },
    { KitIcon::minimise, Pen::panel, "minimise", 74 },
    { KitIcon::closeWide, Pen::panel, "closeWide", 75 },
    { KitIcon::chevronDown, Pen::panel, "chevronDown", 76 },
    { KitIcon::grip, Pen::panel, "grip", 77 },
    { KitIcon::frameSize, Pen::panel, "frameSize", 78 },
    { KitIcon::layers, Pen::panel, "layers", 79 },
    { KitIcon::layersFilled, Pen::panel, "layersFilled", 80 },
    { KitIcon::eyeWide, Pen::panel, "eyeWide", 81 },
    { KitIcon::eyeShut, Pen::panel, "eyeShut", 82 },
    { KitIcon::heart, Pen::panel, "heart", 83 },
    { KitIcon::touch, Pen::panel, "touch", 84 },
    { KitIcon::refreshWide, Pen::panel, "refreshWide", 85 },
    { KitIcon::backspace, Pen::line, "backspace", 86 },
    { KitIcon::page, Pen::line, "page", 88 },
    { KitIcon::rankedList, Pen::line, "rankedList", 89 },
    { KitIcon::table, Pen::line, "table", 90 },
    { KitIcon::heartMonitor, Pen::line, "heartMonitor", 92 },
    { KitIcon::circuitBoard, Pen::line, "circuitBoard", 93 },
    { KitIcon::tablet, Pen::line, "tablet", 94 },
};

constexpr int kColumns = 10;

tarvex::shell::LineIconGrid gridFor(Pen pen)
{
    switch (pen) {
    case Pen::line:
        return {};
    case Pen::connection:
        return { 2.0, false };
    case Pen::panel:
        // The panels' pen follows the side; the grid does not reach it.
        return { 3.0, false };
    }
    return {};
}

// A sign drawn at 24 pixels, at twice the pixels as a button shows it: two pixels a grid unit.
QImage drawnSign(KitIcon icon, const QColor& colour = Qt::black)
{
    return tarvex::shell::kitIcon(icon, colour, 24)
        .pixmap(QSize(48, 48))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// How many separate runs of inked lines the picture has, along its columns or its rows.
int inkedRuns(const QImage& image, Qt::Orientation along)
{
    const int lines = along == Qt::Horizontal ? image.width() : image.height();
    const int across = along == Qt::Horizontal ? image.height() : image.width();
    int runs = 0;
    bool inRun = false;
    for (int line = 0; line < lines; ++line) {
        bool inked = false;
        for (int at = 0; at < across && !inked; ++at) {
            const QRgb pixel = along == Qt::Horizontal ? image.pixel(line, at) : image.pixel(at, line);
            inked = qAlpha(pixel) > 0;
        }
        runs += inked && !inRun ? 1 : 0;
        inRun = inked;
    }
    return runs;
}

int inkedPixels(const QImage& image, const QRect& area)
{
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return inked;
}

} // namespace

class tst_IconKit : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheSetsDrewIt_data();
    void drawsAsTheSetsDrewIt();
    void drawsInThePaintersColour();
    void emptyBoxDrawsNothing();
    void noTwoIconsDrawTheSameSign();
    void theCloudIsOneOutline();
    void theGearHasEightTeethRoundAHole();
    void eachSignInksInsideItsBoxInThePaintersColour_data();
    void eachSignInksInsideItsBoxInThePaintersColour();
    void pauseHasTwoBarsAndMenuThreeRows();
    void onlyTheTickedBoxIsInkedInside();
    void theOpenLockDiffersFromTheLockOnlyInItsShackle();
    void theOffSignsKeepTheSignTheyStrikeOut();
};

void tst_IconKit::drawsAsTheSetsDrewIt_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("size");
    for (int size : { 24, 40 }) {
        for (int entry = 0; entry < static_cast<int>(std::size(kEntries)); ++entry) {
            QTest::addRow("%s/%s@%d", penName(kEntries[entry].pen), kEntries[entry].name, size)
                << entry << size;
        }
    }
}

void tst_IconKit::drawsAsTheSetsDrewIt()
{
    QFETCH(int, entry);
    QFETCH(int, size);
    const KitEntry& kit = kEntries[entry];
    const int cell = kit.cell;
    const QImage atlas(tarvex::test::testDataPath(QStringLiteral("icon_kit_%1.png").arg(size)));
    QVERIFY2(!atlas.isNull(), "reference picture missing");
    const int side = size * 2;
    const QImage expected = atlas.copy((cell % kColumns) * side, (cell / kColumns) * side, side, side)
                                .convertToFormat(QImage::Format_Grayscale8);

    const QIcon icon = tarvex::shell::kitIcon(kit.icon, QColor(20, 90, 200), size, gridFor(kit.pen));
    const QImage drawn = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), expected.size());

    // Coverage only, with room for the last bit of a blend; a moved or reshaped stroke differs far more.
    int worst = 0;
    int inked = 0;
    for (int y = 0; y < side; ++y) {
        const uchar* want = expected.constScanLine(y);
        for (int x = 0; x < side; ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            worst = std::max(worst, std::abs(alpha - want[x]));
            inked += alpha > 0 ? 1 : 0;
        }
    }
    QVERIFY2(inked > 0, "nothing drawn");
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("coverage differs by %1").arg(worst)));
}

void tst_IconKit::drawsInThePaintersColour()
{
    // The solid icons fill with the colour they are drawn in, not with black or the pen's default.
    const QColor colour(200, 40, 10);
    const QImage drawn = tarvex::shell::kitIcon(KitIcon::star, colour, 24).pixmap(QSize(48, 48)).toImage();
    const QColor centre = drawn.pixelColor(24, 25);
    QCOMPARE(centre.alpha(), 255);
    QCOMPARE(centre.rgb(), colour.rgb());
}

void tst_IconKit::emptyBoxDrawsNothing()
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tarvex::shell::paintKitIcon(painter, KitIcon::trophy, QRectF(5, 5, 0, 0), Qt::black);
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }
}

void tst_IconKit::noTwoIconsDrawTheSameSign()
{
    // A sign drawn again under another name is the copy the kit exists to avoid: every icon's picture
    // differs from every other's by more than the last bit of a blend somewhere.
    QList<QImage> drawn;
    QStringList names;
    for (int value = 0; value <= static_cast<int>(KitIcon::refreshWide); ++value) {
        const auto icon = static_cast<KitIcon>(value);
        drawn.append(tarvex::shell::kitIcon(icon, Qt::black, 24)
                         .pixmap(QSize(48, 48))
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32));
        names.append(QString::number(value));
    }
    for (qsizetype a = 0; a < drawn.size(); ++a) {
        for (qsizetype b = a + 1; b < drawn.size(); ++b) {
            int worst = 0;
            for (int y = 0; y < 48 && worst <= 2; ++y) {
                for (int x = 0; x < 48; ++x) {
                    worst = std::max(
                        worst, std::abs(qAlpha(drawn[a].pixel(x, y)) - qAlpha(drawn[b].pixel(x, y))));
                }
            }
            QVERIFY2(worst > 2,
                qPrintable(QStringLiteral("icons %1 and %2 draw the same").arg(names[a], names[b])));
        }
    }
}

void tst_IconKit::theCloudIsOneOutline()
{
    // Its puffs overlap: drawn as one outline, nothing is stroked inside it, where the overlaps are.
    const QImage drawn = tarvex::shell::kitIcon(KitIcon::cloud, Qt::black, 24)
                             .pixmap(QSize(48, 48))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    for (const QPoint inside : { QPoint(24, 28), QPoint(17, 29), QPoint(33, 29), QPoint(27, 16) }) {
        QVERIFY2(qAlpha(drawn.pixel(inside)) == 0,
            qPrintable(QStringLiteral("%1,%2").arg(inside.x()).arg(inside.y())));
    }
    QVERIFY(qAlpha(drawn.pixel(27, 9)) > 0);
    QVERIFY(qAlpha(drawn.pixel(24, 38)) > 0);
}

void tst_IconKit::theGearHasEightTeethRoundAHole()
{
    // Four pixels a grid unit: the tips' outline is inked where each tooth stands and clear in the
    // gaps between them, and the hole's ring is inked round a clear middle.
    const QImage drawn = tarvex::shell::kitIcon(KitIcon::gear, Qt::black, 48)
                             .pixmap(QSize(96, 96))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const auto alphaAt = [&drawn](double radius, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return qAlpha(
            drawn.pixel(qRound(48 + 4 * radius * std::cos(a)), qRound(48 + 4 * radius * std::sin(a))));
    };
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double centre = -90.0 + 45.0 * tooth;
        QVERIFY2(alphaAt(9.5, centre) > 128, qPrintable(QStringLiteral("tooth %1").arg(tooth)));
        QVERIFY2(
            alphaAt(9.5, centre + 22.5) == 0, qPrintable(QStringLiteral("gap after tooth %1").arg(tooth)));
        QVERIFY2(
            alphaAt(6.8, centre + 22.5) > 128, qPrintable(QStringLiteral("rim after tooth %1").arg(tooth)));
        QVERIFY2(alphaAt(4.8, centre) == 0, qPrintable(QStringLiteral("inside tooth %1").arg(tooth)));
        QVERIFY2(alphaAt(2.8, centre) > 128, qPrintable(QStringLiteral("hole by tooth %1").arg(tooth)));
    }
    QCOMPARE(qAlpha(drawn.pixel(48, 48)), 0);
}

void tst_IconKit::eachSignInksInsideItsBoxInThePaintersColour_data()
{
    QTest::addColumn<int>("icon");
    const std::pair<KitIcon, const char*> signs[] = { { KitIcon::pause, "pause" }, { KitIcon::stop, "stop" },
        { KitIcon::skipNext, "skipNext" }, { KitIcon::pistol, "pistol" }, { KitIcon::flame, "flame" },
        { KitIcon::handshake, "handshake" }, { KitIcon::camera, "camera" }, { KitIcon::unlock, "unlock" },
        { KitIcon::checkBox, "checkBox" }, { KitIcon::checkBoxEmpty, "checkBoxEmpty" },
        { KitIcon::microphone, "microphone" }, { KitIcon::microphoneOff, "microphoneOff" },
        { KitIcon::sun, "sun" }, { KitIcon::menu, "menu" }, { KitIcon::calendar, "calendar" },
        { KitIcon::speaker, "speaker" }, { KitIcon::speakerOff, "speakerOff" }, { KitIcon::pin, "pin" },
        { KitIcon::hand, "hand" }, { KitIcon::male, "male" }, { KitIcon::female, "female" },
        { KitIcon::plug, "plug" }, { KitIcon::link, "link" }, { KitIcon::folder, "folder" },
        { KitIcon::swords, "swords" }, { KitIcon::smile, "smile" } };
    QCOMPARE(static_cast<int>(std::size(signs)),
        static_cast<int>(KitIcon::smile) - static_cast<int>(KitIcon::pause) + 1);
    for (const auto& [icon, name] : signs) {
        QTest::newRow(name) << static_cast<int>(icon);
    }
}

void tst_IconKit::eachSignInksInsideItsBoxInThePaintersColour()
{
    // A sign that draws nothing, reaches the box's edge (where a neighbour's would touch it) or fills in
    // another colour than the one it is drawn in shows as a gap, a cut stroke or a black blot.
    QFETCH(int, icon);
    const QColor colour(200, 40, 10);
    const QImage drawn = drawnSign(static_cast<KitIcon>(icon), colour);
    QVERIFY2(inkedPixels(drawn, drawn.rect()) > 60, "hardly anything drawn");
    QCOMPARE(inkedPixels(drawn, drawn.rect()), inkedPixels(drawn, drawn.rect().adjusted(2, 2, -2, -2)));
    int solid = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                QCOMPARE(pixel.rgb(), colour.rgb());
                ++solid;
            } else if (pixel.alpha() >= 128) {
                QVERIFY2(std::abs(pixel.red() - colour.red()) <= 3
                        && std::abs(pixel.green() - colour.green()) <= 3
                        && std::abs(pixel.blue() - colour.blue()) <= 3,
                    qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
            }
        }
    }
    QVERIFY2(solid > 0, "no stroke drawn solid");
}

void tst_IconKit::pauseHasTwoBarsAndMenuThreeRows()
{
    // The bars of a pause stand apart with the middle clear; the menu's bars lie apart one over another.
    const QImage pause = drawnSign(KitIcon::pause);
    QCOMPARE(inkedRuns(pause, Qt::Horizontal), 2);
    QCOMPARE(inkedPixels(pause, QRect(23, 0, 2, 48)), 0);
    QCOMPARE(inkedRuns(pause, Qt::Vertical), 1);
    const QImage menu = drawnSign(KitIcon::menu);
    QCOMPARE(inkedRuns(menu, Qt::Vertical), 3);
    QCOMPARE(inkedRuns(menu, Qt::Horizontal), 1);
}

void tst_IconKit::onlyTheTickedBoxIsInkedInside()
{
    // Inside the box's frame, from 6 to 18 grid units: clear when empty, the tick when ticked. The two
    // frames are the same.
    const QRect inside(12, 12, 24, 24);
    const QImage empty = drawnSign(KitIcon::checkBoxEmpty);
    const QImage ticked = drawnSign(KitIcon::checkBox);
    QCOMPARE(inkedPixels(empty, inside), 0);
    QVERIFY(inkedPixels(ticked, inside) > 40);
    QVERIFY(inkedPixels(empty, empty.rect()) > 100);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (!inside.adjusted(-1, -1, 1, 1).contains(x, y)) {
                QCOMPARE(qAlpha(ticked.pixel(x, y)), qAlpha(empty.pixel(x, y)));
            }
        }
    }
}

void tst_IconKit::theOpenLockDiffersFromTheLockOnlyInItsShackle()
{
    // The two read as a pair: the same body below the shackle, and the shackle's right leg out of it,
    // two pixels a grid unit.
    const QImage lock = drawnSign(KitIcon::lock);
    const QImage unlock = drawnSign(KitIcon::unlock);
    for (int y = 23; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            QCOMPARE(qAlpha(unlock.pixel(x, y)), qAlpha(lock.pixel(x, y)));
        }
    }
    QVERIFY(inkedPixels(lock, QRect(31, 15, 2, 3)) > 0);
    QCOMPARE(inkedPixels(unlock, QRect(31, 15, 2, 3)), 0);
    QVERIFY(inkedPixels(unlock, QRect(0, 0, 48, 18)) > 20);
}

void tst_IconKit::theOffSignsKeepTheSignTheyStrikeOut()
{
    // The muted microphone is the microphone with a stroke over it: all of it still inked, and the
    // stroke's ends beyond it. The silent loudspeaker keeps the loudspeaker and trades its waves for a
    // cross.
    const QImage microphone = drawnSign(KitIcon::microphone);
    const QImage microphoneOff = drawnSign(KitIcon::microphoneOff);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            QVERIFY2(qAlpha(microphoneOff.pixel(x, y)) >= qAlpha(microphone.pixel(x, y)),
                qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    for (const QPoint end : { QPoint(6, 6), QPoint(41, 41) }) {
        QCOMPARE(qAlpha(microphone.pixel(end)), 0);
        QVERIFY(qAlpha(microphoneOff.pixel(end)) > 128);
    }
    const QImage speaker = drawnSign(KitIcon::speaker);
    const QImage speakerOff = drawnSign(KitIcon::speakerOff);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 27; ++x) {
            QCOMPARE(qAlpha(speakerOff.pixel(x, y)), qAlpha(speaker.pixel(x, y)));
        }
    }
    QVERIFY(qAlpha(speaker.pixel(35, 15)) > 0);
    QCOMPARE(qAlpha(speakerOff.pixel(35, 15)), 0);
    QVERIFY(inkedPixels(speakerOff, QRect(27, 0, 21, 48)) > 20);
}

TARVEX_TEST_MAIN(tst_IconKit)
#include "tst_icon_kit.moc"
