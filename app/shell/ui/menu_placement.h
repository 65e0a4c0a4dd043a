#pragma once

#include <QObject>

class QMenu;

namespace tarvex::shell
{

// Keeps every popup menu inside the window of the control that opened it, on a panel of its own.
// Qt keeps a menu on its screen only, so one opened near the right edge of a window that does not
// fill the screen ran past that edge, its entries cut off there. Installed once on the application.
class MenuPlacement : public QObject
{
    Q_OBJECT

public:
    explicit MenuPlacement(QObject* parent = nullptr);

    // Installs one for the application; later calls do nothing.
    static void install();
    // Moves the shown menu inside its window; nothing when it fits or has no window of its own.
    static void keepInsideWindow(QMenu& menu);
    // An opaque panel for a menu that brings no style of its own.
    static void giveOpaquePanel(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvex::shell
