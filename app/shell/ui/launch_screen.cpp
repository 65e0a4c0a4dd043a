#include "shell/ui/launch_screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::shell {

LaunchScreen::LaunchScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("launchScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* mark = new QLabel(QStringLiteral("Tarvex Quillon"), this);
    mark->setObjectName(QStringLiteral("launchWordMark"));
    mark->setProperty("role", QStringLiteral("displayMedium"));
    mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(mark);
    layout->addStretch();
}

}  // namespace tarvex::shell
