#pragma once

#include "shell/ui/shell_icon.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tarvex::shell
{

// What the chooser cards share: focusable and hover-aware with a pointing
// hand, Enter, Return or Space runs activate(), and the same frame and tinted
// icon square. Each card lays out and paints its own texts.
class TappableCard : public QWidget
{
    Q_OBJECT

public:
    explicit TappableCard(QWidget* parent = nullptr);

    virtual void activate() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Hovered or focused.
    bool lit() const { return m_hovered || hasFocus(); }
    // The card's rounded box inside a one-pixel margin, outlined in the accent while lit.
    QRectF paintFrame(QPainter& painter, double radius, const QColor& accent, bool pressed = false) const;
    // The card's face as shown, plain or pressed (tinted with the accent over the page).
    static QColor frameFace(const QColor& accent, bool pressed = false);
    // A coloured text on the card's face (a subtitle in the accent): the colour itself where it reads,
    // else lifted as little as it takes.
    static QColor inkOnFrame(const QColor& ink, const QColor& accent, bool pressed = false);
    // The icon centred in a rounded square tinted with the accent; corner and inset are shares of size.
    static QRectF paintIconSquare(QPainter& painter, QPointF topLeft, double size, ShellIcon icon,
        const QColor& accent, int tintAlpha, double corner, double inset);

private:
    bool m_hovered = false;
};

} // namespace tarvex::shell
