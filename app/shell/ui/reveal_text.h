#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace tarvex::shell
{

class FrameTicker;

// A text hidden behind an eye icon (network addresses on shared screens). A
// tap reveals it for 3 seconds; a tap while revealed hides it at once.
class RevealText : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kRevealMs = 3000;
    static constexpr int kGap = 4;

    // ticker: the time source of the hide timer; null for the view's own wall clock.
    RevealText(
        const QString& text, double iconSize, FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool isRevealed() const { return m_revealed; }
    bool hasPendingHide() const { return m_hideToken != nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tap();
    void setRevealed(bool revealed);
    void cancelHide();

    QString m_text;
    double m_iconSize;
    QPointer<FrameTicker> m_ticker;
    QWidget* m_icon;
    QLabel* m_label;
    bool m_revealed = false;
    bool m_pressed = false;
    // Context of the pending hide; deleting it cancels the hide.
    QObject* m_hideToken = nullptr;
};

// An eye, struck through when crossed, in the given colour and square.
void paintEyeIcon(QPainter& painter, const QRectF& square, bool crossed, const QColor& colour);

} // namespace tarvex::shell
