#include "players/ui/player_screen_bar.h"

#include "players/ui/player_result_screen.h"
#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace tarvex::players
{

PlayerScreenBar::PlayerScreenBar(const QString& title, QWidget* screen)
    : QWidget(screen)
{
    setObjectName(QStringLiteral("playerScreenBar"));
    setAttribute(Qt::WA_StyledBackground);
    // The screen's own window colour, named: "palette(window)" in the bar's style sheet took the
    // program's dark colour under a light screen and left its dark title unreadable.
    const QColor window = (screen != nullptr ? screen->palette() : palette()).color(QPalette::Window);
    setStyleSheet(QStringLiteral("#playerScreenBar { background: %1; }"
                                 "QToolButton { border: none; font-size: 18px; padding: 4px 8px; }")
                      .arg(window.name()));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 6, 8, 6);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("screenBack"));
    m_back->setText(QStringLiteral("\u2190"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_row->addWidget(m_back);
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("screenTitle"));
    label->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: 600;"));
    m_row->addWidget(label, 1);
    QPointer<QWidget> owner(screen);
    connect(m_back, &QToolButton::clicked, this, [owner] {
        if (!owner) {
            return;
        }
        if (auto* result = qobject_cast<PlayerResultScreen*>(owner.data())) {
            result->leave();
        } else if (shell::Navigator* navigator = shell::Navigator::of(owner)) {
            navigator->pop();
        }
    });
}

QToolButton* PlayerScreenBar::addAction(
    const QString& objectName, const QString& glyph, const QString& tooltip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(glyph);
    button->setToolTip(tooltip);
    m_row->addWidget(button);
    return button;
}

QToolButton* PlayerScreenBar::addSignAction(
    const QString& objectName, shell::KitIcon sign, const QString& tooltip, const QColor& ink)
{
    QToolButton* button = addAction(objectName, QString(), tooltip);
    button->setIcon(shell::kitIcon(sign, ink, kSignSize));
    button->setIconSize(QSize(kSignSize, kSignSize));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace tarvex::players

#include "moc_player_screen_bar.cpp"
