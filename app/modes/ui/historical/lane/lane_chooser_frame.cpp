/*
 * Supplies the page around a chooser's content and the cards, rows and texts it is made of. open()
 * starts two coroutines, one that waits for the competition data and then calls ready(), and one
 * that reads the shooter's country. The content is not patched in place: after a change of state
 * redraw() empties the column, has build() fill it and sets the start button from canStart().
 * leave() announces the end through left() before the page is popped or deleted, and that signal
 * is what the code that opened the chooser waits for.
 */
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/chooser_loads.h"
#include "players/player_repository.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::historical
{

namespace
{

QString cssOf(const QColor& colour, double opacity)
{
    return lane_display::laneCss(colour, opacity);
}

// A tappable row sized by the content laid out in it: a plain button asks only for its own text's
// height, so its wrapped lines and marks were squeezed to a few pixels.
class LaneChooserRowButton : public QPushButton
{
public:
    // The height is worked out for the width the row has now. If the content asks for 600 by 40
    // pixels but the row is 300 wide and its texts then wrap to a height of 80, the hint is 600 by
    // 80. The larger of the two heights is taken, so a row whose content does not wrap keeps its
    // plain hint.
    QSize sizeHint() const override
    {
        if (layout() == nullptr) {
            return QPushButton::sizeHint();
        }
        const QSize hint = layout()->totalSizeHint();
        const int width = this->width() > 0 ? this->width() : hint.width();
        return { hint.width(), std::max(hint.height(), layout()->totalHeightForWidth(width)) };
    }
    QSize minimumSizeHint() const override
    {
        return layout() != nullptr ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
    }
    // Tells the enclosing column to ask heightForWidth() again when its width changes; without it
    // the row would keep one height while its lines wrap differently.
    bool hasHeightForWidth() const override
    {
        return layout() != nullptr ? layout()->hasHeightForWidth() : QPushButton::hasHeightForWidth();
    }
    int heightForWidth(int width) const override
    {
        return layout() != nullptr ? layout()->totalHeightForWidth(width) : QPushButton::heightForWidth(width);
    }
};

} // namespace

QPushButton* laneChooserHistoryButton(const QString& text, const QString& key)
{
    QPushButton* button = lane_display::lanePageBarButton(text, text, key, nullptr);
    button->setIcon(shell::kitIcon(shell::KitIcon::history, Qt::white, 22));
    button->setIconSize(QSize(22, 22));
    return button;
}

// Leaves the column empty: build() is virtual and the subclass is not constructed yet. The first
// content comes from a redraw() after open().
LaneChooserFrame::LaneChooserFrame(LaneChooserInputs inputs, const QString& title, const QString& tag,
    const QString& startText, const QString& startKey, QWidget* trailing)
    : m_inputs(std::move(inputs))
    , m_tag(tag)
    , m_startColour(kLanePurple)
{
    QVBoxLayout* column = lane_display::lanePageColumn(this, lane_display::laneSurface::background);
    // A trailing widget from the subclass takes the place of the History button. The test reads
    // m_inputs because the inputs argument has been moved from by now.
    if (trailing == nullptr && m_inputs.history) {
        QPushButton* history = laneChooserHistoryButton(
            QStringLiteral("History"), QStringLiteral("historical_chooser_history"));
        connect(history, &QPushButton::clicked, this, [this] {
            // Looked up at the tap, not in advance, because the page is put on a navigator only
            // after it has been constructed.
            if (shell::Navigator* navigator = shell::Navigator::of(this)) {
                m_inputs.history(*navigator);
            }
        });
        trailing = history;
    }
    if (trailing != nullptr) {
        trailing->setParent(this);
    }
    column->addLayout(lane_display::lanePageTitleBar(
        this, title, QStringLiteral("historical_chooser_title"), QStringLiteral("historical_chooser_back"),
        [this] { leave(); }, trailing));
    auto* scroll = new QScrollArea(this);
    // Lets the body follow the viewport's width, which is what makes the word-wrapped labels break
    // at the edge of the screen.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(16, 8, 16, 8);
    m_content->setSpacing(10);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    m_start = new QPushButton(startText, this);
    m_start->setObjectName(startKey);
    m_start->setMinimumHeight(52);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(m_start);
    column->addLayout(bottom);
    connect(m_start, &QPushButton::clicked, this, [this] {
        // Asked again at the tap, since the button's enabled state dates from the last redraw().
        if (canStart()) {
            start();
        }
    });
}

// The returned tasks are dropped and the coroutines run on by themselves, so each one guards the
// page with a QPointer. If no load is needed, ready() has already run when this returns.
void LaneChooserFrame::open()
{
    waitForData();
    readCountry();
}

QCoro::Task<> LaneChooserFrame::waitForData()
{
    QPointer<LaneChooserFrame> self(this);
    if (m_inputs.data != nullptr && !m_inputs.data->isLoaded()) {
        m_loading = true;
        // Calls the subclass's build() before ready() has ever run, so build() must cope with a
        // chooser that holds no data yet.
        redraw();
        QPointer<CompetitionData> data(m_inputs.data);
        co_await data->loadCompetitionData();
        // The shooter may have left during the load. No member may be touched before this check.
        if (!self) {
            co_return;
        }
        // The data can go away during the wait as well. Setting the pointer to null lets ready()
        // take its path without data instead of following a dangling pointer.
        if (!data) {
            m_inputs.data = nullptr;
        }
    }
    // Cleared before ready(), because the redraw that follows from there asks isLoading(), and a
    // value still true would show the bar again and keep the start button off.
    m_loading = false;
    ready();
}

QCoro::Task<> LaneChooserFrame::readCountry()
{
    QPointer<LaneChooserFrame> self(this);
    const QString country
        = co_await historical::readPlayerCountry(m_inputs.players, m_inputs.shooterId, m_tag);
    // The name arrives without a redraw, and starting does not wait for it: until then
    // shooterNation() is empty.
    if (self) {
        m_nation = country;
    }
}

void LaneChooserFrame::redraw()
{
    lane_display::dropLayoutContent(m_content);
    build(m_content);
    // Added after every build, so that a short list stays at the top of the scroll area instead of
    // spreading over it.
    m_content->addStretch(1);
    const bool enabled = canStart();
    m_start->setEnabled(enabled);
    const QColor fill = enabled ? m_startColour : lane_display::laneSurface::raised;
    // White read at 3.5 : 1 on the purple and 2.4 : 1 on the amber across a lane: the words take
    // the ink that reads on the chooser's own colour.
    const QColor ink = enabled ? shell::readableTextOn(fill) : kLaneGrey;
    m_start->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                       " font-size: 16px; font-weight: bold; }")
            .arg(cssOf(fill, 1.0), cssOf(ink, 1.0)));
}

void LaneChooserFrame::leave()
{
    // Sent while the page is still whole, and before the navigator is looked up: a listener may
    // answer by pushing its own page.
    Q_EMIT left();
    shell::Navigator* navigator = shell::Navigator::of(this);
    // pop() takes whatever is on top, so it is used only when that is this page. Covered by
    // another page, or on no navigator, the chooser deletes itself once control is back in the
    // event loop.
    if (navigator != nullptr && navigator->top() == this) {
        navigator->pop();
    } else {
        deleteLater();
    }
}

// The returned card has a vertical layout, so addText() with the card as parent stacks its lines
// from top to bottom.
QWidget* LaneChooserFrame::addCard(
    QVBoxLayout* content, const QString& key, const QColor& accent, double opacity, int width)
{
    auto* card = new QFrame;
    card->setObjectName(key);
    // Picked by a property, not by the key: a key made of data ("… New Delhi_2025-11-08") is no
    // style-sheet name, and the rule would be dropped for the theme's own face.
    card->setProperty("laneChooserCard", true);
    card->setStyleSheet(QStringLiteral(
        "QFrame[laneChooserCard=\"true\"] { background: %1; border: %2px solid %3; border-radius: 12px; }")
                            .arg(cssOf(lane_display::laneSurface::card, 1.0))
                            .arg(width)
                            .arg(cssOf(accent, opacity)));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    content->addWidget(card);
    return card;
}

// Lays the row out from left to right in the order of the calls: sign, texts, then addRowEnd().
// The chosen row gets a 2 pixel border in the accent colour, the others 1 pixel in the neutral
// one.
QPushButton* LaneChooserFrame::addRow(
    QVBoxLayout* content, const QString& key, const QColor& accent, bool selected)
{
    auto* row = new LaneChooserRowButton;
    row->setObjectName(key);
    row->setCursor(Qt::PointingHandCursor);
    // As for the cards: a row's key names a final by its city, spaces and all.
    row->setProperty("laneChooserRow", true);
    row->setStyleSheet(QStringLiteral(
        "QPushButton[laneChooserRow=\"true\"] { background: %1; border: %2px solid %3; border-radius: 12px;"
        " text-align: left; }")
                           .arg(cssOf(lane_display::laneSurface::card, 1.0))
                           .arg(selected ? 2 : 1)
                           .arg(selected ? cssOf(accent, 0.65)
                                         : cssOf(lane_display::laneSurface::border, 1.0)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);
    content->addWidget(row);
    return row;
}

QLabel* LaneChooserFrame::addText(
    QWidget* parent, const QString& text, int pixelSize, const QColor& colour, bool bold, const QString& key)
{
    auto* label = new QLabel(text, parent);
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; background: transparent; border: none;%3")
            .arg(cssOf(colour, 1.0))
            .arg(pixelSize)
            .arg(bold ? QStringLiteral(" font-weight: bold;") : QString()));
    // With no parent the label is neither placed nor owned, and the caller has to add it to a
    // layout, as addError() does.
    if (parent != nullptr && parent->layout() != nullptr) {
        parent->layout()->addWidget(label);
    }
    return label;
}

QLabel* LaneChooserFrame::addSign(QWidget* parent, shell::KitIcon sign, int side, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("laneChooserSign"));
    label->setProperty("kitSign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    label->setFixedSize(side, side);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Mouse events go to the widget beneath, so a tap on the sign counts as a tap on its row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent != nullptr && parent->layout() != nullptr) {
        parent->layout()->addWidget(label);
    }
    return label;
}

QLabel* LaneChooserFrame::addRowEnd(QWidget* row, bool selected, const QColor& accent)
{
    return selected ? addSign(row, shell::KitIcon::check, 18, accent)
                    : addSign(row, shell::KitIcon::chevronRight, 18, kLaneGrey);
}

QPushButton* LaneChooserFrame::signedButton(
    shell::KitIcon sign, const QString& text, const QColor& colour, QWidget* parent, const QString& key)
{
    QPushButton* button = lane_display::tintedButton(QString(), text, colour, parent, key);
    button->setIcon(shell::kitIcon(sign, colour, 18));
    button->setIconSize(QSize(18, 18));
    return button;
}

QWidget* LaneChooserFrame::addBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("laneChooserBox"));
    // The rule names the box by its object name, so it does not spread to the labels inside.
    // Giving the box another name would switch the rule off.
    box->setStyleSheet(QStringLiteral("QWidget#laneChooserBox { background: transparent; }"));
    return box;
}

QWidget* LaneChooserFrame::addRowTexts(QWidget* row)
{
    QWidget* texts = addBox(row);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only a box layout can give the texts a stretch. In a row with any other layout, or none, the
    // column is still a child of the row but is not placed.
    if (auto* line = qobject_cast<QBoxLayout*>(row->layout())) {
        line->addWidget(texts, 1);
    }
    return texts;
}

void LaneChooserFrame::addLoadingIndicator(QVBoxLayout* content)
{
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("historical_chooser_loading"));
    // An equal minimum and maximum of 0 put the bar into Qt's busy mode, which shows movement
    // without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(6);
    content->addWidget(busy);
}

void LaneChooserFrame::addError(QVBoxLayout* content, const QString& text, const QString& key)
{
    QLabel* label = addText(nullptr, text, 15, kLaneError, false, key);
    label->setAlignment(Qt::AlignCenter);
    content->addWidget(label);
}

// Returns the card so that a subclass can add lines of its own below the pitch.
QWidget* LaneChooserFrame::addHeader(QVBoxLayout* content, const QString& key, const QColor& accent,
    const QString& eventLine, const QString& pitch)
{
    QWidget* card = addCard(content, key, accent);
    addText(card, m_inputs.shooterName, 22, lane_display::laneSurface::text, true,
        QStringLiteral("historical_chooser_shooter"));
    addText(card, eventLine, 14, kLaneGrey, false, QStringLiteral("historical_chooser_event"));
    addText(card, pitch, 13, lane_display::laneSurface::muted);
    return card;
}

} // namespace tarvex::historical

#include "moc_lane_chooser_frame.cpp"
