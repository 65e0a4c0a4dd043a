/*
 * Supplies the dark palette, back button and busy bar shared by the analysis pages; Qt's parent
 * ownership frees the widgets with their page or parent.
 */
#include "biometrics/ui/analysis/analysis_page_parts.h"

#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace tarvex::biometrics
{

void useAnalysisPageBackground(QWidget* page)
{
    // A plain child widget does not paint its Window colour unless this is on.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor(0x12, 0x12, 0x16));
    page->setPalette(colours);
}

void addAnalysisBackButton(QWidget* page, QHBoxLayout* header, const QString& name)
{
    auto* back = new QPushButton(QStringLiteral("←"), page);
    back->setObjectName(name);
    back->setFlat(true);
    // The navigator is looked up at the click, so the page may be built before it is placed in
    // one; without one the click does nothing.
    QObject::connect(back, &QPushButton::clicked, page, [page] {
        if (shell::Navigator* nav = shell::Navigator::of(page)) {
            nav->pop();
        }
    });
    header->addWidget(back);
}

QProgressBar* analysisBusyIndicator(const QColor& colour, const QString& name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An empty range from 0 to 0 puts the bar in Qt's endless busy mode.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: #2A2A30; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                           .arg(colour.name()));
    return bar;
}

} // namespace tarvex::biometrics
