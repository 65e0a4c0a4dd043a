#include "range/relay_run/ui/comp_setup_look.h"

#include <QFrame>
#include <QScrollArea>

namespace tarvex::range::contest
{

QWidget* setupScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

} // namespace tarvex::range::contest
