#pragma once

#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace tarvex::test
{

// What a user sees of a menu a button pops up: its picture as drawn on its own (a pixel the menu
// leaves undrawn stays transparent) and the texts of its entries.
struct PoppedMenu {
    QImage picture;
    QStringList texts;
    // Where the menu stood on the screen.
    QRect geometry;
    bool opened = false;

    // The share of the picture's pixels that hide what lies behind the menu.
    double opaqueShare() const
    {
        if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
            return 0.0;
        }
        qsizetype opaque = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) == 255) {
                    ++opaque;
                }
            }
        }
        return static_cast<double>(opaque) / (static_cast<double>(picture.width()) * picture.height());
    }
};

// Clicks the button, takes the menu it opens and closes it again; a menu runs its own event loop,
// so the look is taken from a timer inside it.
inline PoppedMenu popMenu(QAbstractButton* opener)
{
    PoppedMenu seen;
    if (opener == nullptr) {
        return seen;
    }
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&seen] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown == nullptr || !shown->isVisible() || seen.opened) {
            return;
        }
        seen.opened = true;
        seen.picture = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        seen.geometry = shown->geometry();
        for (QAction* action : shown->actions()) {
            if (!action->isSeparator()) {
                seen.texts << action->text();
            }
        }
        shown->close();
    });
    poll.start();
    QTest::mouseClick(opener, Qt::LeftButton);
    waitUntil([&seen] { return seen.opened; });
    return seen;
}

} // namespace tarvex::test
