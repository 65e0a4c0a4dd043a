/*
 * Shows one centred line of text for the stage of a final and hides itself when there is none.
 */
#include "solo/views/finals_banner.h"

#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::solo
{

FinalsBanner::FinalsBanner(QWidget* parent)
    : QWidget(parent)
    , m_label(styledLabel(QString(), 15, 700, soloColours::text, this, QStringLiteral("finalsBannerText")))
{
    setObjectName(QStringLiteral("finalsBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#finalsBanner { background: #21262D; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    m_label->setAlignment(Qt::AlignCenter);
    row->addWidget(m_label);
    // Starts hidden until a stage is set.
    setText(std::nullopt);
}

void FinalsBanner::setText(const std::optional<QString>& text)
{
    m_label->setText(text.value_or(QString()));
    // Visibility follows whether a value is present, not its content: an empty string still shows
    // the banner, while nullopt hides it and clears the label.
    setVisible(text.has_value());
}

QString FinalsBanner::text() const
{
    return m_label->text();
}

} // namespace tarvex::solo

#include "moc_finals_banner.cpp"
