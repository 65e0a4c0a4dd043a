/*
 * Two small helpers give the wizard's steps a frameless scroll area and put painted icons on
 * filled buttons.
 */
#include "range/relay_run/ui/comp_setup_look.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::range::contest
{

QWidget* setupScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    // Without this the content would keep its own size instead of following the viewport.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

void signFilledButton(QPushButton* button, shell::KitIcon sign)
{
    button->setIcon(shell::kitIcon(sign, shell::readableTextOn(shell::palette::primary), 18));
    button->setIconSize(QSize(18, 18));
    button->setProperty("sign", static_cast<int>(sign));
}

} // namespace tarvex::range::contest
