#pragma once

#include <QString>

namespace tarvex::shell
{

// Family names the screens and the painters ask for; the fonts behind them are
// registered by the widget kit (shell/ui/bundled_fonts.h).
inline const QString kArialFamily = QStringLiteral("Arial");
inline const QString kTimesFamily = QStringLiteral("Times New Roman");
inline const QString kImpactFamily = QStringLiteral("Impact");
inline const QString kDisplayFamily = QStringLiteral("ArmyBuster");
inline const QString kFilmFiguresFamily = QStringLiteral("BarlowCondensed");
inline const QString kFilmLabelsFamily = QStringLiteral("IBMPlexMono");
// The digital face of the result tables' and lobbies' figures.
inline const QString kDigitalFiguresFamily = QStringLiteral("Iceland");

// The pixel size at which the digital face's figures stand as tall as the capitals of the text face
// at textPixels: it draws its figures under half its size high, the text face its capitals at about
// three quarters, so at one size its figures came out a few pixels tall.
constexpr int digitalFiguresPixels(int textPixels)
{
    return textPixels * 2;
}

// The faces of the families the application does not carry, from the packages
// `make deps` installs: the default face of every text that names no family,
// and the one of the generic "monospace".
inline const QString kUiFace = QStringLiteral("DejaVu Sans");
inline const QString kMonospaceFace = QStringLiteral("DejaVu Sans Mono");

} // namespace tarvex::shell
