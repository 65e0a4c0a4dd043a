#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::modes
{

// Covers the lane's shooting view while the ghost's shots play: which shot of how many, and the
// word not to fire.
class CatchMePlaybackOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit CatchMePlaybackOverlay(QWidget* parent = nullptr);

    void showPlayed(int played, int total);
    QString shotText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_shot;
};

} // namespace tarvex::modes
