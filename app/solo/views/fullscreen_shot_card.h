#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// The last shot on the fullscreen page ("S3 #7" over the score); dragging it is
// reported, the owner moves it and stores where it ends.
class FullscreenShotCard : public QWidget
{
    Q_OBJECT

public:
    explicit FullscreenShotCard(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& score);
    QString title() const;
    QString score() const;

Q_SIGNALS:
    void dragMoved(QPointF delta);
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_score;
    std::optional<QPointF> m_last;
    bool m_moved = false;
};

} // namespace tarvex::solo
