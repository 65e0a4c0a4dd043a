/*
 * Shows one shot's focus, heart rate, time since the last blink and touch mark in a single line,
 * leaving out what the snapshot lacks. The constructor builds the seven widgets once in display
 * order; after that applyInputs only changes their texts, sizes and visibility. Each figure goes
 * through showRowFigure, which treats a label and its mark as a pair. shownItems reads the result
 * back from the widgets, not from the snapshot.
 */
#include "target/ui/tv_shot_bio_row.h"

#include "shell/ui/own_font.h"
#include "target/ui/tv_bio_colours.h"
#include "target/ui/tv_bio_mark.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace tarvex::target
{

namespace
{

QLabel* bioRowLabel(const QString& name, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // The short colour form carries no alpha, so a translucent colour passed here would come out
    // opaque in the sheet. The three colours in use are opaque.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

QFont rowFigureFont(double base)
{
    // The TV figures' face.
    QFont font(QStringLiteral("Tektur"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(base))));
    font.setBold(true);
    return font;
}

// Wide enough for the text with every digit as wide as the widest, so figures do not shift.
int rowFigureWidth(const QFont& font, const QString& text)
{
    // Suppose the widest digit takes 10 and the percent sign 14: both 11% and 98% measure 34 and
    // get 35 pixels. A change in the number of digits still changes the width. Empty text gives 1.
    const QFontMetricsF fm(font);
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(digit)));
    }
    double width = 0;
    for (QChar c : text) {
        width += c.isDigit() ? widest : fm.horizontalAdvance(c);
    }
    return static_cast<int>(std::ceil(width)) + 1;
}

void showRowFigure(QLabel* label, TvBioMark* mark, const std::optional<QString>& text, double base)
{
    // The layout gives hidden widgets no room, so a missing value closes up with its mark and
    // leaves no gap.
    label->setVisible(text.has_value());
    mark->setVisible(text.has_value());
    label->setText(text.value_or(QString()));
    const QFont font = rowFigureFont(base);
    shell::setOwnFont(label, font);
    // The width is measured from the text and font just set, so this has to come after both.
    label->setFixedWidth(rowFigureWidth(font, label->text()));
    const int side = std::max(1, static_cast<int>(std::lround(base)));
    mark->setFixedSize(side, side);
}

} // namespace

TvShotBioRow::TvShotBioRow(ShotBioSnapshot snapshot, double base, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_base(base)
    , m_focusMark(new TvBioMark(TvBioMark::Kind::focus, tv_bio::kFocusCyan, this))
    , m_focus(bioRowLabel(QStringLiteral("tvBioShotFocus"), tv_bio::kFocusCyan, this))
    , m_heartMark(new TvBioMark(TvBioMark::Kind::heart, tv_bio::kHeartRed, this))
    , m_bpm(bioRowLabel(QStringLiteral("tvBioShotBpm"), tv_bio::kHeartRed, this))
    , m_eyeMark(new TvBioMark(TvBioMark::Kind::eyeOpen, tv_bio::kBlinkAmber, this))
    , m_blink(bioRowLabel(QStringLiteral("tvBioShotBlink"), tv_bio::kBlinkAmber, this))
    , m_touch(new TvBioMark(TvBioMark::Kind::touch, tv_bio::kTriggerGreen, this))
{
    setObjectName(QStringLiteral("tvShotBioRow"));
    m_touch->setObjectName(QStringLiteral("tvBioShotTouch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The order here is the order on screen, and shownItems lists its texts in the same sequence.
    // The casts give the list one element type.
    for (QWidget* item : { static_cast<QWidget*>(m_focusMark), static_cast<QWidget*>(m_focus),
             static_cast<QWidget*>(m_heartMark), static_cast<QWidget*>(m_bpm),
             static_cast<QWidget*>(m_eyeMark), static_cast<QWidget*>(m_blink),
             static_cast<QWidget*>(m_touch) }) {
        row->addWidget(item, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    applyInputs();
}

void TvShotBioRow::setInputs(ShotBioSnapshot snapshot, double base)
{
    m_snapshot = std::move(snapshot);
    m_base = base;
    applyInputs();
}

void TvShotBioRow::applyInputs()
{
    // The cast is unchecked and relies on the layout being the one made in the constructor.
    // Spacing is a quarter of the base but at least 2: a base of 16 gives 4, a base of 4 gives 2.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setSpacing(std::max(2, static_cast<int>(std::lround(0.25 * m_base))));
    const auto figure = [](const std::optional<int>& value, const QString& suffix) -> std::optional<QString> {
        // Only an absent value is hidden; a measured zero still shows, as 0%.
        if (!value) {
            return std::nullopt;
        }
        return QString::number(*value) + suffix;
    };
    showRowFigure(m_focus, m_focusMark, figure(m_snapshot.focusAtShot, QStringLiteral("%")), m_base);
    showRowFigure(m_bpm, m_heartMark, figure(m_snapshot.bpmAtShot, QString()), m_base);
    std::optional<QString> blink;
    if (m_snapshot.blinkMsBefore) {
        // Dividing by 1000.0 keeps the fraction: 2340 ms reads 2.3s, where whole-number division
        // would leave 2.
        blink = QString::number(*m_snapshot.blinkMsBefore / 1000.0, 'f', 1) + QStringLiteral("s");
    }
    showRowFigure(m_blink, m_eyeMark, blink, m_base);
    const int side = std::max(1, static_cast<int>(std::lround(m_base)));
    m_touch->setFixedSize(side, side);
    // An unknown result and a negative one look the same here: no mark.
    m_touch->setVisible(m_snapshot.emgOk.value_or(false));
}

QStringList TvShotBioRow::shownItems() const
{
    QStringList shown;
    for (QLabel* label : { m_focus, m_bpm, m_blink }) {
        // isHidden reports the widget's own setting, so the list is right even before the row or
        // its window is on screen. isVisible would be false until then.
        if (!label->isHidden()) {
            shown.append(label->text());
        }
    }
    if (!m_touch->isHidden()) {
        shown.append(QStringLiteral("touch"));
    }
    return shown;
}

} // namespace tarvex::target

#include "moc_tv_shot_bio_row.cpp"
