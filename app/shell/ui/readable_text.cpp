#include "shell/ui/readable_text.h"

#include "shell/ui/dark_theme.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

double faceContrast(const QColor& a, const QColor& b)
{
    return contrastRatio(a, b);
}

} // namespace

QColor readableTextOn(const QColor& fill, const QColor& behind)
{
    // A face the user sees through is read against what shows through it.
    const QColor face = shownFace(fill, behind);
    const QColor white(Qt::white);
    if (faceContrast(white, face) >= 4.5) {
        return white;
    }
    if (faceContrast(palette::background, face) >= 4.5) {
        return palette::background;
    }
    // A mid tone (an amber, a mid blue or green) that neither reaches: white reads there below
    // 4.5 : 1, so the face is lighter than a luminance of 0.18, on which black reads at 4.6 : 1 or more.
    return QColor(Qt::black);
}

QColor readableTextOn(const QColor& fill)
{
    return readableTextOn(fill, palette::background);
}

QString filledButtonStyle(const QColor& face)
{
    // Disabled, it is greyed as the theme's buttons are: its own colour would say it can be pressed.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; }")
               .arg(face.name(), readableTextOn(face).name())
        + disabledButtonStyle();
}

double readableFadeOpacity(const QColor& ink, const QColor& face, const QColor& behind, double wanted)
{
    const auto faded = [&behind](const QColor& colour, double opacity) {
        QColor top = colour.toRgb();
        top.setAlphaF(static_cast<float>(opacity));
        return shownFace(top, behind);
    };
    for (int percent = static_cast<int>(std::lround(std::clamp(wanted, 0.0, 1.0) * 100)); percent < 100;
         ++percent) {
        const double opacity = percent / 100.0;
        // A little over 4.5 : 1: the smoothed edges of a faded glyph read lighter than its colour.
        if (faceContrast(faded(ink, opacity), faded(face, opacity)) >= 4.7) {
            return opacity;
        }
    }
    return 1.0;
}

double readableFadeOpacity(QWidget& part, const QColor& face, const QColor& behind, double wanted)
{
    QList<QWidget*> worded { &part };
    worded += part.findChildren<QWidget*>();
    double opacity = wanted;
    for (QWidget* widget : std::as_const(worded)) {
        if ((qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr)
            || (widget != &part && !widget->isVisibleTo(&part))) {
            continue;
        }
        // The colour its style sheet gives it is in its palette once polished.
        widget->ensurePolished();
        const QColor ink = widget->palette().color(
            widget->isEnabled() ? QPalette::Active : QPalette::Disabled, widget->foregroundRole());
        opacity = std::max(opacity, readableFadeOpacity(ink, face, behind, wanted));
    }
    return opacity;
}

QColor disabledTextOn(const QColor& face)
{
    return faceContrast(palette::textDisabled, face) >= 4.5 ? palette::textDisabled
                                                            : readableInkOn(palette::textDisabled, face);
}

QString disabledButtonStyle(const QColor& face)
{
    return QStringLiteral(" QPushButton:disabled { background-color: %1; color: %2; }")
        .arg(face.name(), disabledTextOn(face).name());
}

QString primaryButtonTextStyle()
{
    // Only a filled face is the orange: a flat or outlined button, or a chip left unchecked, shows the
    // surface behind it and keeps the theme's light text.
    // Inside a part drawn in the light theme (appThemeData) the face is that theme's primary, with its
    // own words; the dark words meant for the orange read at 3.2 : 1 on its blue. There too a chip left
    // unchosen shows the surface, in the primary's words as an outlined button.
    const ColorScheme light = appLightScheme();
    return QStringLiteral(
        "QPushButton[flat=\"false\"]:enabled { color: %1; }"
        " QPushButton[outlined=\"true\"]:enabled { color: %2; }"
        " QPushButton[checkable=\"true\"]:!checked:enabled { color: %2; }"
        " *[appTheme=\"light\"] QPushButton[flat=\"false\"]:enabled { color: %3; }"
        " *[appTheme=\"light\"] QPushButton[checkable=\"true\"]:!checked:enabled { color: %4; }"
        " *[appTheme=\"light\"] QPushButton[outlined=\"true\"]:enabled { color: %4; }")
        .arg(readableTextOn(palette::primary).name(), readableTextOn(Qt::transparent).name(),
            light.onPrimary.name(), light.primary.name());
}

QString quietLabelStyle()
{
    return QStringLiteral("QLabel { color: %1; } *[appTheme=\"light\"] QLabel { color: %2; }")
        .arg(palette::textMuted.name(), appLightScheme().onSurfaceVariant.name());
}

} // namespace tarvex::shell
