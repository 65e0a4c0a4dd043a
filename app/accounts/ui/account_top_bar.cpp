/*
 * Builds the header row shared by the account screens, puts it at the next free place of the given
 * layout and hands back its arrow button, still unconnected. The bar is a child of the screen and
 * is deleted with it.
 */
#include "accounts/ui/account_top_bar.h"

#include "shell/ui/own_font.h"
#include "shell/ui/shell_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::accounts
{

QPushButton* addAccountTopBar(
    QWidget* screen, QVBoxLayout* layout, const QString& title, const QString& backName)
{
    auto* bar = new QWidget(screen);
    auto* barLayout = new QHBoxLayout(bar);
    auto* back = new QPushButton(bar);
    back->setObjectName(backName);
    back->setIcon(shell::shellIcon(shell::ShellIcon::arrowBack, Qt::white, 24));
    back->setFlat(true);
    auto* heading = new QLabel(title, bar);
    QFont font = heading->font();
    font.setPointSize(18);
    font.setBold(true);
    shell::setOwnFont(heading, font);
    barLayout->addWidget(back);
    // The stretch of 1 gives the title the spare width and keeps the arrow at the left edge.
    barLayout->addWidget(heading, 1);
    layout->addWidget(bar);
    return back;
}

} // namespace tarvex::accounts
