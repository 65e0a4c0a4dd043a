#include "shell/ui/icon_kit.h"

#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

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

// In the order of the cells of the reference pictures, which were drawn by each screen set's own
// painter before the sets shared this kit: each cell holds an icon's coverage, at twice the pixels.
constexpr KitEntry kEntries[] = {
        { KitIcon::targetCross, Pen::line, "targetCross" },
        { KitIcon::remoteControl, Pen::line, "remoteControl" },
        { KitIcon::tv, Pen::line, "tv" },
        { KitIcon::liveTv, Pen::line, "liveTv" },
        { KitIcon::trophy, Pen::line, "trophy" },
        { KitIcon::groups, Pen::line, "groups" },
        { KitIcon::dumbbell, Pen::line, "dumbbell" },
        { KitIcon::schoolCap, Pen::line, "schoolCap" },
        { KitIcon::house, Pen::line, "house" },
        { KitIcon::arrowBack, Pen::line, "arrowBack" },
        { KitIcon::person, Pen::line, "person" },
        { KitIcon::medal, Pen::line, "medal" },
        { KitIcon::stars, Pen::line, "stars" },
        { KitIcon::chart, Pen::line, "chart" },
        { KitIcon::book, Pen::line, "book" },
        { KitIcon::history, Pen::line, "history" },
        { KitIcon::play, Pen::line, "play" },
        { KitIcon::personAdd, Pen::line, "personAdd" },
        { KitIcon::arrowDown, Pen::line, "arrowDown" },
        { KitIcon::info, Pen::line, "info" },
        { KitIcon::globe, Pen::line, "globe" },
        { KitIcon::envelope, Pen::line, "envelope" },
        { KitIcon::telephone, Pen::line, "telephone" },
        { KitIcon::openExternal, Pen::line, "openExternal" },
        { KitIcon::google, Pen::line, "google" },
        { KitIcon::phone, Pen::line, "phone" },
        { KitIcon::mail, Pen::line, "mail" },
        { KitIcon::mailRead, Pen::line, "mailRead" },
        { KitIcon::manageAccounts, Pen::line, "manageAccounts" },
        { KitIcon::logOut, Pen::line, "logOut" },
        { KitIcon::trophySolid, Pen::line, "trophySolid" },
        { KitIcon::accessibility, Pen::line, "accessibility" },
        { KitIcon::starBadge, Pen::line, "starBadge" },
        { KitIcon::personAddSmall, Pen::line, "personAddSmall" },
        { KitIcon::plus, Pen::line, "plus" },
        { KitIcon::lan, Pen::connection, "lan" },
        { KitIcon::router, Pen::connection, "router" },
        { KitIcon::accessPoint, Pen::connection, "accessPoint" },
        { KitIcon::hub, Pen::connection, "hub" },
        { KitIcon::radar, Pen::connection, "radar" },
        { KitIcon::star, Pen::connection, "star" },
        { KitIcon::starOutline, Pen::connection, "starOutline" },
        { KitIcon::wifi, Pen::connection, "wifi" },
        { KitIcon::wifiOff, Pen::connection, "wifiOff" },
        { KitIcon::wifiSearch, Pen::connection, "wifiSearch" },
        { KitIcon::lock, Pen::connection, "lock" },
        { KitIcon::eye, Pen::connection, "eye" },
        { KitIcon::eyeOff, Pen::connection, "eyeOff" },
        { KitIcon::send, Pen::connection, "send" },
        { KitIcon::info, Pen::connection, "info" },
        { KitIcon::check, Pen::connection, "check" },
        { KitIcon::checkCircle, Pen::connection, "checkCircle" },
        { KitIcon::close, Pen::connection, "close" },
        { KitIcon::refresh, Pen::connection, "refresh" },
        { KitIcon::arrowRight, Pen::connection, "arrowRight" },
        { KitIcon::chevronRight, Pen::connection, "chevronRight" },
        { KitIcon::arrowLeft, Pen::connection, "arrowLeft" },
        { KitIcon::dropDown, Pen::connection, "dropDown" },
        { KitIcon::expandMore, Pen::connection, "expandMore" },
        { KitIcon::expandLess, Pen::connection, "expandLess" },
        { KitIcon::historyArrow, Pen::connection, "historyArrow" },
        { KitIcon::devices, Pen::connection, "devices" },
        { KitIcon::warning, Pen::connection, "warning" },
        { KitIcon::error, Pen::connection, "error" },
        { KitIcon::power, Pen::connection, "power" },
        { KitIcon::linkOff, Pen::connection, "linkOff" },
        { KitIcon::tools, Pen::connection, "tools" },
        { KitIcon::search, Pen::connection, "search" },
        { KitIcon::label, Pen::connection, "label" },
        { KitIcon::addCircle, Pen::connection, "addCircle" },
        { KitIcon::remove, Pen::connection, "remove" },
        { KitIcon::head, Pen::panel, "head" },
        { KitIcon::list, Pen::panel, "list" },
        { KitIcon::opacity, Pen::panel, "opacity" },
        { KitIcon::minimise, Pen::panel, "minimise" },
        { KitIcon::closeWide, Pen::panel, "closeWide" },
        { KitIcon::chevronDown, Pen::panel, "chevronDown" },
        { KitIcon::grip, Pen::panel, "grip" },
        { KitIcon::frameSize, Pen::panel, "frameSize" },
        { KitIcon::layers, Pen::panel, "layers" },
        { KitIcon::layersFilled, Pen::panel, "layersFilled" },
        { KitIcon::eyeWide, Pen::panel, "eyeWide" },
        { KitIcon::eyeShut, Pen::panel, "eyeShut" },
        { KitIcon::heart, Pen::panel, "heart" },
        { KitIcon::touch, Pen::panel, "touch" },
        { KitIcon::refreshWide, Pen::panel, "refreshWide" },
        { KitIcon::backspace, Pen::line, "backspace" },
        { KitIcon::medalRibbon, Pen::line, "medalRibbon" },
        { KitIcon::page, Pen::line, "page" },
        { KitIcon::rankedList, Pen::line, "rankedList" },
        { KitIcon::table, Pen::line, "table" },
        { KitIcon::checkCircleThin, Pen::line, "checkCircleThin" },
        { KitIcon::heartMonitor, Pen::line, "heartMonitor" },
        { KitIcon::circuitBoard, Pen::line, "circuitBoard" },
        { KitIcon::tablet, Pen::line, "tablet" },
        { KitIcon::warningSign, Pen::line, "warningSign" },
        { KitIcon::tickedCircle, Pen::line, "tickedCircle" },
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

} // namespace

class tst_IconKit : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheSetsDrewIt_data();
    void drawsAsTheSetsDrewIt();
    void drawsInThePaintersColour();
    void emptyBoxDrawsNothing();
};

void tst_IconKit::drawsAsTheSetsDrewIt_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("size");
    for (int size : { 24, 40 }) {
        for (int cell = 0; cell < static_cast<int>(std::size(kEntries)); ++cell) {
            QTest::addRow("%s/%s@%d", penName(kEntries[cell].pen), kEntries[cell].name, size) << cell << size;
        }
    }
}

void tst_IconKit::drawsAsTheSetsDrewIt()
{
    QFETCH(int, cell);
    QFETCH(int, size);
    const KitEntry& entry = kEntries[cell];
    const QImage atlas(tarvex::test::testDataPath(QStringLiteral("icon_kit_%1.png").arg(size)));
    QVERIFY2(!atlas.isNull(), "reference picture missing");
    const int side = size * 2;
    const QImage expected = atlas.copy((cell % kColumns) * side, (cell / kColumns) * side, side, side)
                                .convertToFormat(QImage::Format_Grayscale8);

    const QIcon icon = tarvex::shell::kitIcon(entry.icon, QColor(20, 90, 200), size, gridFor(entry.pen));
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

TARVEX_TEST_MAIN(tst_IconKit)
#include "tst_icon_kit.moc"
