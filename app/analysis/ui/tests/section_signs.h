#pragma once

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
