/*
 * Shows a name cut to the width its cell gives it while keeping the full name aside. The full name
 * lives in m_whole and QLabel's own text holds just the cut lines, so a new name has to go through
 * setWholeText(). A resize, a font change or a new name leads to fit(), which cuts afresh from
 * m_whole, so a widened cell gets its words back.
 */
#include "range/competition_ui/elided_name_label.h"

#include "shell/ui/elided_lines.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::range::contest
{

ElidedNameLabel::ElidedNameLabel(
    const QString& objectName, const QString& text, int maxLines, QWidget* parent)
    : QLabel(text, parent)
    , m_whole(text)
    , m_maxLines(std::max(1, maxLines))
{
    setObjectName(objectName);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedNameLabel::setWholeText(const QString& text)
{
    if (text == m_whole) {
        return;
    }
    m_whole = text;
    fit();
    updateGeometry();
}

QSize ElidedNameLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("M…")), QLabel::minimumSizeHint().height());
}

QSize ElidedNameLabel::sizeHint() const
{
    // As tall as the lines it may take, as wide as the whole name on one line at most.
    const int lines = std::min<int>(m_maxLines, static_cast<int>(m_whole.count(QLatin1Char('\n'))) + 1);
    const QMargins margins = contentsMargins();
    // The lines on show count too: an unbroken name with two lines allowed gives lines = 1, but
    // once fit() has wrapped it the text holds one newline, so the height is max(1, 2) = 2 line
    // spacings.
    return QSize(fontMetrics().horizontalAdvance(m_whole.section(QLatin1Char('\n'), 0, 0)) + margins.left()
            + margins.right(),
        std::max(lines, static_cast<int>(text().count(QLatin1Char('\n'))) + 1) * fontMetrics().lineSpacing()
            + margins.top() + margins.bottom());
}

void ElidedNameLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ElidedNameLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
    }
}

void ElidedNameLabel::fit()
{
    const int room = contentsRect().width();
    // Without any width there is nothing to cut to; text and tooltip stay as they are until a
    // resize brings room.
    if (room <= 0) {
        return;
    }
    const QString shown = shell::elidedLines(m_whole, font(), room, m_maxLines).join(QLatin1Char('\n'));
    if (shown != text()) {
        const int linesBefore = static_cast<int>(text().count(QLatin1Char('\n')));
        setText(shown);
        if (static_cast<int>(shown.count(QLatin1Char('\n'))) != linesBefore) {
            updateGeometry();
        }
    }
    setToolTip(shown == m_whole ? QString() : m_whole);
}

} // namespace tarvex::range::contest

#include "moc_elided_name_label.cpp"
