#pragma once

#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>

namespace tarvex::test
{

// The room a push button's style leaves for its text, padding and border taken off. Header-only, so
// only the tests that show screens link Widgets for it.
inline QRect pushButtonTextRoom(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

} // namespace tarvex::test
