#pragma once

#include <QColor>

namespace tarvex::shell
{

// The colour roles of a theme, generated from one seed colour.
struct ColorScheme {
    bool dark = false;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;

    // Tonal palettes around the seed's hue: strong for primary, muted for
    // secondary, a shifted hue for tertiary and near-grey neutrals.
    static ColorScheme fromSeed(const QColor& seed, bool dark);
};

} // namespace tarvex::shell
