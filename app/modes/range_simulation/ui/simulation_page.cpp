/*
 * Builds the common pieces of the simulation pages: the dark background, the controller's identity
 * chip, the two title lines, the back button and an event's details line. The functions keep no
 * state of their own; each widget they create is a child of the page passed in and is deleted with
 * it. The chip depends on a running controller service, so its result can be null, while the other
 * builders always return a widget.
 */
#include "modes/range_simulation/ui/simulation_page.h"

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace tarvex::simulation
{

void styleSimulationPage(QWidget* page, const QString& objectName)
{
    page->setObjectName(objectName);
    // A plain QWidget does not paint its palette's window colour unless this is set.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, shell::palette::background);
    page->setPalette(colours);
}

QWidget* simulationIdentityChip(
    QWidget* page, std::shared_ptr<shell::AppSettingsRepository> settings, const QString& objectName)
{
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    // Callers must handle null before they put the chip into a layout.
    if (!controller) {
        return nullptr;
    }
    // The tablets' addresses as the display link knows them when the chip asks, not when it is made.
    QPointer<range::ControllerDisplayLink> linked = range::runningDisplayLink();
    // The callback holds the link weakly and gives an empty list once the link is gone.
    auto* chip = new range::ControllerIdentityChip(
        controller, std::move(settings),
        [linked] { return linked ? linked->tabletAddresses() : QStringList(); }, page);
    chip->setObjectName(objectName);
    return chip;
}

QWidget* simulationTitleLines(QWidget* page, const AcademyCatalogEvent& event, const QString& objectName)
{
    auto* box = new QWidget(page);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto* title
        = new shell::ElidedLinesLabel(catalogEventPlaceParts(event).join(QStringLiteral(" · ")), 1, box);
    title->setObjectName(objectName);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: white;"));
    QString second = event.eventName;
    // The separator is added only with a sub-event, so an event without one does not end in a
    // stray dot.
    if (!event.subEventName.isEmpty()) {
        second += QStringLiteral(" · ") + event.subEventName;
    }
    // Each label is limited to one line, so long names are shortened and the title block keeps its
    // height.
    auto* subtitle = new shell::ElidedLinesLabel(second, 1, box);
    subtitle->setObjectName(objectName + QStringLiteral("Event"));
    subtitle->setStyleSheet(QStringLiteral("color: #8b949e;"));
    lines->addWidget(title);
    lines->addWidget(subtitle);
    return box;
}

QPushButton* simulationBackButton(QWidget* page, const QString& objectName, std::function<void()> action)
{
    auto* back = new QPushButton(QStringLiteral("←"), page);
    back->setObjectName(objectName);
    back->setFlat(true);
    // Flat or not, the theme draws it on its orange face.
    back->setStyleSheet(shell::primaryButtonTextStyle());
    // Guards the navigator lookup in the click handler, which needs a living page to start from.
    QPointer<QWidget> guard(page);
    QObject::connect(back, &QPushButton::clicked, page, [guard, action = std::move(action)] {
        // A given action replaces the default completely: the page is then not popped unless the
        // action does it.
        if (action) {
            action();
        } else if (shell::Navigator* nav = guard ? shell::Navigator::of(guard) : nullptr) {
            nav->pop();
        }
    });
    return back;
}

// Empty parts are skipped before joining, so a missing city gives "country • date" without a
// leading bullet, and an event with none of the three gives an empty string.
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
