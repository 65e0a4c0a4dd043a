#pragma once

#include <QColor>
#include <QPalette>

namespace tarvex::range::finals_ui::test
{

// The console's dark ground, as the application's theme paints it, for the reference pictures.
inline QPalette consolePalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, Qt::white);
    return palette;
}

} // namespace tarvex::range::finals_ui::test
