/*
 * Lays out a training certificate as a card of labels and paints the card's face behind them. Both
 * constructors fix the layout and the stage colour first and then call build(), which fills one
 * column from top to bottom, leaving out the parts the certificate has no data for. The full
 * layout is light and can carry a photo, the compact one is dark and can carry a subtitle.
 * cardFace() gives the background to build() for choosing readable inks and to paintEvent() for
 * filling the card, so the two must keep using the same source.
 */
#include "modes/academy/ui/certificate_card.h"

#include "modes/academy/certificate_texts.h"
#include "modes/academy/ui/academy_label.h"
#include "shell/ui/readable_text.h"
#include "training/event_type.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

// The parent owns the label. Text is centred and wrapped by default, and callers that need a
// column edge, such as the journey rows, set the alignment again afterwards. The name may be empty
// for labels that nobody looks up.
QLabel* certificateLabel(const QString& text, const QString& style, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

// The photo cropped to a circle with a ring in the stage colour; none when the file does not load.
std::optional<QPixmap> certificatePhoto(const QString& path, const QColor& ring, int edge)
{
    QPixmap source;
    if (path.isEmpty() || !source.load(path) || source.isNull()) {
        return std::nullopt;
    }
    // Expanding makes the shorter side fit the edge and lets the longer one overhang. At an edge
    // of 96 a 200 x 100 photo becomes 192 x 96 and is drawn from x = (96 - 192) / 2 = -48, which
    // crops both sides equally.
    source = source.scaled(edge, edge, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap round(edge, edge);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    // The 3-pixel ring reaches 1.5 pixels outside this circle, so the inset of 2 keeps it whole
    // within the pixmap.
    circle.addEllipse(QRectF(2, 2, edge - 4, edge - 4));
    painter.setClipPath(circle);
    painter.drawPixmap((edge - source.width()) / 2, (edge - source.height()) / 2, source);
    // Clipping ends before the ring is drawn; otherwise the outer half of its stroke would be cut
    // away.
    painter.setClipping(false);
    painter.setPen(QPen(ring, 3));
    painter.drawEllipse(QRectF(2, 2, edge - 4, edge - 4));
    return round;
}

// A figure's mark: the kit's sign in the text's ink, or the plain-type glyph where the kit has none.
QLabel* certificateMark(const std::optional<shell::KitIcon>& sign, const QString& glyph, const QString& text,
    QWidget* parent, const QString& name)
{
    // A sign wins over the glyph, which is then ignored. The parameter called text is a colour
    // such as #1F2937, not words.
    if (sign) {
        return academySignLabel(*sign, QColor(text), 20, parent, name);
    }
    return certificateLabel(glyph, QStringLiteral("font-size: 16px; color: %1;").arg(text), parent, name);
}

// Stacks the mark, the value and the caption. The object name goes to the value's label and the
// mark gets it with "Sign" added, so certificate_streak comes with certificate_streakSign; the
// caption stays unnamed.
QWidget* certificateFigure(const std::optional<shell::KitIcon>& sign, const QString& glyph,
    const QString& caption, const QString& value, const QString& text, QWidget* parent, const QString& name)
{
    auto* figure = new QWidget(parent);
    auto* column = new QVBoxLayout(figure);
    column->setContentsMargins(4, 0, 4, 0);
    column->addWidget(
        certificateMark(sign, glyph, text, figure, name + QStringLiteral("Sign")), 0, Qt::AlignHCenter);
    column->addWidget(certificateLabel(
        value, QStringLiteral("font-weight: bold; font-size: 16px; color: %1;").arg(text), figure, name));
    column->addWidget(
        certificateLabel(caption, QStringLiteral("font-size: 11px; color: %1;").arg(text), figure, {}));
    return figure;
}

QFrame* certificateRule(QWidget* parent, bool vertical, const QColor& colour)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return rule;
}

} // namespace

QColor certificateStageColour(modes::TXTrainerStage stage)
{
    // Without a default branch a compiler can warn when a new stage has no case. A value outside
    // the enum drops through to the beginner's green.
    switch (stage) {
    case modes::TXTrainerStage::beginner:
        return QColor(QStringLiteral("#22C55E"));
    case modes::TXTrainerStage::amateur:
        return QColor(QStringLiteral("#F97316"));
    case modes::TXTrainerStage::pro:
        return QColor(QStringLiteral("#3B82F6"));
    case modes::TXTrainerStage::champion:
        return QColor(QStringLiteral("#A855F7"));
    }
    return QColor(QStringLiteral("#22C55E"));
}

shell::KitIcon certificateSign(CertificateIcon icon)
{
    // Built like the stage switch: a value outside the enum ends at the trophy.
    switch (icon) {
    case CertificateIcon::trophy:
        return shell::KitIcon::trophy;
    case CertificateIcon::stars:
        return shell::KitIcon::stars;
    case CertificateIcon::medal:
        return shell::KitIcon::medal;
    case CertificateIcon::risingArrow:
        return shell::KitIcon::trendingUp;
    case CertificateIcon::flag:
        return shell::KitIcon::flag;
    case CertificateIcon::replay:
        return shell::KitIcon::refresh;
    case CertificateIcon::ball:
        return shell::KitIcon::ball;
    }
    return shell::KitIcon::trophy;
}

// This constructor is the only way to give a card a subtitle, and it fixes the compact layout, the
// one that shows it.
CertificateCard::CertificateCard(
    const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_layout(Layout::compact)
    , m_colour(certificateStageColour(certificate.stage))
{
    build(certificate, subtitle);
}

CertificateCard::CertificateCard(
    const modes::TXTrainerCertificate& certificate, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_colour(certificateStageColour(certificate.stage))
{
    // The layout and the colour must be set by now, since build() reads both, directly and through
    // cardFace().
    build(certificate, std::nullopt);
}

void CertificateCard::build(
    const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle)
{
    setObjectName(QStringLiteral("certificate_card"));
    const bool full = m_layout == Layout::full;
    const QString text = full ? QStringLiteral("#1F2937") : QStringLiteral("#F3F4F6");
    const QString muted = full ? QStringLiteral("#4B5563") : QStringLiteral("#D1D5DB");
    const QString colour = m_colour.name();
    // The stage colour as words and signs on the card's own face: on the light card a green or an
    // orange reads under 3 : 1, so they take its hue darkened (lightened on the dark card) until they
    // read; outlines and stripes keep the colour itself.
    const QString ink = shell::readableInkOn(m_colour, cardFace()).name();
    auto* column = new QVBoxLayout(this);
    // The top and bottom margins of 20 keep the contents clear of the painted stripes, which end 8
    // pixels from the edge.
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    // The type's kit sign in the stage ink inside the ring of the stage colour.
    auto* badge = certificateLabel({},
        QStringLiteral("border: 3px solid %1; border-radius: 32px; min-width: 64px; min-height: 64px; "
                       "max-width: 64px; max-height: 64px;")
            .arg(colour),
        this, QStringLiteral("certificate_badge"));
    // The badge was made with empty text because a QLabel holds either text or a pixmap, and
    // setting one clears the other.
    badge->setPixmap(
        shell::kitIcon(certificateSign(certificateIcon(certificate.certificateType)), QColor(ink), 36)
            .pixmap(36, 36));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(certificateLabel(certificateTitle(certificate),
        QStringLiteral("font-weight: bold; font-size: 20px; color: %1;").arg(text), this,
        QStringLiteral("certificate_title")));
    // A subtitle of nothing but spaces is dropped, so it leaves no empty line; any other is shown
    // as given, without trimming.
    if (!full && subtitle && !subtitle->trimmed().isEmpty()) {
        column->addWidget(
            certificateLabel(*subtitle, QStringLiteral("font-size: 14px; color: %1;").arg(muted), this,
                QStringLiteral("certificate_subtitle")));
    }
    // The words take the readable ink and the outline the plain stage colour. The alignment keeps
    // the outlined box at its own width instead of stretching it across the card.
    column->addWidget(
        certificateLabel(training::eventFullName(certificate.eventType),
            QStringLiteral("font-size: 12px; color: %1; border: 1px solid %2; border-radius: 10px; "
                           "padding: 2px 10px;")
                .arg(ink, colour),
            this, QStringLiteral("certificate_event")),
        0, Qt::AlignHCenter);

    auto* divider = new QHBoxLayout;
    // Equal stretch on both rules keeps the star in the middle at any card width.
    divider->addWidget(certificateRule(this, false, m_colour), 1);
    divider->addWidget(academySignLabel(
        shell::KitIcon::star, QColor(ink), 16, this, QStringLiteral("certificate_divider_star")));
    divider->addWidget(certificateRule(this, false, m_colour), 1);
    column->addLayout(divider);

    if (full && certificate.playerPhotoPath) {
        constexpr int edge = 96;
        auto* photo = new QLabel(this);
        photo->setObjectName(QStringLiteral("certificate_photo"));
        photo->setAlignment(Qt::AlignCenter);
        photo->setFixedSize(edge, edge);
        if (const std::optional<QPixmap> picture
            = certificatePhoto(*certificate.playerPhotoPath, m_colour, edge)) {
            // The loaded picture already has its ring painted in, so this branch sets no border.
            photo->setPixmap(*picture);
        } else {
            // A file that cannot be read: the kit's person sign in the card's text ink stands in.
            photo->setPixmap(shell::kitIcon(shell::KitIcon::person, QColor(text), 56).pixmap(56, 56));
            photo->setProperty("personIcon", true);
            photo->setStyleSheet(QStringLiteral("border: 3px solid %1; border-radius: 48px;").arg(colour));
        }
        column->addWidget(photo, 0, Qt::AlignHCenter);
    }

    column->addWidget(certificateLabel(certificateMessage(certificate),
        QStringLiteral(
            "font-style: italic; font-size: 14px; color: %1; border: 1px solid %2; border-radius: 8px; "
            "padding: 10px;")
            .arg(text, colour),
        this, QStringLiteral("certificate_message")));

    auto* figures = new QHBoxLayout;
    // The three figures share the width equally through a stretch of 1 each, while the rules
    // between them get none.
    figures->addWidget(
        certificateFigure(shell::KitIcon::trendingUp, {}, QStringLiteral("Streak"),
            certificateStreakText(certificate), text, this, QStringLiteral("certificate_streak")),
        1);
    figures->addWidget(certificateRule(this, true, QColor(muted)));
    figures->addWidget(
        certificateFigure(shell::KitIcon::check, {}, QStringLiteral("Accuracy"),
            certificateAccuracyText(certificate), text, this, QStringLiteral("certificate_accuracy")),
        1);
    figures->addWidget(certificateRule(this, true, QColor(muted)));
    figures->addWidget(
        certificateFigure(std::nullopt, QStringLiteral("◎"), QStringLiteral("Threshold"),
            certificateThresholdText(certificate), text, this, QStringLiteral("certificate_threshold")),
        1);
    column->addLayout(figures);

    // When there is no next challenge, the whole box is left out.
    if (const std::optional<QString> next = nextChallengeText(certificate)) {
        // The next challenge in a box of the stage colour, led by the kit's arrow in the text's ink.
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("certificate_next_box"));
        // The selector names the box because a QLabel is a QFrame too and style sheets pass down
        // to children: a plain border rule would also frame the arrow and the words.
        box->setStyleSheet(QStringLiteral(
            "#certificate_next_box { background: transparent; border: 1px solid %1; border-radius: 8px; }")
                               .arg(colour));
        auto* boxLine = new QHBoxLayout(box);
        boxLine->setContentsMargins(8, 8, 8, 8);
        // This stretch and its twin at the end of the line hold the arrow and the words together
        // in the middle of the box.
        boxLine->addStretch(1);
        boxLine->addWidget(academySignLabel(shell::KitIcon::arrowRight, QColor(text), 16, box,
            QStringLiteral("certificate_next_challengeSign")));
        boxLine->addWidget(certificateLabel(*next, QStringLiteral("font-size: 13px; color: %1;").arg(text),
            box, QStringLiteral("certificate_next_challenge")));
        boxLine->addStretch(1);
        column->addWidget(box);
    }
    column->addWidget(certificateLabel(certificateAchievedText(certificate),
        QStringLiteral("font-style: italic; font-size: 12px; color: %1;").arg(muted), this,
        QStringLiteral("certificate_achieved")));

    // The heading is made only together with a journey, so it cannot stand over nothing.
    if (const auto journey = certificateJourney(certificate)) {
        column->addWidget(certificateLabel(QStringLiteral("Your Training Journey"),
            QStringLiteral("font-weight: bold; font-size: 14px; color: %1;").arg(text), this,
            QStringLiteral("certificate_journey_heading")));
        for (const CertificateJourneyRow& row : *journey) {
            auto* line = new QHBoxLayout;
            // The level's tick: the kit's check in the ink that reads on the level's colour disc.
            const QColor disc = certificateStageColour(row.stage);
            // A radius of 9 on a side of 18 makes the disc round, and the 14-pixel check leaves a
            // margin of 2 around it. The disc has the colour of the row's own stage, not of the
            // certificate's.
            auto* tick = certificateLabel({},
                QStringLiteral(
                    "background: %1; border-radius: 9px; min-width: 18px; max-width: 18px; min-height: 18px; "
                    "max-height: 18px;")
                    .arg(disc.name()),
                this, QStringLiteral("certificate_journey_tick"));
            tick->setPixmap(shell::kitIcon(shell::KitIcon::check, shell::readableTextOn(disc, cardFace()), 14)
                                .pixmap(14, 14));
            line->addWidget(tick);
            auto* name = certificateLabel(row.name, QStringLiteral("font-size: 13px; color: %1;").arg(text),
                this, QStringLiteral("certificate_journey_row"));
            // The centred default is overridden here and for the date. With the stretch on the
            // name, the names line up at the left and the dates at the right.
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->addWidget(name, 1);
            auto* date = certificateLabel(row.date, QStringLiteral("font-size: 13px; color: %1;").arg(muted),
                this, QStringLiteral("certificate_journey_date"));
            date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(date);
            column->addLayout(line);
        }
    }
}

QColor CertificateCard::cardFace() const
{
    // The result depends on m_layout alone. A changed face colour also changes which inks build()
    // picks, so the fixed text colours there need checking against it.
    return m_layout == Layout::full ? QColor(QStringLiteral("#FFFFFF")) : QColor(QStringLiteral("#111827"));
}

void CertificateCard::paintEvent(QPaintEvent* event)
{
    // Qt paints child widgets after their parent, so the labels end up on top of the face drawn
    // here.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 leaves room for the outer half of the 2-pixel outline, which would otherwise
    // be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(m_colour, 2));
    painter.setBrush(cardFace());
    painter.drawRoundedRect(box, 16, 16);
    // The gradient is laid across the whole box, so the top and bottom stripes show the same run
    // from lighter to darker.
    QLinearGradient stripe(box.topLeft(), box.topRight());
    stripe.setColorAt(0, m_colour.lighter(130));
    stripe.setColorAt(1, m_colour.darker(130));
    // The outline pen must be off by now, or both stripes would get a border of their own.
    painter.setPen(Qt::NoPen);
    painter.setBrush(stripe);
    // Starting 12 pixels in keeps the stripes all but clear of the 16-pixel corner curves. On a
    // card 400 pixels wide the box is 396 wide, and each stripe runs from x = 14 for 372 pixels.
    painter.drawRect(QRectF(box.left() + 12, box.top(), box.width() - 24, 6));
    painter.drawRect(QRectF(box.left() + 12, box.bottom() - 6, box.width() - 24, 6));
}

} // namespace tarvex::academy

#include "moc_certificate_card.cpp"
