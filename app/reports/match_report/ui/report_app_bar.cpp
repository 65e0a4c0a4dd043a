/*
 * Fills the start of a page's top bar with a back button and an enlarged title.
 */
#include "reports/match_report/ui/report_app_bar.h"

#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace tarvex::match_report
{

void addBackAndTitle(QHBoxLayout* bar, QWidget* page, const QString& title, const QString& prefix)
{
    auto* back = new QToolButton(page);
    back->setObjectName(prefix + QStringLiteral("Back"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    QPointer<QWidget> owner(page);
    QObject::connect(back, &QToolButton::clicked, page, [owner] {
        // A page that is gone or has no navigator makes the click do nothing.
        if (shell::Navigator* nav = owner ? shell::Navigator::of(owner) : nullptr) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(prefix + QStringLiteral("Title"));
    QFont font = heading->font();
    font.setBold(true);
    // QFontInfo gives the resolved point size, even for a font set in pixels, where QFont itself
    // reports -1; 10 points become 13.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * 1.3);
    shell::setOwnFont(heading, font);
    bar->addWidget(heading);
    bar->addStretch(1);
}

} // namespace tarvex::match_report
