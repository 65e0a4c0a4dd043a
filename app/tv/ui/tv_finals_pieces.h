#pragma once

#include "training/event_type.h"
#include "training/shot.h"
#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

namespace tarvex::target
{
class TvBioBlock;
} // namespace tarvex::target

namespace tarvex::tv
{

// A finalist's target face with the shots of the current series.
class TvFinalsTarget : public QWidget
{
public:
    explicit TvFinalsTarget(QWidget* parent = nullptr);

    void setShots(training::EventType event, QList<training::Shot> shots, double zoom);
    double zoom() const { return m_zoom; }
    qsizetype shotCount() const { return m_shots.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    training::EventType m_event = training::EventType::airRifle10m;
    QList<training::Shot> m_shots;
    double m_zoom = 1.0;
};

// A value over its label in a rounded box of one colour; the value grows to the box's width.
class TvLabelBox : public QWidget
{
public:
    TvLabelBox(QString value, QString label, QColor colour, QWidget* parent = nullptr);

    void set(QString value, QString label, QColor colour);
    const QString& value() const { return m_value; }
    const QString& label() const { return m_label; }
    const QColor& colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_value;
    QString m_label;
    QColor m_colour;
};

// GOLD, SILVER, BRONZE or "<n> PLACE" in the place's colour.
class TvMedalBadge : public QWidget
{
public:
    TvMedalBadge(int place, double scale, QWidget* parent = nullptr);

    int place() const { return m_place; }
    QString text() const;
    QColor colour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_place;
    double m_scale;
};

// One finalist's tile while a shot window is open.
class TvFinalsLaneTile : public QWidget
{
public:
    explicit TvFinalsLaneTile(QWidget* parent = nullptr);

    void setEntry(const display_protocol::TvFinalsState& state, training::EventType event,
        const display_protocol::TvFinalsEntry& entry);
    // The champion reveal's form: no pips, the winner in gold, the others faded.
    void showAsReveal(bool winning, const QString& score);
    bool revealWinner() const { return m_revealWinner; }

    bool shootOffView() const { return m_shootOff; }
    const TvLabelBox* scoreBox() const { return m_score; }
    const TvLabelBox* totalBox() const { return m_total; }
    const TvFinalsTarget* target() const { return m_target; }
    const target::TvBioBlock* bioBlock() const { return m_bio; }
    QString nameText() const;
    QString laneText() const;
    QString shotCountText() const;
    // Per pip: its key and colour ("" for an empty pip).
    QList<std::pair<QString, QString>> pips() const;
    const display_protocol::TvFinalsEntry& entry() const { return m_entry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    display_protocol::TvFinalsEntry m_entry;
    bool m_shootOff = false;
    bool m_reveal = false;
    bool m_revealWinner = false;
    TvFinalsTarget* m_target = nullptr;
    TvLabelBox* m_score = nullptr;
    TvLabelBox* m_total = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_lane = nullptr;
    QLabel* m_count = nullptr;
    // Kept while the finalist's tile lives, so its timers and easing run on across messages.
    target::TvBioBlock* m_bio = nullptr;
    QList<std::pair<QString, QString>> m_pips;
};

// The tiles of the finalists still shooting, 4 to a row at most, rows centred.
class TvFinalsTileGrid : public QWidget
{
public:
    explicit TvFinalsTileGrid(QWidget* parent = nullptr);

    void setState(const display_protocol::TvFinalsState& state);
    QList<TvFinalsLaneTile*> tiles() const { return m_order; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    // One tile per finalist, kept while the finalist is shown.
    QHash<QString, TvFinalsLaneTile*> m_tiles;
    QList<TvFinalsLaneTile*> m_order;
};

} // namespace tarvex::tv
