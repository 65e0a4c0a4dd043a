#include "modes/ui/challenge_result_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tarvex::modes
{

QColor challengeStageColour(std::size_t position)
{
    static const std::array<QColor, 4> colours { QColor(0x3F, 0xB9, 0x50), QColor(0xFF, 0x6B, 0x35),
        QColor(0x58, 0xA6, 0xFF), QColor(0xA3, 0x71, 0xF7) };
    return position < colours.size() ? colours.at(position) : QColor(Qt::gray);
}

ChallengeResultDialog::ChallengeResultDialog(
    const QString& key, const QString& keyPrefix, Content content, QWidget* parent)
    : QDialog(parent)
    , m_content(std::move(content))
{
    setObjectName(key);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #161B22; }"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(m_content.icon + QStringLiteral("  ") + m_content.title, this);
    title->setObjectName(keyPrefix + QStringLiteral("_dialog_title"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px; font-weight: bold;").arg(m_content.accent.name()));
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* lines = new QVBoxLayout(body);
    for (const Row& row : m_content.rows) {
        auto* line
            = new QLabel(row.value.isEmpty() ? row.text : row.text + QStringLiteral("  ") + row.value, body);
        line->setObjectName(keyPrefix + QStringLiteral("_dialog_row"));
        line->setWordWrap(true);
        line->setStyleSheet(
            QStringLiteral("color: %1; %2%3")
                .arg(row.colour.name(), row.italic ? "font-style: italic;" : "",
                    row.boxed ? " border: 1px solid; border-radius: 6px; padding: 4px;" : ""));
        lines->addWidget(line);
    }
    lines->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(keyPrefix + QStringLiteral("_dialog_close"));
    close->setStyleSheet(QStringLiteral("background: #58A6FF; color: white; font-weight: bold;"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close);
}

QStringList ChallengeResultDialog::shownLines() const
{
    QStringList shown;
    for (const Row& row : m_content.rows) {
        shown.append(row.value.isEmpty() ? row.text : row.text + QStringLiteral("  ") + row.value);
    }
    return shown;
}

} // namespace tarvex::modes
