/*
 * Builds a scrolling page that names the application, shows the version text it is given and lists
 * one row for each entry of openSourceComponents(), with a button for Qt's own box below them. The
 * constructor makes the whole widget tree in one go and nothing refreshes it afterwards. open()
 * decides where the page lives: on the navigator that holds the calling widget, or in a top-level
 * window. The back button draws the same distinction when it is clicked, so each way in has its
 * way out.
 */
#include "shell/ui/license_page.h"

#include "shell/open_source_components.h"
#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::shell
{

LicensePage::LicensePage(const QString& versionText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("licensePage"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the page colour below would not show.
    setAttribute(Qt::WA_StyledBackground, true);
    // The background rule names the page's object name so that child widgets do not take it. The
    // muted rule matches labels by a dynamic property, set further down on the secondary lines.
    setStyleSheet(QStringLiteral("QWidget#licensePage { background-color: #0D1117; }"
                                 " QLabel { color: #E6EDF3; background: transparent; }"
                                 " QLabel[muted=\"true\"] { color: #8B949E; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 16, 8);
    auto* back = new QPushButton(QStringLiteral("\u2190"), bar);
    back->setObjectName(QStringLiteral("licenseBack"));
    back->setFlat(true);
    back->setFixedWidth(48);
    connect(back, &QPushButton::clicked, this, [this] {
        // Looked up at the click and not while building: open() constructs the page before it
        // pushes it, so there is no navigator above it yet at that point.
        if (auto* navigator = Navigator::of(this)) {
            navigator->pop();
        } else {
            // For a page that open() made a window, closing also deletes it through
            // WA_DeleteOnClose.
            close();
        }
    });
    auto* title = new QLabel(tr("Licenses"), bar);
    title->setObjectName(QStringLiteral("licenseTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    barLayout->addWidget(back);
    barLayout->addWidget(title, 1);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport, which lets the long licence lines wrap
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("licenseContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(24, 16, 24, 24);
    list->setSpacing(12);

    auto* name = new QLabel(QStringLiteral("Tarvex Quillon"), content);
    name->setObjectName(QStringLiteral("licenseAppName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto* version = new QLabel(versionText, content);
    version->setObjectName(QStringLiteral("licenseVersion"));
    version->setAlignment(Qt::AlignCenter);
    // Set before the label is first shown and styled, so the muted rule matches at once; changing
    // the property later would need the style applied again.
    version->setProperty("muted", true);
    list->addWidget(name);
    list->addWidget(version);

    for (const OpenSourceComponent& component : openSourceComponents()) {
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("licenseComponent"));
        // Rows share one object name, so this property is what tells one row from another.
        row->setProperty("component", component.name);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(2);
        auto* componentName = new QLabel(component.name, row);
        componentName->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
        auto* licence = new QLabel(component.licence + QStringLiteral(" \u00B7 ") + component.homepage, row);
        licence->setObjectName(QStringLiteral("licenseText"));
        licence->setProperty("muted", true);
        licence->setWordWrap(true);
        licence->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowLayout->addWidget(componentName);
        rowLayout->addWidget(licence);
        list->addWidget(row);
    }

    auto* aboutQt = new QPushButton(tr("About Qt"), content);
    aboutQt->setObjectName(QStringLiteral("aboutQtButton"));
    connect(aboutQt, &QPushButton::clicked, this, [this] { QMessageBox::aboutQt(this); });
    list->addWidget(aboutQt, 0, Qt::AlignHCenter);
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    list->addStretch();

    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
}

LicensePage* LicensePage::open(QWidget* from, const QString& versionText)
{
    // Created without a parent, because only the next step settles who holds it.
    auto* page = new LicensePage(versionText);
    if (auto* navigator = Navigator::of(from)) {
        navigator->push(page);
    } else {
        // No parent will delete this window, so closing it must. The returned pointer is then
        // valid only until the window has been closed.
        page->setAttribute(Qt::WA_DeleteOnClose, true);
        page->resize(from != nullptr ? from->window()->size() : QSize(800, 600));
        page->show();
    }
    return page;
}

} // namespace tarvex::shell

#include "moc_license_page.cpp"
