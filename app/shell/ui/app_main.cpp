/*
 * Fills the host's content area with one text label; that area owns layout and label.
 */
#include "shell/ui/app_main.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvex::shell {

void startApplication(const channel::HostInterface& host)
{
    auto* layout = new QVBoxLayout(host.contentArea);
    layout->addWidget(new QLabel(QStringLiteral("Tarvex Quillon")));
}

}  // namespace tarvex::shell
