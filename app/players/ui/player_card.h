#pragma once

#include "players/player.h"

#include <QWidget>

class QCheckBox;
class QToolButton;

namespace tarvex::players
{

// One player of the list: picture, name, category line and best score; in selection mode a check
// box, otherwise the edit, export and delete buttons. Named "playerCard_" and the id.
class PlayerCard : public QWidget
{
    Q_OBJECT

public:
    PlayerCard(const Player& player, bool selectionMode, bool selected, QWidget* parent = nullptr);

    const QString& playerId() const { return m_playerId; }

    // "Best Score: " with one decimal.
    static QString bestScoreText(double best);
    static constexpr int kBestSignSize = 16;

Q_SIGNALS:
    void tapped();
    void selectionToggled();
    void editRequested();
    void exportRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_playerId;
};

} // namespace tarvex::players
