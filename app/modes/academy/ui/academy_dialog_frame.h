#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFrame;
class QToolButton;

namespace tarvex::academy
{

// The Academy's dialog: a black barrier at 80 % over the whole window that a tap does not close,
// a panel sized by the window (at most 1400, 1100, 720 wide or 95 % of it; 92 % of its height)
// and a close button. Shown over a window, or pushed as a page.
class AcademyDialogFrame : public QWidget
{
    Q_OBJECT

public:
    AcademyDialogFrame(QWidget* content, const QString& closeName, QWidget* parent = nullptr);

    // Over the window of context; null without one.
    static AcademyDialogFrame* openOver(QWidget* context, QWidget* content, const QString& closeName);
    static int dialogWidthFor(int windowWidth);

    QWidget* panel() const;
    QWidget* content() const { return m_content; }
    // Closes once: the overlay goes, a page is popped.
    void closeFrame();
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void closeRequested();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();
    // Pushed as a page, the page it covers is no longer drawn: its picture, taken at this size,
    // stands under the barrier instead.
    void takePageBelow();

    QFrame* m_panel;
    QWidget* m_content;
    QPointer<QWidget> m_host;
    QPixmap m_pageBelow;
    bool m_closed = false;
};

} // namespace tarvex::academy
