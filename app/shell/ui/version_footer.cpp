/*
 * Lays out one label in a strip of fixed height and styles it through TextStyle, which sets both
 * its font and its colour.
 */
#include "shell/ui/version_footer.h"

#include "shell/app_version.h"
#include "shell/ui/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::shell
{

VersionFooter::VersionFooter(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(appVersionLabel(), this))
{
    setObjectName(QStringLiteral("versionFooter"));
    setFixedHeight(kHeight);
    m_label->setObjectName(QStringLiteral("versionText"));
    TextStyle style;
    // A style names its family outright, so the strip's own is copied in; the weight stays at the
    // style's default of 400.
    style.family = font().family();
    // Half-strength white: a user reads it on the dark page at 5 : 1 (a third reads at 2.6 : 1).
    style.color = QColor(255, 255, 255, 128);
    style.fontSize = 10;
    style.applyTo(m_label);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    // The stretch takes the spare width and pushes the label right.
    layout->addStretch();
    layout->addWidget(m_label, 0, Qt::AlignRight | Qt::AlignVCenter);
}

QString VersionFooter::text() const
{
    return m_label->text();
}

} // namespace tarvex::shell

#include "moc_version_footer.cpp"
