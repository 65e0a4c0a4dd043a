#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvex::shell
{

// The root's snack bar: one message at a time along the bottom edge; a new
// message replaces the shown one. An optional leading icon glyph, and an
// optional action button that dismisses the message.
class SnackBarMessenger : public QWidget
{
    Q_OBJECT

public:
    explicit SnackBarMessenger(QWidget* host);

    void showSnackBar(const QString& text, const QColor& background, int durationMs = 4000,
        const QString& icon = {}, const QString& actionLabel = {});
    // The same with an action that runs when its button is pressed (before the message goes).
    void showSnackBarWithAction(const QString& text, const QColor& background, int durationMs,
        const QString& actionLabel, std::function<void()> onAction);
    // The same with a drawn icon before the text, made in the ink the bar's text takes on its
    // background (white where white reads, else the dark ink).
    void showSnackBarWithPicture(const QString& text, const QColor& background, int durationMs,
        const std::function<QPixmap(const QColor& ink)>& picture, const QString& actionLabel = {});
    void hideCurrent();

    bool isShowing() const;
    QString currentText() const;
    int durationMs() const { return m_durationMs; }
    QColor background() const { return m_background; }
    QString currentIcon() const;
    QString currentAction() const;

    // The messenger of the window that holds widget; one is made on that window when it has none.
    static SnackBarMessenger* of(QWidget* widget);
    // A bar along the bottom of a screen that holds its main action: a message shown while the bar
    // is on screen sits above it instead of over it, so the action stays in reach and readable.
    static void keepClearOf(QWidget* bar);
    // Laid out again where it belongs now (a bar it keeps clear of came, moved or went).
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(const QString& text, const QColor& background, int durationMs, const QString& icon,
        const std::function<QPixmap(const QColor& ink)>& picture, const QString& actionLabel);

    QLabel* m_icon;
    QLabel* m_label;
    // The message as given; the label may carry break points inside its long words.
    QString m_text;
    QPushButton* m_action;
    QTimer m_timer;
    std::function<void()> m_onAction;
    int m_durationMs = 0;
    QColor m_background;
};

} // namespace tarvex::shell
