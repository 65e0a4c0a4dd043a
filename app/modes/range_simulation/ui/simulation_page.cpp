#include "modes/range_simulation/ui/simulation_page.h"

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"

#include <QBoxLayout>
#include <QLabel>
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

QPushButton* simulationChoiceCard(const QString& name, const QString& title, const QString& text, QWidget* parent)
{
    auto* card = new QPushButton(parent);
    card->setObjectName(name);
    card->setAccessibleName(title);
    card->setMinimumHeight(160);
    auto* layout = new QVBoxLayout(card);
    auto* heading = new QLabel(title, card);
    heading->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: white;"));
    auto* description = new QLabel(text, card);
    description->setStyleSheet(QStringLiteral("font-size: 13px; color: #9aa4b2;"));
    description->setWordWrap(true);
    for (QLabel* label : { heading, description }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return card;
}

QString catalogRowDetails(const AcademyCatalogEvent& event)
{
    QStringList parts;
    for (const QString& part : { event.city, event.country, event.date }) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(" • "));
}

} // namespace tarvex::simulation
