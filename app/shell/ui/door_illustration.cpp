/*
 * Provides the drawing steps that door pictures share: the tinted logo, discs, rounded rectangles,
 * soft glows and shadows, pellet holes and the punched band. A soft shape goes from
 * fillBlurredRoundedRect() to blurredShape(), which looks in a store and, on a miss, has
 * blurAndTint() draw a mask, blur it with box passes and colour it. The logo and the blurred
 * shapes live in two process-wide stores that take no lock, so callers have to stay on one thread.
 * Until loadLogo() has succeeded, drawLogo() draws nothing.
 */
#include "shell/ui/door_illustration.h"

#include "shell/bundled_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvex::shell
{

const QColor DoorIllustration::mountColour { 0x14, 0x16, 0x1A };
const QColor DoorIllustration::housingTop { 0x5C, 0x72, 0x4C };
const QColor DoorIllustration::housingBottom { 0x4E, 0x62, 0x40 };
const QColor DoorIllustration::cardColour { 0xF4, 0xE7, 0xCC };
const QColor DoorIllustration::glowColour { 0xFF, 0xFD, 0xF4 };
const QColor DoorIllustration::rimColour { 0x47, 0x47, 0x47 };
const QColor DoorIllustration::diskColour { 0x3B, 0x3B, 0x3B };
const QColor DoorIllustration::tornPaperColour { 0xE3, 0xDC, 0xC8 };
const QColor DoorIllustration::holeColour { 0x0B, 0x0B, 0x0C };
const QColor DoorIllustration::bandColour { 0x2A, 0x2A, 0x28 };
const QColor DoorIllustration::bandEdgeColour { 0x44, 0x44, 0x3F };
const QColor DoorIllustration::bandHoleRimColour { 0xB5, 0xAF, 0x9F };
const QColor DoorIllustration::logoTint { 0x24, 0x31, 0x29 };

namespace
{

struct LogoStore {
    // Kept apart from the images, so that a failed load is not tried again.
    bool attempted = false;
    QImage logo;
    QImage tinted;
};

LogoStore& logoStore()
{
    static LogoStore store;
    return store;
}

// Three box passes approximate a Gaussian of the given sigma.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int n = 3;
    // Box widths have to be odd to have a centre pixel, so the ideal width is bracketed by two odd
    // ones and m passes use the smaller. For sigma 4 the ideal is sqrt(65), about 8.06, giving
    // widths 7 and 9; mIdeal is 1.5, m rounds to 2 and the radii are 3, 3 and 4. Sigma 0 gives
    // three radii of 0.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double mIdeal
        = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> radii {};
    for (int i = 0; i < n; ++i) {
        radii[size_t(i)] = ((i < m ? lower : upper) - 1) / 2;
    }
    return radii;
}

// One box pass along every row of the mask; outside is 0.
void boxRows(uchar* bits, qsizetype stride, int w, int h, int radius, int* row)
{
    // A running sum makes the cost independent of the radius. The row is copied first because the
    // sum still needs old values after they are overwritten. The divisor stays the full window at
    // the borders, so edges fade as if zeros lay outside: with radius 1, the row 0 90 0 becomes 30
    // 30 30.
    const int window = 2 * radius + 1;
    const int half = window / 2;
    const int lead = radius < w - 1 ? radius : w - 1;
    for (int y = 0; y < h; ++y) {
        uchar* line = bits + y * stride;
        for (int i = 0; i < w; ++i) {
            row[i] = line[i];
        }
        int sum = 0;
        for (int i = 0; i <= lead; ++i) {
            sum += row[i];
        }
        for (int i = 0; i < w; ++i) {
            line[i] = uchar((sum + half) / window);
            const int add = i + radius + 1;
            const int remove = i - radius;
            if (add < w) {
                sum += row[add];
            }
            if (remove >= 0) {
                sum -= row[remove];
            }
        }
    }
}

// The same pass down every column, all columns at once row by row, so that it reads the mask in
// memory order: each column's sums are those a pass down that column alone would make.
void boxColumns(uchar* bits, qsizetype stride, int w, int h, int radius, uchar* before, int* sums)
{
    const int window = 2 * radius + 1;
    const int half = window / 2;
    const int lead = radius < h - 1 ? radius : h - 1;
    for (int y = 0; y < h; ++y) {
        // The copy is packed without the stride's padding, so the buffer needs w * h bytes. It
        // keeps the old rows that the sums subtract after the mask's own have been overwritten.
        std::memcpy(before + qsizetype(y) * w, bits + y * stride, size_t(w));
    }
    for (int x = 0; x < w; ++x) {
        sums[x] = 0;
    }
    for (int y = 0; y <= lead; ++y) {
        const uchar* line = before + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            sums[x] += line[x];
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* out = bits + y * stride;
        for (int x = 0; x < w; ++x) {
            out[x] = uchar((sums[x] + half) / window);
        }
        if (const int add = y + radius + 1; add < h) {
            const uchar* line = before + qsizetype(add) * w;
            for (int x = 0; x < w; ++x) {
                sums[x] += line[x];
            }
        }
        if (const int remove = y - radius; remove >= 0) {
            const uchar* line = before + qsizetype(remove) * w;
            for (int x = 0; x < w; ++x) {
                sums[x] -= line[x];
            }
        }
    }
}

void blurAlpha(QImage& mask, double sigma)
{
    const int w = mask.width();
    const int h = mask.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const qsizetype stride = mask.bytesPerLine();
    uchar* bits = mask.bits();
    // One row's samples for the rows' pass, the columns' sums for the columns' pass.
    std::vector<int> perColumn(static_cast<size_t>(w));
    std::vector<uchar> before(size_t(w) * size_t(h));
    for (int radius : boxRadii(sigma)) {
        // A window of one pixel would change nothing.
        if (radius <= 0) {
            continue;
        }
        boxRows(bits, stride, w, h, radius, perColumn.data());
        boxColumns(bits, stride, w, h, radius, before.data(), perColumn.data());
    }
}

// The doors repaint sixty times a second, but a glow or shadow keeps its shape from frame to frame (a
// band's shadow changes only while the band moves), and the range door's five lanes each have one:
// each shape is blurred and tinted once and drawn from here while it keeps recurring.
struct BlurredShape {
    // The fields up to sigma form the key that blurredShape() compares; the shape is relative to
    // the image's corner, not to the canvas.
    QSize extent;
    QRectF shape;
    double radius = 0.0;
    QRgb colour = 0;
    double sigma = 0.0;
    QImage tinted;
};

struct BlurStore {
    // Least recently drawn first.
    std::vector<BlurredShape> shapes;
    // Has to equal the summed sizeInBytes() of the stored images, so it changes with each
    // insertion and eviction.
    qsizetype bytes = 0;
};

// The recurring shapes of every door on screen took about 1 MB in a 1280 x 800 window; a shape larger
// than a quarter of the store is blurred afresh each time.
constexpr qsizetype kBlurStoreBytes = 4 * 1024 * 1024;

BlurStore& blurStore()
{
    static BlurStore store;
    return store;
}

QImage blurAndTint(const QSize& extent, const QRectF& shape, double radius, const QColor& colour, double sigma)
{
    QImage mask(extent, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner scope ends the painter before the blur writes to the mask's pixels.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 255));
        painter.drawRoundedRect(shape, radius, radius);
    }
    blurAlpha(mask, sigma);

    QImage tinted(extent, QImage::Format_ARGB32_Premultiplied);
    const int alpha = colour.alpha();
    const int r = colour.red();
    const int g = colour.green();
    const int b = colour.blue();
    // The mask holds 256 values at most: each one's premultiplied pixel is worked out once.
    std::array<QRgb, 256> shadeOf {};
    for (int value = 0; value < 256; ++value) {
        // Adding 127 rounds the division by 255. For alpha 90 a mask value of 128 gives (11520 +
        // 127) / 255 = 45, and each colour channel is then scaled by that 45, so it cannot exceed
        // the alpha, as the premultiplied format requires.
        const int a = (value * alpha + 127) / 255;
        shadeOf[size_t(value)] = qRgba((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
    }
    const int width = extent.width();
    for (int y = 0; y < extent.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = shadeOf[in[x]];
        }
    }
    return tinted;
}

// The image is shared with the store's copy, not copied.
QImage blurredShape(const QSize& extent, const QRectF& shape, double radius, const QColor& colour, double sigma)
{
    BlurStore& store = blurStore();
    const QRgb rgba = colour.rgba();
    const auto found = std::find_if(store.shapes.begin(), store.shapes.end(), [&](const BlurredShape& kept) {
        // Exact: QRectF's own comparison is fuzzy.
        return kept.extent == extent && kept.shape.x() == shape.x() && kept.shape.y() == shape.y()
            && kept.shape.width() == shape.width() && kept.shape.height() == shape.height() && kept.radius == radius
            && kept.colour == rgba && kept.sigma == sigma;
    });
    if (found != store.shapes.end()) {
        // Moves the hit to the back and keeps the others in order: a hit on A turns A, B, C into
        // B, C, A, so the front stays the next to be evicted.
        std::rotate(found, found + 1, store.shapes.end());
        return store.shapes.back().tinted;
    }
    BlurredShape made { extent, shape, radius, rgba, sigma, blurAndTint(extent, shape, radius, colour, sigma) };
    const qsizetype bytes = made.tinted.sizeInBytes();
    // The limit is 1 MiB, or 512 x 512 pixels at four bytes each. Larger images are returned
    // without being stored, so one of them cannot push out many small shapes.
    if (bytes > kBlurStoreBytes / 4) {
        return made.tinted;
    }
    while (!store.shapes.empty() && store.bytes + bytes > kBlurStoreBytes) {
        store.bytes -= store.shapes.front().tinted.sizeInBytes();
        store.shapes.erase(store.shapes.begin());
    }
    store.bytes += bytes;
    store.shapes.push_back(std::move(made));
    return store.shapes.back().tinted;
}

} // namespace

void DoorIllustration::loadLogo()
{
    LogoStore& store = logoStore();
    if (store.attempted) {
        return;
    }
    store.attempted = true;
    // Has to come before the image is read from its resource path.
    ensureBundledPictures();
    QImage image(QString::fromLatin1(kLogoResource));
    if (image.isNull()) {
        return;
    }
    store.logo = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Shares the pixels until the painter writes, which detaches this copy and leaves the plain
    // logo as it was. SourceIn then replaces the colour but keeps the logo's transparency.
    store.tinted = store.logo;
    QPainter tint(&store.tinted);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(store.tinted.rect(), logoTint);
}

const QImage* DoorIllustration::logo()
{
    // The pointer leads into the static store, so the caller does not own it; it is null until a
    // load has succeeded.
    const LogoStore& store = logoStore();
    return store.logo.isNull() ? nullptr : &store.logo;
}

const QImage* DoorIllustration::tintedLogo()
{
    const LogoStore& store = logoStore();
    return store.tinted.isNull() ? nullptr : &store.tinted;
}

void DoorIllustration::drawLogo(QPainter& painter, QPointF centre, QSizeF size)
{
    const QImage* image = tintedLogo();
    if (image == nullptr || size.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(
        QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()),
        *image);
    painter.restore();
}

void DoorIllustration::fillDisc(QPainter& painter, QPointF centre, double radius, const QColor& colour)
{
    // Written as a negation so that NaN is rejected along with zero and negative radii. The pen
    // and brush set below stay on the painter afterwards.
    if (!(radius > 0)) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

void DoorIllustration::fillRoundedRect(
    QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, radius, radius);
}

void DoorIllustration::fillBlurredRoundedRect(
    QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double sigma)
{
    if (rect.isEmpty()) {
        return;
    }
    // Room for the blur to fade out: sigma 4 pads by 13, while its three passes spread by 3 + 3 +
    // 4 = 10.
    const int pad = int(std::ceil(3.0 * sigma)) + 1;
    // A whole-number origin leaves just the fraction of the position in the store's key, so a
    // shape moved by whole units is found again. A left edge at 100.25 with pad 13 gives origin 87
    // and 13.25 inside the image; at 140.25 it is 13.25 again.
    const QPointF origin(std::floor(rect.left()) - pad, std::floor(rect.top()) - pad);
    const QSize extent(
        int(std::ceil(rect.right() - origin.x())) + pad, int(std::ceil(rect.bottom() - origin.y())) + pad);
    // Very large shapes (under a deep zoom) are drawn sharp: the blur would
    // be sub-pixel on screen anyway.
    if (extent.width() > 4096 || extent.height() > 4096) {
        fillRoundedRect(painter, rect, radius, colour);
        return;
    }
    const QImage tinted = blurredShape(extent, rect.translated(-origin), radius, colour, sigma);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(origin, tinted);
    painter.restore();
}

void DoorIllustration::drawPelletHole(QPainter& painter, QPointF centre, int seed, double radius)
{
    // Seven scraps of torn paper sit at 0.75 of the radius, each 0.045 to 0.45 of it in size.
    // Their look depends on the seed alone, so a hole given the same seed keeps its shape from
    // frame to frame. The paper disc and the dark hole go over them.
    for (int i = 0; i < 7; ++i) {
        const double discRadius = 0.45 * radius * (0.45 * std::sin(2.03 * i + 2.17 * seed) + 0.55);
        const double direction = 0.897 * i + 1.31 * seed;
        const QPointF at = centre + QPointF(std::cos(direction), std::sin(direction)) * (0.75 * radius);
        fillDisc(painter, at, discRadius, tornPaperColour);
    }
    fillDisc(painter, centre, 1.06 * radius, tornPaperColour);
    fillDisc(painter, centre, 0.82 * radius, holeColour);
}

void DoorIllustration::drawBand(QPainter& painter, const QRectF& housing, const QList<BandHole>& holes,
    const QColor& holeFill, double a, double d, double canvasHeight, double n, double q)
{
    const double bandWidth = 0.34 * a;
    // The band starts 2 above the housing's lower edge, so the cap lets it end at most 4 below the
    // canvas.
    const double length = std::min(0.16 * d + n, canvasHeight - housing.bottom() + 6.0);
    if (!(length > 0)) {
        return;
    }
    const QRectF band(housing.center().x() - bandWidth / 2, housing.bottom() - 2.0, bandWidth, length);
    // Drawn before the clip is set, which would otherwise cut off the shadow outside the band.
    fillBlurredRoundedRect(painter, band.adjusted(-3, -3, 3, 3), 0.0, QColor(0, 0, 0, 90), 4.0);

    painter.save();
    QPainterPath clip;
    clip.addRect(band);
    // Intersecting keeps a clip the caller has already set.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(band, bandColour);
    painter.setPen(QPen(bandEdgeColour, 1.2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.2 pen width, so the whole stroke falls inside the band.
    painter.drawLine(QPointF(band.left() + 0.6, band.top()), QPointF(band.left() + 0.6, band.bottom()));
    painter.drawLine(QPointF(band.right() - 0.6, band.top()), QPointF(band.right() - 0.6, band.bottom()));
    for (const BandHole& hole : holes) {
        // Holes slightly beyond an end are still drawn and cut by the clip, so they slide in and
        // out instead of popping.
        if (hole.offset < -6.0 || hole.offset > length + 6.0) {
            continue;
        }
        const QPointF centre(band.center().x() + hole.x * bandWidth * 0.22, band.top() + hole.offset);
        for (int k = 0; k < 6; ++k) {
            // Steps of 1.05 radians, about 60 degrees, spread six discs round the rim. Turning
            // them by the hole's index makes the holes differ, yet each keeps its look as its
            // offset changes.
            const double direction = 1.05 * k + 1.7 * hole.index;
            fillDisc(painter, centre + QPointF(std::cos(direction), std::sin(direction)) * (0.7 * q), 0.4 * q,
                bandHoleRimColour);
        }
        fillDisc(painter, centre, q, bandHoleRimColour);
        fillDisc(painter, centre, 0.72 * q, holeFill);
    }
    painter.restore();
}

} // namespace tarvex::shell
