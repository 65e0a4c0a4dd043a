#include "solo/views/finals_command_badge.h"

#include "shell/ui/own_font.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::solo
{

FinalsCommandBadge::FinalsCommandBadge(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("finalsCommandBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    QFont font(QStringLiteral("Iceland"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    shell::setOwnFont(m_label, font);
    setInputs({});
}

void FinalsCommandBadge::setInputs(Inputs inputs)
{
    QString text;
    QString colour;
    if (!inputs.quietPhase) {
        if (inputs.loadActive) {
            text = QStringLiteral("LOAD");
            colour = QStringLiteral("rgba(255, 179, 0, 199)");
        } else if (inputs.startGiven) {
            text = QStringLiteral("START");
            colour = QStringLiteral("rgba(63, 185, 80, 199)");
        }
    }
    m_label->setText(text);
    m_label->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 4px 14px;").arg(colour));
    setVisible(!text.isEmpty());
    adjustSize();
}

QString FinalsCommandBadge::text() const
{
    return m_label->text();
}

} // namespace tarvex::solo

#include "moc_finals_command_badge.cpp"
