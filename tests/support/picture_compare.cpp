/*
 * Measures how far a rendered image is from a stored reference and turns that into a pass or a
 * readable reason. referencePictureMismatch loads the reference, has comparePictures count the
 * pixels that are off, and holds their share against the allowed fraction. On failure it saves the
 * actual picture to the current folder, plus a marked copy when the sizes agree.
 */
#include "tests/support/picture_compare.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace tarvex::test
{

PictureDifference comparePictures(const QImage& actual, const QImage& expected, int channelTolerance)
{
    PictureDifference difference;
    // Different sizes are not compared pixel by pixel: both counts stay 0, and fraction() then
    // gives 1.0.
    if (actual.size() != expected.size()) {
        return difference;
    }
    difference.sizesMatch = true;
    // One 32-bit layout for both, so that a scan line can be read as QRgb values whatever format
    // came in.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    difference.totalPixels = a.width() * a.height();
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = left[x];
            const QRgb q = right[x];
            // With a tolerance of 48, a red of 100 against 148 still passes and 149 counts. A
            // pixel counts once, however many channels are off.
            if (std::abs(qRed(p) - qRed(q)) > channelTolerance
                || std::abs(qGreen(p) - qGreen(q)) > channelTolerance
                || std::abs(qBlue(p) - qBlue(q)) > channelTolerance
                || std::abs(qAlpha(p) - qAlpha(q)) > channelTolerance) {
                ++difference.differingPixels;
            }
        }
    }
    return difference;
}

QString referencePictureMismatch(
    const QImage& actual, const QString& referencePath, int channelTolerance, double maxFraction)
{
    // Being set is enough, whatever the value. The file just written is then read back and
    // compared below like any other reference.
    if (qEnvironmentVariableIsSet("TARVEX_UPDATE_REFERENCES")) {
        QDir().mkpath(QFileInfo(referencePath).absolutePath());
        if (!actual.save(referencePath)) {
            return QStringLiteral("could not write %1").arg(referencePath);
        }
    }
    const QImage expected(referencePath);
    if (expected.isNull()) {
        return QStringLiteral("no reference picture at %1").arg(referencePath);
    }
    const PictureDifference difference = comparePictures(actual, expected, channelTolerance);
    // At 0.002, a 200x100 picture may have 40 of its 20000 pixels off; 41 give 0.00205 and fail.
    if (difference.sizesMatch && difference.fraction() <= maxFraction) {
        return {};
    }
    const QString kept = QDir::current().filePath(QFileInfo(referencePath).completeBaseName() + QStringLiteral(".actual.png"));
    actual.save(kept);
    if (difference.sizesMatch) {
        // The differing pixels in red over a faded copy of the reference, to see where they are.
        QImage marks = expected.convertToFormat(QImage::Format_ARGB32);
        const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < marks.height(); ++y) {
            for (int x = 0; x < marks.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = marks.pixel(x, y);
                const bool differs = std::abs(qRed(p) - qRed(q)) > channelTolerance
                    || std::abs(qGreen(p) - qGreen(q)) > channelTolerance
                    || std::abs(qBlue(p) - qBlue(q)) > channelTolerance;
                // A third of the grey value keeps the backdrop at 85 or darker, so the red stands
                // out.
                marks.setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(qGray(q) / 3, qGray(q) / 3, qGray(q) / 3));
            }
        }
        marks.save(QDir::current().filePath(QFileInfo(referencePath).completeBaseName() + QStringLiteral(".diff.png")));
    }
    if (!difference.sizesMatch) {
        return QStringLiteral("size %1x%2, reference %3x%4 (picture kept at %5)")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height())
            .arg(kept);
    }
    return QStringLiteral("%1 of %2 pixels differ (%3 %), at most %4 % allowed (picture kept at %5)")
        .arg(difference.differingPixels)
        .arg(difference.totalPixels)
        .arg(difference.fraction() * 100.0, 0, 'f', 3)
        .arg(maxFraction * 100.0, 0, 'f', 3)
        .arg(kept);
}

} // namespace tarvex::test
