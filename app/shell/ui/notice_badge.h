#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace tarvex::shell
{

// An amber gift-card notice (a target's gift text). No text: an empty view
// that takes no space.
class NoticeBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSidePadding = 8;
    static constexpr int kVerticalPadding = 3;
    static constexpr int kRadius = 6;
    static constexpr int kGap = 4;
    static constexpr double kLetterSpacing = 0.4;

    NoticeBadge(const std::optional<QString>& text, double fontSize, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const std::optional<QString>& text);
    bool isEmpty() const { return m_text.isEmpty(); }
    // The text as drawn in the current width, with an ellipsis when cut.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    double iconSize() const { return m_fontSize + 2; }
    double textWidthAvailable() const;

    QString m_text;
    double m_fontSize;
    bool m_hiddenWhileEmpty = false;
};

// A gift card with its ribbon, in the given colour and square.
void paintGiftCardIcon(QPainter& painter, const QRectF& square, const QColor& colour);

} // namespace tarvex::shell
