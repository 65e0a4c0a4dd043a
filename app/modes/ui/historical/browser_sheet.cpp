/*
 * Builds the panel, list and start button that a derived sheet fills, and turns presses on watched
 * rows into rowPressed calls. A derived constructor works from the top down: its own controls go
 * into column(), then come addList and addStartButton. Rows can be added or cleared only after
 * addList, and showStart called only after addStartButton, since m_rows and m_start are null until
 * then. The start button closes the overlay with a value, which openBrowserSheet takes as the sign
 * to read the sheet's choice.
 */
#include "modes/ui/historical/browser_sheet.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::historical
{

BrowserSheet::BrowserSheet(PickerGeneration generation, shell::ModalOverlay* overlay, const QString& name)
    : QWidget(overlay)
    , m_generation(generation)
    , m_sizes(PickerSizes::of(generation, overlay))
    , m_overlay(overlay)
{
    setObjectName(name);
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#%1 { background: #121212; border-top-left-radius: 18px; "
                                 "border-top-right-radius: 18px; }")
                      .arg(name));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 8, 16, 16);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #555; border-radius: 2px;"));
    m_column->addWidget(handle, 0, Qt::AlignHCenter);
}

QSize BrowserSheet::sizeHint() const
{
    const QWidget* host = m_overlay ? m_overlay->parentWidget() : nullptr;
    // With no overlay or no parent window to measure, the height falls back to 600 pixels.
    const int height = host ? int(host->height() * kPickerHeightShare) : 600;
    return { QWidget::sizeHint().width(), height };
}

void BrowserSheet::addList()
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHolder = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_listHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    scroll->setWidget(m_listHolder);
    m_column->addWidget(scroll, 1);
}

void BrowserSheet::addStartButton(const QString& name, const QString& colours)
{
    m_start = new QPushButton(this);
    m_start->setObjectName(name);
    m_start->setStyleSheet(
        QStringLiteral("QPushButton { %1 font-weight: bold; padding: 12px; border-radius: 10px; "
                       "font-size: %2px; }")
            .arg(colours)
            .arg(m_sizes.row));
    m_start->hide();
    m_column->addWidget(m_start);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->close(true);
        }
    });
}

void BrowserSheet::clearRows()
{
    // Old rows live until deleteLater runs, so their indexes go now; a late press on one must not
    // choose an entry of the new list.
    m_rowIndex.clear();
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A press can lead here from the row's own event filter, so the row has to outlive
            // this call; hiding it takes it off the screen meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void BrowserSheet::addHeader(const QString& text, const QString& name)
{
    auto* label = pickerLabel(text, m_sizes.row, QStringLiteral("#FFD54F"), m_listHolder, true);
    label->setObjectName(name);
    m_rows->addWidget(label);
}

void BrowserSheet::addEmptyText(const QString& text, const QString& name)
{
    auto* empty = pickerLabel(text, m_sizes.row, QStringLiteral("#9E9E9E"), m_listHolder);
    empty->setObjectName(name);
    empty->setAlignment(Qt::AlignCenter);
    m_rows->addWidget(empty);
}

void BrowserSheet::watchRow(QWidget* row, int index)
{
    row->installEventFilter(this);
    m_rowIndex.insert(row, index);
}

void BrowserSheet::showStart(const std::optional<QString>& text)
{
    m_start->setVisible(text.has_value());
    if (text) {
        m_start->setText(*text);
    }
}

bool BrowserSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto found = m_rowIndex.constFind(watched);
        if (found != m_rowIndex.constEnd()) {
            // The index is passed by value, so rowPressed may clear m_rowIndex; the iterator is
            // not used afterwards.
            rowPressed(*found);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvex::historical

#include "moc_browser_sheet.cpp"
