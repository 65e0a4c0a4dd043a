/*
 * Builds one tappable list row from a stored session. Three free functions turn the session's
 * status into a badge text, a badge sign and a score text; the constructor calls them, keeps the
 * two texts as members and lays the labels out from left to right. The same status picks the
 * colour that dot, sign and badge text share. A row does not follow later changes of its session,
 * so a changed session needs a new row. What is worked out again is the width of the score column,
 * on a resize and on a show.
 */
#include "analysis/ui/analysis_session_row.h"

#include "analysis/analysis_labels.h"
#include "platform/decimal_text.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/dark_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::analysis
{

namespace
{

// The switch has no default, so a compiler can warn when a status is added without a colour. The
// return below it is for a value outside the enum and gives it the practice blue.
QColor statusColour(AnalysisSessionStatus status)
{
    switch (status) {
    case AnalysisSessionStatus::completed:
        return QColor(0x3F, 0xB9, 0x50);
    case AnalysisSessionStatus::unfinished:
        return QColor(0xD2, 0x99, 0x22);
    case AnalysisSessionStatus::practice:
        return QColor(0x58, 0xA6, 0xFF);
    }
    return QColor(0x58, 0xA6, 0xFF);
}

QLabel* rowLabel(const QString& text, const QString& name, const QString& colour, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // The label is passed over for mouse events: the button under it gets press, release and hover
    // itself, and the row acts as one surface.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

QString sessionBadgeText(const SessionAnalysis& session)
{
    switch (session.status) {
    case AnalysisSessionStatus::completed:
        return QStringLiteral("Complete");
    case AnalysisSessionStatus::unfinished:
        return QStringLiteral("%1/%2").arg(session.shotsFired).arg(session.expectedShots);
    case AnalysisSessionStatus::practice: {
        // Sighting series are left out, but a series without shots still counts here, while
        // sessionScoreText passes over it. With one sighting series and three others, one of them
        // empty, the badge says 3 and the best comes from two.
        const auto counted = std::count_if(session.series.cbegin(), session.series.cend(),
            [](const SeriesAnalysis& series) { return !series.sightingOnly; });
        return QStringLiteral("○ %1 series").arg(counted);
    }
    }
    return {};
}

std::optional<shell::KitIcon> sessionBadgeSign(const SessionAnalysis& session)
{
    switch (session.status) {
    case AnalysisSessionStatus::completed:
        return shell::KitIcon::check;
    case AnalysisSessionStatus::unfinished:
        return shell::KitIcon::warning;
    case AnalysisSessionStatus::practice:
        // With no sign the constructor adds no label for it, and the badge starts with its text.
        return std::nullopt;
    }
    return std::nullopt;
}

QString sessionScoreText(const SessionAnalysis& session, bool decimalScoring)
{
    // The scoring choice matters for completed and unfinished sessions alone: a practice best is
    // shown with one decimal either way.
    if (session.status != AnalysisSessionStatus::practice) {
        return decimalScoring ? fixedDecimalText(session.totalDecimalScore, 1)
                              : fixedDecimalText(session.totalScore, 0);
    }
    // Empty until a series qualifies, so the first one is taken whatever its total, even 0.
    // Sighting 99.0, then 95.2 and 97.1 gives "Best: 97.1"; with nothing but sighting or empty
    // series the text is a bare "-".
    std::optional<double> best;
    for (const SeriesAnalysis& series : session.series) {
        if (!series.sightingOnly && series.shotCount > 0 && (!best || series.decimalTotal > *best)) {
            best = series.decimalTotal;
        }
    }
    return best ? QStringLiteral("Best: ") + fixedDecimalText(*best, 1) : QStringLiteral("-");
}

AnalysisSessionRow::AnalysisSessionRow(
    const SessionAnalysis& session, bool decimalScoring, std::function<void()> tapped, QWidget* parent)
    : QPushButton(parent)
    , m_score(sessionScoreText(session, decimalScoring))
    , m_badge(sessionBadgeText(session))
{
    setObjectName(QStringLiteral("analysisSessionRow_") + session.sessionId);
    setCursor(Qt::PointingHandCursor);
    // The QPushButton selector keeps this background and border off the child labels, which a rule
    // without a selector would reach too.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(shell::darkPalette.cardBackground.name(), shell::darkPalette.cardBorder.name()));
    const QColor status = statusColour(session.status);
    const QString colour = status.name();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(rowLabel(QStringLiteral("●"), QStringLiteral("rowDot"), colour, false, this));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // The fixed English locale keeps the month name from following the system's language.
    lines->addWidget(rowLabel(QLocale(QLocale::English).toString(session.startTime.date(), QStringLiteral("MMM d, yyyy")),
        QStringLiteral("rowDate"), shell::darkPalette.text.name(), true, this));
    lines->addWidget(rowLabel(sessionModeLabel(session.matchType), QStringLiteral("rowMode"),
        shell::darkPalette.mutedText.name(), false, this));
    // The stretch gives the spare width to date and mode, which pushes badge, score and chevron to
    // the right edge.
    row->addLayout(lines, 1);
    // The badge's tick or warning is the kit's painted sign: the fonts drew those characters in
    // their own colours or as empty boxes.
    auto* badge = new QHBoxLayout;
    badge->setSpacing(4);
    if (const std::optional<shell::KitIcon> sign = sessionBadgeSign(session)) {
        auto* shownSign = new QLabel(this);
        shownSign->setObjectName(QStringLiteral("rowBadgeSign"));
        shownSign->setAttribute(Qt::WA_TransparentForMouseEvents);
        shownSign->setStyleSheet(QStringLiteral("background: transparent;"));
        shownSign->setPixmap(
            shell::kitIcon(*sign, status, kBadgeSignSize).pixmap(kBadgeSignSize, kBadgeSignSize));
        badge->addWidget(shownSign);
    }
    badge->addWidget(rowLabel(m_badge, QStringLiteral("rowBadge"), colour, false, this));
    row->addLayout(badge);
    auto* score = rowLabel(m_score, QStringLiteral("rowScore"), shell::darkPalette.text.name(), true, this);
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Must be set before fitScoreColumn runs, since that uses the pointer without a check.
    m_scoreColumn = score;
    fitScoreColumn();
    row->addWidget(score);
    row->addWidget(rowLabel(QStringLiteral("›"), QStringLiteral("rowChevron"), shell::darkPalette.mutedText.name(),
        false, this));
    // A QPushButton takes its size hint from its own text and icon, which are empty here, and not
    // from a layout inside it. Without this minimum a list could squeeze the row to the height of
    // an empty button and cut the two lines.
    setMinimumHeight(row->sizeHint().height());
    // The action is copied into the connection, which ends with the row. Calling an empty
    // std::function would throw, so a row without an action ignores the tap.
    connect(this, &QPushButton::clicked, this, [tapped] {
        if (tapped) {
            tapped();
        }
    });
}

void AnalysisSessionRow::fitScoreColumn()
{
    // A window 705 wide gives 84.6, cut to 84; one of 400 gives 48, raised to 60; one of 1000
    // gives 120, held at 100. The width depends on the window and not on the text, so the scores
    // of rows in one list line up.
    m_scoreColumn->setFixedWidth(static_cast<int>(shell::ResponsiveMetrics::of(this).scaleByWidth(0.12, 60, 100)));
}

void AnalysisSessionRow::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fitScoreColumn();
}

// At construction the row may not sit in its window yet, so the width is fitted again once it is
// shown there.
void AnalysisSessionRow::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    fitScoreColumn();
}

} // namespace tarvex::analysis

#include "moc_analysis_session_row.cpp"
