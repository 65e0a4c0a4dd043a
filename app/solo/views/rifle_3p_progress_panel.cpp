/*
 * Shows the progress of a three-positions match as labels in a grid plus bars painted by hand.
 * setInputs is the entry for new numbers: it has columnsFor reduce them to three columns, writes
 * the labels and asks for a repaint, and paintEvent then draws the bars from the stored columns.
 * Kneeling, prone and standing share one index through the progress order, the columns and the
 * label lists, so these must stay in the same order.
 */
#include "solo/views/rifle_3p_progress_panel.h"

#include "shell/font_families.h"
#include "solo/views/panel_style.h"
#include "solo/views/rifle_position_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::solo
{

using training::RiflePosition;

namespace
{

constexpr RiflePosition kProgressOrder[] = { RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing };
const QColor kProgressGrey(0x8B, 0x94, 0x9E);
const QColor kProgressTrack(0xE1, 0xE4, 0xE8);
const QColor kProgressDone(0x4C, 0xAF, 0x50);
constexpr int kBarHeight = 6;
// The letters and counts stand as tall as 14 and 12 pixel text: the digital face draws its figures
// and capitals at under half its size.
constexpr int kLetterPixels = 14;
constexpr int kDoneSign = 14;
constexpr int kCountPixels = 12;

} // namespace

// Splits the match total over the positions, n shots each. With n = 20, t = 25, prone current and
// s = 5, kneeling gets 20 and is done, prone gets 5 and standing 0.
QList<Rifle3PProgressPanel::Column> Rifle3PProgressPanel::columnsFor(const Inputs& inputs)
{
    const int n = inputs.targetShotsPerPosition;
    const int t = inputs.totalMatchShots;
    const int s = inputs.shotsInPosition;
    const RiflePosition c = inputs.currentPosition;
    Column kneeling;
    kneeling.shots = t < n ? (c == RiflePosition::kneeling ? s : t) : n;
    kneeling.done = t >= n;
    Column prone;
    if (t < 2 * n) {
        // The test is strictly greater: at t = 20 with n = 20 prone still shows 0, whatever s
        // says. Past that, s counts if prone is current, else the remainder, such as 25 - 20 = 5.
        prone.shots = t > n ? (c == RiflePosition::prone ? s : t - n) : 0;
    } else {
        prone.shots = n;
    }
    prone.done = t >= 2 * n;
    Column standing;
    // Standing has no upper cap here: at t = 65 and n = 20, with another position current, it
    // shows 25. Its bar is clamped when painted.
    standing.shots = t > 2 * n ? (c == RiflePosition::standing ? s : t - 2 * n) : 0;
    standing.done = t >= 3 * n;
    QList<Column> columns { kneeling, prone, standing };
    // No column is active during the initial sighting, not even that of the current position.
    for (int i = 0; i < 3; ++i) {
        columns[i].active = kProgressOrder[i] == c && !inputs.isInitialSighting;
    }
    return columns;
}

Rifle3PProgressPanel::Rifle3PProgressPanel(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_total(icelandLabel({}, shell::digitalFiguresPixels(kCountPixels), false, kProgressGrey, this,
          QStringLiteral("progressTotal")))
{
    setObjectName(QStringLiteral("rifle3PProgressPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto* grid = new QGridLayout;
    m_grid = grid;
    // The gap between letters and counts is 12 pixels, which leaves room for the 6 pixel bar that
    // paintEvent draws there; no widget holds that place.
    grid->setVerticalSpacing(kBarHeight + 6);
    for (int i = 0; i < 3; ++i) {
        QLabel* letter = icelandLabel({}, shell::digitalFiguresPixels(kLetterPixels), false, kProgressGrey,
            this, QStringLiteral("progressLetter%1").arg(i));
        QLabel* count = icelandLabel({}, shell::digitalFiguresPixels(kCountPixels), false, kProgressGrey,
            this, QStringLiteral("progressCount%1").arg(i));
        // A finished position's tick: the kit's painted sign beside its letter, as the range
        // machine's fonts draw a tick character in colour or as an empty box.
        auto* done = new QLabel(this);
        done->setObjectName(QStringLiteral("progressDone%1").arg(i));
        done->setFixedSize(kDoneSign, kDoneSign);
        done->hide();
        auto* head = new QHBoxLayout;
        head->setSpacing(3);
        head->addStretch();
        head->addWidget(letter);
        head->addWidget(done);
        head->addStretch();
        count->setAlignment(Qt::AlignCenter);
        grid->addLayout(head, 0, i);
        grid->addWidget(count, 1, i);
        m_letters.append(letter);
        m_done.append(done);
        m_counts.append(count);
    }
    column->addLayout(grid);
    m_total->setAlignment(Qt::AlignCenter);
    column->addWidget(m_total);
    // This has to come last, as setInputs indexes the label lists filled by the loop above.
    setInputs(inputs);
}

void Rifle3PProgressPanel::setInputs(const Inputs& inputs)
{
    m_inputs = inputs;
    m_columns = columnsFor(inputs);
    const int n = inputs.targetShotsPerPosition;
    for (int i = 0; i < 3; ++i) {
        const Column& c = m_columns[i];
        const RiflePosition position = kProgressOrder[i];
        const QColor letterColour = c.active ? riflePositionColour(position) : kProgressGrey;
        m_letters[i]->setText(riflePositionLetter(position));
        // The tick takes the letter's colour, so it is drawn anew with each change of inputs, even
        // while hidden.
        m_done[i]->setPixmap(
            shell::kitIcon(shell::KitIcon::check, letterColour, kDoneSign).pixmap(kDoneSign, kDoneSign));
        m_done[i]->setVisible(c.done);
        m_letters[i]->setStyleSheet(
            QStringLiteral("font-family: \"Iceland\"; font-size: %1px; font-weight: %2; "
                           "color: %3; background: transparent;")
                .arg(shell::digitalFiguresPixels(kLetterPixels))
                .arg(c.active ? 700 : 400)
                .arg(letterColour.name()));
        m_counts[i]->setText(QStringLiteral("%1/%2").arg(c.shots).arg(n));
        m_counts[i]->setStyleSheet(QStringLiteral("font-family: \"Iceland\"; font-size: %1px; color: %2; "
                                                  "background: transparent;")
                                       .arg(shell::digitalFiguresPixels(kCountPixels))
                                       .arg(c.active ? QStringLiteral("#1F2328") : kProgressGrey.name()));
    }
    m_total->setText(QStringLiteral("%1 / %2 shots").arg(inputs.totalMatchShots).arg(3 * n));
    // The bars are painted, not widgets, so the panel itself has to be asked to redraw them.
    update();
}

QString Rifle3PProgressPanel::totalText() const
{
    return m_total->text();
}

QStringList Rifle3PProgressPanel::countTexts() const
{
    QStringList texts;
    for (const QLabel* count : m_counts) {
        texts << count->text();
    }
    return texts;
}

void Rifle3PProgressPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF6, 0xF8, 0xFA));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // At least 1, as n divides the shot count below.
    const int n = std::max(1, m_inputs.targetShotsPerPosition);
    for (int i = 0; i < 3 && i < m_columns.size(); ++i) {
        // Under the letter's whole cell, its tick beside it.
        const QRect cell = m_grid->cellRect(0, i);
        // The bar is 4 pixels narrower than the cell on both sides; a cell under 8 pixels wide
        // gives width 0 instead of a negative one.
        const QRectF track(cell.left() + 4, cell.bottom() + 3, std::max(0, cell.width() - 8), kBarHeight);
        painter.setBrush(kProgressTrack);
        painter.drawRoundedRect(track, 3, 3);
        // 5 of 20 shots fill a quarter of the track; a count above n fills it and no more.
        const double filled = std::clamp(static_cast<double>(m_columns[i].shots) / n, 0.0, 1.0);
        painter.setBrush(m_columns[i].done ? kProgressDone : riflePositionColour(kProgressOrder[i]));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * filled, track.height()), 3, 3);
    }
}

} // namespace tarvex::solo

#include "moc_rifle_3p_progress_panel.cpp"
