/*
 * Splits a code into lines that fit a given pixel width, and measures and paints the label by that
 * same split. Layouts ask heightForWidth for the room the lines need, and paintEvent then draws
 * them itself in place of the base label's text. Both go through linesFor with the width left
 * inside the margins, so the height reserved and the lines drawn agree as long as that width is
 * worked out alike in both.
 */
#include "accounts/clubs/ui/code_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace tarvex::clubs
{

namespace
{

// The narrowest the label asks for: this many characters of its font on a line.
constexpr int kLeastCharacters = 8;

bool breaksAfter(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char(' ');
}

} // namespace

CodeLabel::CodeLabel(const QString& code, QWidget* parent)
    : QLabel(code, parent)
{
    // Plain text keeps a code with angle brackets from being taken for markup.
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CodeLabel::textRoom(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

// Each pass takes at least one character off the rest, so the loop ends even for a zero or
// negative width. Empty text gives an empty list.
QStringList CodeLabel::linesFor(int width) const
{
    const QFontMetrics metrics(font());
    QStringList lines;
    QString rest = text();
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            lines << rest;
            break;
        }
        // As many characters as the width holds, and never fewer than one.
        qsizetype fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) {
            ++fit;
        }
        // A character outside the basic plane takes two QChars. If the cut would part them, the
        // pair moves to the next line, or is taken whole when it comes first, even if it is then
        // wider than the line.
        if (fit < rest.size() && rest.at(fit - 1).isHighSurrogate()) {
            fit = fit > 1 ? fit - 1 : fit + 1;
        }
        // A separator in the line's second half ends it there, so a group stays together.
        qsizetype cut = fit;
        // With "ABCDEF-GHJKLM" and fit 10, i runs from 10 down to 6 and finds the hyphen at i = 7,
        // giving "ABCDEF-" and "GHJKLM". A hyphen after the fourth character would be ignored and
        // the line cut at 10.
        for (qsizetype i = fit; i > fit / 2 && i > 1; --i) {
            if (breaksAfter(rest.at(i - 1))) {
                cut = i;
                break;
            }
        }
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    return lines;
}

QStringList CodeLabel::shownLines() const
{
    return linesFor(textRoom(width()));
}

QSize CodeLabel::sizeHint() const
{
    // One line when the place allows: as wide as the whole code.
    const QMargins margins = contentsMargins();
    const int extraWidth = margins.left() + margins.right() + 2 * margin();
    const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(text()) + 1 + extraWidth, metrics.height() + extraHeight };
}

QSize CodeLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int extraWidth = margins.left() + margins.right() + 2 * margin();
    const QFontMetrics metrics(font());
    const int least = metrics.horizontalAdvance(QString(kLeastCharacters, QLatin1Char('0'))) + 1 + extraWidth;
    // A code narrower than eight zeros asks for no more than its own width.
    return { std::min(least, sizeHint().width()), sizeHint().height() };
}

int CodeLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
    const QFontMetrics metrics(font());
    // Empty text still counts as one line, so the label keeps its height.
    const auto lines = static_cast<int>(std::max<qsizetype>(1, linesFor(textRoom(width)).size()));
    return (lines - 1) * metrics.lineSpacing() + metrics.height() + extraHeight;
}

void CodeLabel::paintEvent(QPaintEvent* event)
{
    // The frame and a style sheet's face first, as a label draws them.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = linesFor(room.width());
    const QFontMetrics metrics(font());
    const int block = (static_cast<int>(lines.size()) - 1) * metrics.lineSpacing() + metrics.height();
    int top = room.top();
    if (alignment() & Qt::AlignVCenter) {
        // A block taller than the room starts at the top, so its first line stays in view; 40
        // pixels of text in 60 start 10 down.
        top += std::max(0, (room.height() - block) / 2);
    } else if (alignment() & Qt::AlignBottom) {
        top += std::max(0, room.height() - block);
    }
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        const QRect lineRect(room.left(), top, room.width(), metrics.height());
        style()->drawItemText(&painter, lineRect, static_cast<int>(across | Qt::AlignVCenter), palette(),
            isEnabled(), line, foregroundRole());
        top += metrics.lineSpacing();
    }
}

} // namespace tarvex::clubs

#include "moc_code_label.cpp"
