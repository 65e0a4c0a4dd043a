#include "modes/ui/historical/lobbies/competition_picker_sheet.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::historical
{

CompetitionPickerSheet::CompetitionPickerSheet(
    QList<CompetitionPickerEntry> entries, QColor accent, shell::ModalOverlay* overlay)
    : m_entries(std::move(entries))
    , m_accent(accent)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("competitionPickerSheet"));
    auto* column = new QVBoxLayout(this);
    auto* handle = new QFrame;
    handle->setObjectName(QStringLiteral("competitionPickerHandle"));
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 77); border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Select Competition"));
    title->setObjectName(QStringLiteral("competitionPickerTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(title);
    // The handle and the title size the sheet; a drag there never reaches the overlay's own.
    handle->installEventFilter(this);
    title->installEventFilter(this);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("competitionPickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search competitions..."));
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    column->addWidget(m_search);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    rebuild();
}

int CompetitionPickerSheet::windowHeight() const
{
    if (m_overlay != nullptr && m_overlay->height() > 0) {
        return m_overlay->height();
    }
    return window() != nullptr ? window()->height() : 0;
}

QSize CompetitionPickerSheet::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), qRound(m_share * windowHeight()));
}

void CompetitionPickerSheet::applyShare()
{
    updateGeometry();
    QWidget* surface = m_overlay != nullptr ? m_overlay->surface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    const int height = qRound(m_share * m_overlay->height());
    surface->setGeometry(surface->x(), m_overlay->height() - height, surface->width(), height);
}

bool CompetitionPickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this || !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragStartY = static_cast<QMouseEvent*>(event)->globalPosition().y();
        m_dragStartShare = m_share;
        return true;
    case QEvent::MouseMove:
        if (m_dragStartY && windowHeight() > 0) {
            const double moved = static_cast<QMouseEvent*>(event)->globalPosition().y() - *m_dragStartY;
            m_share = std::clamp(m_dragStartShare - moved / windowHeight(), kMinShare, kMaxShare);
            applyShare();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragStartY) {
            m_dragStartY.reset();
            // Down to the minimum closes it, and nothing is chosen.
            if (m_share <= kMinShare && m_overlay != nullptr) {
                m_overlay->dismiss();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CompetitionPickerSheet::rebuild()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_shown.clear();
    // Plain substring in lower case, untrimmed.
    const QString query = m_search->text().toLower();
    for (int index = 0; index < m_entries.size(); ++index) {
        const CompetitionPickerEntry& entry = m_entries.at(index);
        bool kept = query.isEmpty();
        for (const QString& field : entry.searchFields) {
            kept = kept || field.toLower().contains(query);
        }
        if (kept) {
            m_shown << index;
        }
    }
    for (int at = 0; at < m_shown.size(); ++at) {
        const int index = m_shown.at(at);
        const CompetitionPickerEntry& entry = m_entries.at(index);
        const bool opensSection = !entry.section.isEmpty()
            && (at == 0 || m_entries.at(m_shown.at(at - 1)).section != entry.section);
        if (opensSection) {
            int count = 0;
            for (int next = at;
                 next < m_shown.size() && m_entries.at(m_shown.at(next)).section == entry.section; ++next) {
                ++count;
            }
            auto* heading = new QLabel(QStringLiteral("%1 (%2)").arg(entry.section).arg(count));
            heading->setObjectName(QStringLiteral("competitionPickerHeading"));
            heading->setStyleSheet(QStringLiteral("color: #FFB300; font-weight: bold;"));
            m_list->addWidget(heading);
        }
        const QColor accent = entry.accent.isValid() ? entry.accent : m_accent;
        auto* row = new QPushButton((QStringList { entry.title } + entry.details).join(QLatin1Char('\n'))
            + (entry.selected ? QStringLiteral("  ✓") : QString()));
        row->setObjectName(QStringLiteral("competitionPickerEntry"));
        QColor tint = entry.selected ? accent : QColor(Qt::white);
        tint.setAlpha(entry.selected ? 30 : 8);
        QColor frame = accent;
        frame.setAlpha(100);
        row->setStyleSheet(QStringLiteral("text-align: left; background: %1; border: %2;")
                               .arg(tint.name(QColor::HexArgb),
                                   entry.selected ? QStringLiteral("1px solid ") + frame.name(QColor::HexArgb)
                                                  : QStringLiteral("none")));
        connect(row, &QPushButton::clicked, this, [this, index] {
            if (m_overlay != nullptr) {
                m_overlay->close(index);
            }
        });
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
}

QCoro::Task<std::optional<int>> pickCompetition(
    QWidget* context, QList<CompetitionPickerEntry> entries, QColor accent)
{
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(
        context, [entries = std::move(entries), accent](shell::ModalOverlay* overlay) -> QWidget* {
            return new CompetitionPickerSheet(entries, accent, overlay);
        });
    if (!answer || !answer->isValid()) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

} // namespace tarvex::historical

#include "moc_competition_picker_sheet.cpp"
