#pragma once

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

namespace tarvex::tv
{

// A Top 8 slot without a shooter: a person outline and "Waiting…" that breathe, 1.8 s each way.
class TvEmptySlotTile : public QWidget
{
public:
    explicit TvEmptySlotTile(int breathMs = 1800, QWidget* parent = nullptr);

    QString text() const { return QStringLiteral("Waiting…"); }
    // The eased breath, 0 to 1 and back.
    double breath() const;
    double outlineOpacity() const { return 0.05 + 0.13 * breath(); }
    double textOpacity() const { return 0.11 + 0.13 * breath(); }
    bool breathing() const { return m_breath.state() == QAbstractAnimation::Running; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs 0 to 2 without end: up the first half, down the second.
    QVariantAnimation m_breath;
    QEasingCurve m_curve;
};

} // namespace tarvex::tv
