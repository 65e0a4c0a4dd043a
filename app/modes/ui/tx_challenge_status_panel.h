#pragma once

#include <QColor>
#include <QWidget>

#include <cstddef>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tarvex::modes
{

class StreakCounter;
class LadderService;

// The lane's live row of a stage challenge: the stage badge and the streak, then what the challenge
// measures. Empty while the service holds no ladder.
class TxChallengeStatusPanel : public QWidget
{
    Q_OBJECT

public:
    void refresh();

protected:
    // The ladder's current stage position and streak.
    struct LadderNow {
        std::size_t stage = 0;
        int streak = 0;
    };

    // `key` names the row and its parts ("solo_tx_spread" gives "solo_tx_spread_status", ...).
    TxChallengeStatusPanel(LadderService& service, const QString& key, QWidget* parent);

    // Called last by the subclass's constructor, once its own parts stand in `measureRow()`.
    void finishRow();
    QHBoxLayout* measureRow() const { return m_inner; }
    QWidget* row() const { return m_row; }
    // The row's face, tinted with the current stage's colour, and a colour kept readable on it.
    const QColor& rowFace() const { return m_face; }
    QColor inkOnRow(const QColor& ink) const;

    virtual std::optional<LadderNow> ladderNow() const = 0;
    virtual void refreshMeasure() = 0;

private:
    LadderService& m_service;
    QString m_key;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_inner = nullptr;
    QLabel* m_badge = nullptr;
    StreakCounter* m_streak = nullptr;
    QColor m_face;
};

} // namespace tarvex::modes
