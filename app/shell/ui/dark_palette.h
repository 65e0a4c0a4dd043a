#pragma once

#include <QColor>

namespace tarvex::shell
{

// The fourteen colours screens take from the app-wide palette holder.
struct DarkPalette {
    QColor background;
    QColor surface;
    QColor text;
    QColor mutedText;
    QColor border;
    QColor shadow;
    // Further surfaces repeat the surface, border and muted-text colours.
    QColor cardBackground;
    QColor cardBorder;
    QColor cardMutedText;
    QColor panelBackground;
    QColor panelBorder;
    QColor sheetBackground;
    QColor sheetBorder;
    QColor dialogBackground;
};

inline const DarkPalette darkPalette {
    QColor(0x0D, 0x11, 0x17),
    QColor(0x16, 0x1B, 0x22),
    QColor(0xFF, 0xFF, 0xFF),
    QColor(0x8B, 0x94, 0x9E),
    QColor(0x21, 0x26, 0x2D),
    QColor(0, 0, 0, 58),
    QColor(0x16, 0x1B, 0x22),
    QColor(0x21, 0x26, 0x2D),
    QColor(0x8B, 0x94, 0x9E),
    QColor(0x16, 0x1B, 0x22),
    QColor(0x21, 0x26, 0x2D),
    QColor(0x16, 0x1B, 0x22),
    QColor(0x21, 0x26, 0x2D),
    QColor(0x16, 0x1B, 0x22),
};

} // namespace tarvex::shell
