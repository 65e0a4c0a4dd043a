/*
 * Builds a vertically centred page with a title, a sentence naming what is not available and a
 * button that leads back.
 */
#include "shell/ui/not_available_page.h"

#include "shell/ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell {

NotAvailablePage::NotAvailablePage(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notAvailablePage"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* heading = new QLabel(title, this);
    heading->setProperty("role", QStringLiteral("headlineMedium"));
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(tr("%1 is not available yet.").arg(title), this);
    text->setObjectName(QStringLiteral("notAvailableText"));
    text->setProperty("role", QStringLiteral("bodyMedium"));
    text->setAlignment(Qt::AlignCenter);
    auto* back = new QPushButton(tr("Back"), this);
    back->setObjectName(QStringLiteral("notAvailableBack"));
    back->setProperty("outlined", true);
    // The navigator is looked up on each click, since the page can be put on one after it is
    // built. If this is the only screen, pop() does nothing and the page stays. Otherwise the
    // deferred deletion lets this handler finish before the button goes.
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto* nav = Navigator::of(this)) {
            nav->pop();
        }
    });
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addWidget(back, 0, Qt::AlignCenter);
    layout->addStretch();
}

}  // namespace tarvex::shell

#include "moc_not_available_page.cpp"
