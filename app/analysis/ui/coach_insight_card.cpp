/*
 * Shows one finished analysis as a dark card and builds its contents anew whenever it opens or
 * closes. The constructor sets the frame's sheet and a single column, then fills that column from
 * the kept analysis and the expanded flag. A click on the bottom row reaches the card through its
 * event filter, which queues the flip for the event loop; the flip changes the flag and fills the
 * column again. Texts pass through one helper that escapes them and picks a readable ink, while
 * the finding chips are painted by a small widget whose height and painting come from the same box
 * computation.
 */
#include "analysis/ui/coach_insight_card.h"

#include "shell/readable_ink.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/own_font.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::analysis
{

namespace
{

const QColor kCoachAccent(0x58, 0xA6, 0xFF);
// Both the card's painted background and the default face that text inks are judged against, so a
// change here moves the two together.
const QColor kCoachPanel(0x16, 0x1B, 0x22);
// A section tile's faint light fill over the panel.
const QColor kCoachTileFill(255, 255, 255, 8);
// The limits are applied with mid(0, n), which takes a shorter list whole.
constexpr int kChipLimit = 3;
constexpr int kActionItemLimit = 3;
constexpr int kChipSpacing = 6;
constexpr int kChipRunSpacing = 4;
// Counted on both sides of a title: an advance of 60 gives a chip 60 + 2 * 8 + 4 = 80 wide.
constexpr int kChipPadX = 8;
constexpr int kChipPadY = 4;
// Room over a title's own advance, so a title that fits is never cut short.
constexpr int kChipSlack = 4;

// The alpha comes from the argument and the colour's own is ignored: the accent at 0.25 is written
// as rgba(88, 166, 255, 0.25).
QString coachRgbaText(const QColor& colour, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(alpha, 'f', 2));
}

// A text of the card in its colour, as the label's own sheet: the application's sheet and a host
// page's (the light match report writes every label in its dark ink) outweigh a palette colour. The
// colour is taken only as far as it must be to read on the face behind it, which the card draws
// itself wherever it is shown.
QLabel* cardText(const QString& text, const QString& name, const QColor& colour, int pixelSize, int weight,
    double lineHeight, QWidget* parent, const QColor& face = kCoachPanel)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Rich text carries the line height, which is set through the div's style.
    label->setTextFormat(Qt::RichText);
    // Escaping comes before the newlines turn into break tags, so markup characters in the text
    // show as typed while the inserted breaks still work. The text is joined on after arg has run,
    // so a percent sign followed by a digit in it is not taken for a placeholder. A line height of
    // 1.2 is written as 120%.
    label->setText(QStringLiteral("<div style=\"white-space: pre-wrap; line-height: %1%;\">")
                       .arg(qRound(lineHeight * 100.0))
        + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</div>"));
    // The plain text, since the label's own text now holds markup.
    label->setAccessibleName(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    shell::setOwnFont(label, font);
    // The ink is picked after size and weight are set, because the font is one of the things it
    // depends on.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(shell::readableInkOn(colour, face, font).name()));
    return label;
}

// The finding chips in a wrapping row, painted here so their colours are exactly the severity's.
class CoachChipRow : public QWidget
{
public:
    CoachChipRow(QList<CoachFinding> findings, QWidget* parent)
        : QWidget(parent)
        , m_findings(std::move(findings))
    {
        setObjectName(QStringLiteral("coachChipRow"));
        // Measuring and painting both read font(), so the chip font has to be the widget's own
        // before the first layout asks for a height.
        QFont chipFont = font();
        chipFont.setPixelSize(11);
        chipFont.setWeight(QFont::DemiBold);
        shell::setOwnFont(this, chipFont);
        // Wrapping makes the height depend on the width, which the layout learns from this flag;
        // Maximum keeps the row from being stretched past its hint.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // Runs are laid downwards, so the last box is the lowest. QRect::bottom() is top + height - 1,
    // hence the one added back: with boxes 22 high in two runs the last starts at 26, its bottom
    // is 47 and the row is 48 high. No findings give 0.
    int heightForWidth(int width) const override
    {
        const QList<QRect> boxes = chipBoxes(width);
        return boxes.isEmpty() ? 0 : boxes.last().bottom() + 1;
    }
    QSize sizeHint() const override { return { 240, heightForWidth(240) }; }
    // Measured at the present width, but at least 40, so a row wide enough for one run does not
    // ask for the height of several.
    QSize minimumSizeHint() const override { return { 40, heightForWidth(std::max(width(), 40)) }; }

    // Where each chip sits at the width, in the row's coordinates.
    QList<QRect> chipBoxes(int width) const
    {
        const QFontMetrics metrics(font());
        QList<QRect> boxes;
        int x = 0;
        int y = 0;
        const int h = metrics.height() + 2 * kChipPadY;
        for (const CoachFinding& finding : m_findings) {
            // A chip is cut to the row's width, and its title is then elided when painted. The
            // inner max keeps the box at least one pixel wide for a zero or negative width.
            const int w = std::min(
                metrics.horizontalAdvance(finding.title) + 2 * kChipPadX + kChipSlack, std::max(width, 1));
            // The test for x > 0 keeps a chip as wide as the row from leaving an empty run above
            // it. At width 200, chips of 120, 70 and 90 go thus: the second spans 126 to 196 and
            // fits, the third would start at 202 and wraps.
            if (x > 0 && x + w > width) {
                x = 0;
                y += h + kChipRunSpacing;
            }
            boxes.append(QRect(x, y, w, h));
            x += w + kChipSpacing;
        }
        return boxes;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QRect> boxes = chipBoxes(width());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const QColor colour = findingSeverityColour(m_findings[i].severity);
            QColor fill = colour;
            fill.setAlphaF(0.10);
            QColor border = colour;
            border.setAlphaF(0.30);
            // Half a pixel inwards puts the one-pixel pen on pixel centres, so the border stays
            // sharp and inside the box.
            const QRectF box = QRectF(boxes[i]).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(border, 1.0));
            painter.setBrush(fill);
            painter.drawRoundedRect(box, 6, 6);
            // The fill is mostly transparent, so the ink is judged against the fill as shown over
            // the panel, not against the fill alone.
            painter.setPen(shell::readableInkOn(colour, shell::shownFace(fill, kCoachPanel), font()));
            // A title that fits has the slack to spare: in the chip of 80 it may take 80 - 16 = 64
            // for its 60.
            painter.drawText(boxes[i].adjusted(kChipPadX, 0, -kChipPadX, 0), Qt::AlignCenter,
                QFontMetrics(font()).elidedText(
                    m_findings[i].title, Qt::ElideRight, boxes[i].width() - 2 * kChipPadX));
        }
    }

private:
    QList<CoachFinding> m_findings;
};

} // namespace

// A value outside the named ones falls through the switch to the last return and gets the mild
// colour.
QColor findingSeverityColour(FindingSeverity severity)
{
    switch (severity) {
    case FindingSeverity::severe:
        return QColor(0xF8, 0x51, 0x49);
    case FindingSeverity::moderate:
        return QColor(0xFF, 0x6B, 0x35);
    case FindingSeverity::mild:
        return QColor(0xD2, 0x99, 0x22);
    }
    return QColor(0xD2, 0x99, 0x22);
}

// The table holds pointers into the sections passed in, which are used only during the call; the
// texts are copied into the result.
QList<std::pair<QString, QString>> CoachInsightCard::sectionTiles(const CoachingSections& sections)
{
    const std::pair<const char*, const std::optional<QString>*> order[] = {
        { "Performance", &sections.performance },
        { "Directional Analysis", &sections.directional },
        { "Technique Finding", &sections.technique },
        { "Endurance", &sections.endurance },
        { "Shot Rhythm", &sections.rhythm },
        { "Break Recovery", &sections.breakRecovery },
        { "vs 688K ISSF Shots", &sections.vsBaseline },
        { "Session Trends", &sections.sessionTrends },
    };
    QList<std::pair<QString, QString>> tiles;
    for (const auto& [label, text] : order) {
        // Only presence is tested: a missing section gets no tile, while one holding an empty text
        // still does.
        if (*text) {
            tiles.append({ QString::fromLatin1(label), **text });
        }
    }
    return tiles;
}

CoachInsightCard::CoachInsightCard(InstantAnalysis analysis, QWidget* parent)
    : QFrame(parent)
    , m_analysis(std::move(analysis))
{
    setObjectName(QStringLiteral("coachInsightCard"));
    // The card's face follows its class, not its name: a host names the card for its own use (the
    // match report calls it reportCoachCard), and the dark panel its texts are coloured for stays
    // under them on the light report too. The rows that only lay the card out stay clear: the
    // application's look paints plain widgets in the page's dark, a band across the card's face.
    setStyleSheet(QStringLiteral(
        "tarvex--analysis--CoachInsightCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
        " tarvex--analysis--CoachInsightCard .QWidget { background: transparent; }")
                      .arg(kCoachPanel.name(), coachRgbaText(kCoachAccent, 0.25)));
    // Made once and kept for the card's life; a rebuild empties it but does not replace it.
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(14, 12, 14, 12);
    m_body->setSpacing(8);
    rebuild();
}

// Does nothing when the analysis has no sections, as there is nothing to expand. It deletes the
// toggle row by way of the rebuild, so it must not run inside that row's own event handling.
void CoachInsightCard::toggle()
{
    if (!m_analysis.sections) {
        return;
    }
    m_expanded = !m_expanded;
    rebuild();
}

bool CoachInsightCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toggleRow && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is in the row's coordinates, so a press that is dragged off the row before
        // the release does not flip the card.
        if (mouse->button() == Qt::LeftButton && m_toggleRow->rect().contains(mouse->position().toPoint())) {
            // The row is among the widgets the rebuild replaces.
            QTimer::singleShot(0, this, [this] { toggle(); });
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CoachInsightCard::rebuild()
{
    // A taken item belongs to the taker, so the widget and its item are deleted separately; the
    // closing stretch has an item but no widget. Labels and layouts inside a row go with their
    // parent. Deleting at once means no old child is still found under an object name that the new
    // ones reuse.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            delete widget;
        }
        delete item;
    }
    // The old row was deleted just above, so the pointer is cleared before the filter can compare
    // against it. It stays null for an analysis without sections.
    m_toggleRow = nullptr;
    const QColor grey = shell::darkPalette.mutedText;

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("coachCardHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(6);
    // The brain sign, painted in the accent: a text dot read as no sign at all.
    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("coachCardIcon"));
    icon->setPixmap(shell::kitIcon(shell::KitIcon::psychology, kCoachAccent, 18).pixmap(18, 18));
    auto* name = cardText(QStringLiteral("Mentorix"), QStringLiteral("coachCardName"), kCoachAccent, 13,
        QFont::Bold, 1.0, header);
    auto* badge = new QLabel(QStringLiteral("INSTANT"), header);
    badge->setObjectName(QStringLiteral("coachCardBadge"));
    badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 2px 6px; "
                       "font-weight: bold; font-size: 10px; }")
            .arg(kCoachAccent.name(), coachRgbaText(kCoachAccent, 0.15)));
    headerRow->addWidget(icon);
    headerRow->addWidget(name);
    headerRow->addStretch(1);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    m_body->addWidget(header);

    m_body->addWidget(cardText(m_analysis.headline, QStringLiteral("coachCardHeadline"),
        shell::darkPalette.text, 17, QFont::Bold, 1.2, this));

    // The summary gives way to the tiles when the card is open; the headline above stays in both
    // states.
    if (!m_expanded) {
        m_body->addWidget(cardText(
            m_analysis.summary, QStringLiteral("coachCardSummary"), grey, 12, QFont::Normal, 1.3, this));
    }

    if (m_expanded && m_analysis.sections) {
        for (const auto& [label, text] : sectionTiles(*m_analysis.sections)) {
            auto* tile = new QFrame(this);
            tile->setObjectName(QStringLiteral("coachSectionTile"));
            // Keeps the label in its own spelling, as the title shows it in capitals.
            tile->setProperty("sectionLabel", label);
            // The name selector keeps fill and border off the labels inside, which are QFrames
            // too. The 0.03 here is close to the alpha 8 of kCoachTileFill (0.03 * 255 = 7.65),
            // which the inks are judged by, so the two change together.
            tile->setStyleSheet(
                QStringLiteral("QFrame#coachSectionTile { background: rgba(255, 255, 255, 0.03); "
                               "border: 1px solid rgba(255, 255, 255, 0.06); border-radius: 8px; }"));
            auto* column = new QVBoxLayout(tile);
            column->setContentsMargins(10, 8, 10, 8);
            column->setSpacing(4);
            const QColor tileFace = shell::shownFace(kCoachTileFill, kCoachPanel);
            auto* title = cardText(label.toUpper(), QStringLiteral("coachSectionTitle"), kCoachAccent, 10,
                QFont::Bold, 1.0, tile, tileFace);
            // cardText takes no letter spacing, so its finished font is fetched, widened and set
            // again.
            QFont titleFont = title->font();
            titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            shell::setOwnFont(title, titleFont);
            column->addWidget(title);
            column->addWidget(cardText(
                text, QStringLiteral("coachSectionText"), grey, 12, QFont::Normal, 1.5, tile, tileFace));
            m_body->addWidget(tile);
        }
    }

    // Chips appear in both states. Without findings no row is added, so no doubled spacing shows.
    if (!m_analysis.findings.isEmpty()) {
        m_body->addWidget(new CoachChipRow(m_analysis.findings.mid(0, kChipLimit), this));
    }

    if (m_expanded && !m_analysis.actionItems.isEmpty()) {
        for (const QString& item : m_analysis.actionItems.mid(0, kActionItemLimit)) {
            auto* row = new QWidget(this);
            row->setObjectName(QStringLiteral("coachActionRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            // Aligned to the top so the arrow stays beside the first line when the item wraps.
            line->addWidget(cardText(QStringLiteral("\u2192"), QStringLiteral("coachActionArrow"),
                                kCoachAccent, 12, QFont::Bold, 1.0, row),
                0, Qt::AlignTop);
            line->addWidget(
                cardText(item, QStringLiteral("coachActionItem"), grey, 12, QFont::Normal, 1.4, row), 1);
            m_body->addWidget(row);
        }
    }

    if (m_analysis.sections) {
        m_toggleRow = new QWidget(this);
        m_toggleRow->setObjectName(QStringLiteral("coachCardToggle"));
        m_toggleRow->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(m_toggleRow);
        line->setContentsMargins(0, 4, 0, 0);
        line->setSpacing(4);
        line->addStretch(1);
        line->addWidget(cardText(m_expanded ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"),
            QStringLiteral("coachCardToggleIcon"), kCoachAccent, 12, QFont::Bold, 1.0, m_toggleRow));
        line->addWidget(
            cardText(m_expanded ? QStringLiteral("Show Less") : QStringLiteral("View Full Analysis"),
                QStringLiteral("coachCardToggleText"), kCoachAccent, 12, QFont::DemiBold, 1.0, m_toggleRow));
        line->addStretch(1);
        // The labels let the mouse through, so a click on the arrow or the words lands on the row,
        // which is what the filter watches. This has to come after the labels are added, since
        // findChildren sees only those already there.
        for (QWidget* child : m_toggleRow->findChildren<QWidget*>()) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Needed on each rebuild, because the row is a new widget every time.
        m_toggleRow->installEventFilter(this);
        m_body->addWidget(m_toggleRow);
    }
    // A card taller than its rows keeps them together at the top.
    m_body->addStretch(1);
}

} // namespace tarvex::analysis

#include "moc_coach_insight_card.cpp"
