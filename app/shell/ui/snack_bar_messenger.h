#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace tarvex::shell {

// The root's snack bar: one message at a time along the bottom edge; a new
// message replaces the shown one.
class SnackBarMessenger : public QWidget {
    Q_OBJECT

public:
    explicit SnackBarMessenger(QWidget* host);

    void showSnackBar(const QString& text, const QColor& background, int durationMs = 4000);
    void hideCurrent();

    bool isShowing() const;
    QString currentText() const;
    int durationMs() const { return m_durationMs; }
    QColor background() const { return m_background; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_label;
    QTimer m_timer;
    int m_durationMs = 0;
    QColor m_background;
};

}  // namespace tarvex::shell
