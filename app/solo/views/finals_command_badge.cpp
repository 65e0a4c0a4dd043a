/*
 * Draws the current range command as a coloured pill and hides itself when there is none. The
 * text, the colours and the visibility are all worked out from one Inputs value in setInputs, so
 * no earlier command carries over.
 */
#include "solo/views/finals_command_badge.h"

#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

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
    // Clicks and drags pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    QFont font(QStringLiteral("Iceland"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    shell::setOwnFont(m_label, font);
    // Default inputs have quietPhase set, so the badge starts hidden.
    setInputs({});
}

void FinalsCommandBadge::setInputs(Inputs inputs)
{
    QString text;
    QColor fill;
    // A quiet phase overrides both flags; otherwise LOAD wins when both are set.
    if (!inputs.quietPhase) {
        if (inputs.loadActive) {
            text = QStringLiteral("LOAD");
            fill = QColor(255, 179, 0);
        } else if (inputs.startGiven) {
            text = QStringLiteral("START");
            fill = QColor(63, 185, 80);
        }
    }
    m_label->setText(text);
    // White read at 1.9 : 1 on the amber and 2.5 : 1 on the green: the call takes the ink that reads
    // on its pill, over the white paper or the black of the face behind it.
    const QColor ink = fill.isValid() ? shell::readableTextOn(fill) : QColor(Qt::white);
    // The ink is chosen from the opaque fill; only the painted background then becomes
    // see-through, at alpha 199 of 255, about 78 percent.
    QColor see = fill.isValid() ? fill : QColor(Qt::transparent);
    if (fill.isValid()) {
        see.setAlpha(199);
    }
    m_label->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, %5); border-radius: 6px; "
                                          "padding: 4px 14px;")
                               .arg(ink.name())
                               .arg(see.red())
                               .arg(see.green())
                               .arg(see.blue())
                               .arg(see.alpha()));
    setVisible(!text.isEmpty());
    // The commands differ in width, so the badge is resized after each text change.
    adjustSize();
}

QString FinalsCommandBadge::text() const
{
    return m_label->text();
}

} // namespace tarvex::solo

#include "moc_finals_command_badge.cpp"
