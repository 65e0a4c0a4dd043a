/*
 * Paints the logo scaled into a fixed square, or a cross while there is no image. The constructor
 * asks DoorIllustration to load the logo; painting and showsFallback() both query it afresh, so
 * they go by the same state and keep no copy here.
 */
#include "shell/ui/logo_mark.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/door_illustration.h"
#include "shell/ui/shell_icon.h"

#include <QPainter>

namespace tarvex::shell
{

LogoMark::LogoMark(int logoSize, int fallbackSize, QWidget* parent)
    : QWidget(parent)
    , m_fallbackSize(fallbackSize)
{
    setObjectName(QStringLiteral("logoMark"));
    setFixedSize(logoSize, logoSize);
    DoorIllustration::loadLogo();
}

bool LogoMark::showsFallback() const
{
    return DoorIllustration::logo() == nullptr;
}

void LogoMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (const QImage* logo = DoorIllustration::logo()) {
        // Keeps the proportions and centres the rest: a 200 x 100 image in an 80 square becomes 80
        // x 40, drawn 20 from the top.
        const QSizeF fitted = QSizeF(logo->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, *logo);
        return;
    }
    // The cross has a size of its own, centred in the square: 48 in 80 leaves 16 on each side.
    // Dividing by 2.0 keeps the half pixel of an odd difference.
    const QRectF box(
        (width() - m_fallbackSize) / 2.0, (height() - m_fallbackSize) / 2.0, m_fallbackSize, m_fallbackSize);
    paintShellIcon(painter, ShellIcon::targetCross, box, palette::primary);
}

} // namespace tarvex::shell

#include "moc_logo_mark.cpp"
