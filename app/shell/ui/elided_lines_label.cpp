#include "shell/ui/elided_lines_label.h"

#include "shell/ui/elided_lines.h"

#include <QEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::shell
{

ElidedLinesLabel::ElidedLinesLabel(QString text, int maxLines, QWidget* parent)
    : QLabel(parent)
    , m_full(std::move(text))
    , m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(m_full);
    setText(m_full);
}

void ElidedLinesLabel::setFullText(QString text)
{
    m_full = std::move(text);
    setAccessibleName(m_full);
    setText(m_full);
    m_fittedWidth = -1;
    fit();
}

QSize ElidedLinesLabel::sizeHint() const
{
    // As many lines as the fitted text holds, at most maxLines; before the first fit, one line.
    const int lines = std::clamp(static_cast<int>(text().count(QLatin1Char('\n'))) + 1, 1, m_maxLines);
    const QMargins margins = contentsMargins();
    return { QLabel::sizeHint().width(),
        lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin() };
}

QSize ElidedLinesLabel::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

void ElidedLinesLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != m_fittedWidth) {
        fit();
    }
}

void ElidedLinesLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_fittedWidth = -1;
        fit();
    }
}

void ElidedLinesLabel::fit()
{
    const int room = contentsRect().width() - 2 * margin();
    if (room <= 0) {
        return;
    }
    m_fittedWidth = width();
    const QStringList lines = elidedLines(m_full, font(), room, m_maxLines);
    const QString shown = lines.join(QLatin1Char('\n'));
    // Cut when the kept lines lose words, not merely where the wrap broke a line (between words or
    // inside one too long for a line).
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString kept = shown;
    kept.remove(blanks);
    QString whole = m_full;
    whole.remove(blanks);
    m_cut = kept != whole;
    setToolTip(m_cut ? m_full : QString());
    if (shown != text()) {
        setText(shown);
        updateGeometry();
        // A button takes the height of its own text, not of the labels laid out on it.
        QWidget* row = parentWidget();
        if (row != nullptr && row->layout() != nullptr && row->property(kRowBaseHeight).isValid()) {
            row->setMinimumHeight(
                std::max(row->property(kRowBaseHeight).toInt(), row->layout()->sizeHint().height()));
        }
    }
}

} // namespace tarvex::shell

#include "moc_elided_lines_label.cpp"
