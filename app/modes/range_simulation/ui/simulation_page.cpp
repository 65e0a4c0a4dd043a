#include "modes/range_simulation/ui/simulation_page.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"

#include <QPointer>
#include <QPushButton>

namespace tarvex::simulation
{

void styleSimulationPage(QWidget* page, const QString& objectName)
{
    page->setObjectName(objectName);
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, shell::palette::background);
    page->setPalette(colours);
}

QPushButton* simulationBackButton(QWidget* page, const QString& objectName, std::function<void()> action)
{
    auto* back = new QPushButton(QStringLiteral("←"), page);
    back->setObjectName(objectName);
    back->setFlat(true);
    QPointer<QWidget> guard(page);
    QObject::connect(back, &QPushButton::clicked, page, [guard, action = std::move(action)] {
        if (action) {
            action();
        } else if (shell::Navigator* nav = guard ? shell::Navigator::of(guard) : nullptr) {
            nav->pop();
        }
    });
    return back;
}

} // namespace tarvex::simulation
