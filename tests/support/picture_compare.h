#pragma once

#include <QImage>
#include <QString>

namespace tarvex::test
{

// How far a rendered picture is from its committed reference.
struct PictureDifference {
    bool sizesMatch = false;
    int differingPixels = 0;
    int totalPixels = 0;
    double fraction() const { return totalPixels > 0 ? double(differingPixels) / totalPixels : 1.0; }
};

// A pixel differs when any channel is off by more than channelTolerance.
PictureDifference comparePictures(const QImage& actual, const QImage& expected, int channelTolerance);

// Compares with the reference file: an empty text when at most maxFraction of
// the pixels differ, else why not. With TARVEX_UPDATE_REFERENCES set the
// picture is written as the new reference first. A failing picture is saved
// beside the test's working folder as <name>.actual.png for a look.
QString referencePictureMismatch(const QImage& actual, const QString& referencePath,
    int channelTolerance = 48, double maxFraction = 0.002);

} // namespace tarvex::test
