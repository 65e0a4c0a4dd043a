#pragma once

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace tarvex::test
{

// Whether the widget is drawn faded (itself or inside a faded parent).
inline bool drawnFaded(const QWidget* widget, const QWidget& window)
{
    for (const QWidget* up = widget; up != nullptr && up != &window; up = up->parentWidget()) {
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(up->graphicsEffect());
            fade != nullptr && fade->isEnabled() && fade->opacity() < 1.0) {
            return true;
        }
    }
    return false;
}

// Whether the widget is faded in or out now: an animation of the window runs toward the end of the
// fade, and what it shows on the way is not what the user reads. A fade that stays (a closed card
// drawn faded) is judged as it is drawn, as is one gone all but clear, whose box then holds one colour.
inline bool fadingNow(const QWidget* widget, const QWidget& window)
{
    if (!drawnFaded(widget, window)) {
        return false;
    }
    const auto animations = window.findChildren<QAbstractAnimation*>();
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation* animation) {
        return animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0
            && animation->totalDuration() >= 0;
    });
}

// One shown button or label whose text reads below its minimum against what is drawn behind it.
struct LowContrastText {
    QWidget* widget = nullptr;
    QString text;
    double ratio = 0.0;
    // Where it was measured, in the picture.
    QRect area;
};

// Whether the text has no letter or digit ("✎", "🗑"): it is read as a graphic, at 3 : 1.
inline bool readAsSign(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The widget the user sees at point (window coordinates): the topmost shown one there, a label laid
// on a button's face included. QWidget::childAt passes over a widget that lets the mouse through (the
// labels a button draws its words with), and would take the button for what is seen.
inline QWidget* shownWidgetAt(QWidget& window, const QPoint& point)
{
    QWidget* found = nullptr;
    QWidget* within = &window;
    QPoint at = point;
    while (true) {
        QWidget* next = nullptr;
        const QObjectList& children = within->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            if (child != nullptr && !child->isWindow() && !child->isHidden() && child->geometry().contains(at)
                && (child->mask().isEmpty() || child->mask().contains(at - child->pos()))) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return found;
        }
        at -= next->pos();
        found = next;
        within = next;
    }
}

// The part of box (window coordinates) around middle that shows the widget itself: another widget drawn
// over one end of it (a snack bar passing over a row of buttons) is not the face its text is read on.
inline QRect ownStretchOf(QWidget& window, QWidget& widget, const QRect& box, const QPoint& middle)
{
    const auto own = [&](int x, int y) {
        QWidget* at = shownWidgetAt(window, QPoint(x, y));
        return at == &widget || widget.isAncestorOf(at);
    };
    if (own(box.left(), middle.y()) && own(box.right(), middle.y()) && own(middle.x(), box.top())
        && own(middle.x(), box.bottom())) {
        return box;
    }
    int left = middle.x();
    int right = middle.x();
    int top = middle.y();
    int bottom = middle.y();
    while (left > box.left() && own(left - 1, middle.y())) {
        --left;
    }
    while (right < box.right() && own(right + 1, middle.y())) {
        ++right;
    }
    while (top > box.top() && own(middle.x(), top - 1)) {
        --top;
    }
    while (bottom < box.bottom() && own(middle.x(), bottom + 1)) {
        ++bottom;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The shown buttons and labels of a window whose text reads below minimum (a sign below 3 : 1) against the
// face it is drawn on, in picture (the window as drawn). A label takes the colour of whatever lies
// behind it (a button's face for the labels a button draws its words with). A disabled or faded
// control is judged too: what it says (why a mode is closed) is read as much as any text. A widget
// under a dialog, scrolled out of its page, or in the middle of a fade is not judged. The window
// may also be a part of one (a sheet over its screens) with picture that part as drawn: only what
// lies inside it is judged.
inline QList<LowContrastText> lowContrastWidgets(QWidget& window, const QImage& picture, double minimum = 4.5)
{
    QList<LowContrastText> found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A tool button that shows only its icon draws no text.
            auto* tool = qobject_cast<QToolButton*>(button);
            if (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                && !tool->icon().isNull()) {
                continue;
            }
            text = button->text();
        } else {
            continue;
        }
        if (text.trimmed().isEmpty() || widget->window() != window.window() || !widget->isVisible()
            || fadingNow(widget, window)) {
            continue;
        }
        const QRect shown = widget->visibleRegion().boundingRect();
        if (shown.width() < 4 || shown.height() < 4) {
            continue;
        }
        // What the user sees at the widget's middle is the widget itself, not a dialog over it.
        const QPoint middle = widget->mapTo(&window, shown.center());
        QWidget* top = shownWidgetAt(window, middle);
        if (top != widget && !widget->isAncestorOf(top)) {
            continue;
        }
        // A frame of two pixels is left out: a border is not the text.
        const QRect inside = shown.width() > 8 && shown.height() > 8 ? shown.adjusted(2, 2, -2, -2) : shown;
        const QRect inWindow = ownStretchOf(
            window, *widget, QRect(widget->mapTo(&window, inside.topLeft()), inside.size()), middle);
        const double ratio = pictureContrastWithin(picture, inWindow);
        // A box of one colour holds no text at this look (drawn by a parent, or not painted yet); a
        // text in its face's own colour is still caught by its smoothed edges.
        if (ratio > 1.0 && ratio < (readAsSign(text) ? std::min(minimum, 3.0) : minimum)) {
            found.append(LowContrastText { widget, text, ratio, inWindow });
        }
    }
    return found;
}

// The same, each as "name "text" ratio:1"; the window is drawn once, as the user sees it.
inline QStringList lowContrastTexts(QWidget& window, double minimum = 4.5)
{
    QStringList found;
    for (const LowContrastText& low : lowContrastWidgets(window, window.grab().toImage(), minimum)) {
        found << QStringLiteral("%1 \"%2\" %3:1")
                     .arg(low.widget->objectName().isEmpty()
                             ? QString::fromLatin1(low.widget->metaObject()->className())
                             : low.widget->objectName(),
                         low.text.left(40))
                     .arg(low.ratio, 0, 'f', 2);
    }
    return found;
}

// lowContrastTexts at 1280 x 800 and at 1920 x 1080, each prefixed with its size; the window is
// given its size back.
inline QStringList lowContrastTextsAtDesktopSizes(QWidget& window, double minimum = 4.5)
{
    QStringList found;
    const QSize before = window.size();
    for (const QSize& size : { QSize(1280, 800), QSize(1920, 1080) }) {
        window.resize(size);
        spinFor(300);
        // A page that restyles itself in its resize asks for layout passes that a busy machine may
        // not have delivered within the spin; the picture is of the page laid out at this size.
        layOutPending();
        for (const QString& text : lowContrastTexts(window, minimum)) {
            found << QStringLiteral("%1x%2: %3").arg(size.width()).arg(size.height()).arg(text);
        }
    }
    window.resize(before);
    spinFor(100);
    return found;
}

} // namespace tarvex::test
