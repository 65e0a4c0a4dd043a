#pragma once

#include "analysis/ui/analysis_summary_tile.h"
#include "shell/ui/section_card.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace tarvex::analysis_test
{

// The sign drawn in the header of the screen's section titled `title`; a null picture without one.
inline QImage sectionSign(const QWidget* screen, const QString& title)
{
    for (const auto* card : screen->findChildren<shell::SectionCard*>()) {
        if (card->title() == title) {
            const auto* sign = card->findChild<QLabel*>(QStringLiteral("sectionCardIcon"));
            return sign != nullptr ? sign->pixmap().toImage() : QImage();
        }
    }
    return QImage();
}

// The sign painted on a summary tile, and whether it is that kit sign in that colour with no glyph
// written beside it; a tile without a sign gives a null picture.
inline QImage tileSign(const analysis::AnalysisSummaryTile* tile)
{
    const auto* sign = tile->findChild<QLabel*>(QStringLiteral("tileIcon"));
    return sign != nullptr && sign->text().isEmpty() ? sign->pixmap().toImage() : QImage();
}

inline QImage kitSign(shell::KitIcon icon, const QColor& colour)
{
    const int size = analysis::AnalysisSummaryTile::kIconSize;
    return shell::kitIcon(icon, colour, size).pixmap(size, size).toImage();
}

// Whether the picture holds any ink.
inline bool inked(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace tarvex::analysis_test
