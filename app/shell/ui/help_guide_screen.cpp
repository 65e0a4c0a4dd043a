/*
 * Builds a searchable list of help topics and keeps it in step with the search text, the chosen
 * category and the application version. Each of these is stored in its member and followed by
 * rebuild(), which recomputes the topics and shows or hides cards. The cards are created once and
 * paired with topics by index from then on, so helpTopics() has to keep its order and length
 * between calls. The version comes from a coroutine that may finish after the screen is gone.
 */
#include "shell/ui/help_guide_screen.h"

#include "shell/ui/readable_text.h"

#include "shell/system_actions.h"
#include "shell/ui/button_text.h"
#include "shell/ui/contact_rows.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/help_topic_card.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/license_page.h"
#include "shell/ui/navigator.h"
#include "shell/ui/palette_notifier.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/side_scroll_area.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// A chosen chip's name in the least darkened white that reads on its accent: on the violet of
// "Events & Modes" neither white nor the theme's dark words reach 4.5 : 1.
QString chipStyle(const QColor& accent)
{
    // Both %1 places take the accent, so an unchecked chip shows it as its border and a checked
    // one as its fill.
    return QStringLiteral("QPushButton { background-color: transparent; color: #C9D1D9; border: 1px solid %1;"
                          " border-radius: 16px; padding: 6px 14px; font-size: 13px; font-weight: 500; }"
                          " QPushButton:checked { background-color: %1; color: %2; }")
        .arg(accent.name(), readableInkOn(Qt::white, accent).name());
}

} // namespace

// The actions are settled in the initialiser list, so a null argument does not reach m_actions.
// m_versionText starts as the pending text because buildCards() already needs a version.
HelpGuideScreen::HelpGuideScreen(
    std::shared_ptr<SystemActions> actions, const SupportContact& contact, QWidget* parent)
    : QWidget(parent)
    , m_actions(orDesktopSystemActions(std::move(actions)))
    , m_contact(contact)
    , m_category(helpCategory::all)
    , m_versionText(QString::fromLatin1(kPendingVersion))
{
    // The object names set here and below are what the # selectors of the style sheet match;
    // renaming one silently drops its rules.
    setObjectName(QStringLiteral("helpGuideScreen"));
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    appThemeData(this);
    setStyleSheet(styleSheet()
        + QStringLiteral(
            " QWidget#helpGuideScreen { background-color: #0D1117; }"
            // The light theme fills every plain widget with its white surface; here the white
            // texts stand on the page's dark background, so the plain widgets let it through.
            " QWidget#helpGuideScreen QWidget { background-color: transparent; }"
            " QWidget#helpGuideScreen QScrollArea, QWidget#helpListContent, QWidget#helpChipRow"
            " { background: transparent; border: none; }"
            " QLabel#helpTitle { color: #FFFFFF; font-size: 20px; font-weight: 600; }"
            " QLabel#helpTopicCount, QLabel#helpNoTopics { color: #8B949E; font-size: 13px; }"
            " QToolButton#helpBack, QToolButton#helpSearchClear { color: #FFFFFF; border: none;"
            " background: transparent; font-size: 18px; }"
            " QWidget#helpSearchBox { background-color: #161B22; border: 1px solid #21262D;"
            " border-radius: 12px; }"
            " QWidget#helpSearchBox QLineEdit { background: transparent; border: none; color: #FFFFFF;"
            " font-size: 14px; padding: 8px 0px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 16, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("helpBack"));
    back->setText(QStringLiteral("\u2190"));
    connect(back, &QToolButton::clicked, this, [this] {
        // Looked up at the click rather than at construction, when the screen may not yet sit
        // under a navigator; without one the arrow does nothing.
        if (auto* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    auto* title = new QLabel(tr("Help & Guide"), bar);
    title->setObjectName(QStringLiteral("helpTitle"));
    barLayout->addWidget(back);
    barLayout->addWidget(title, 1);
    layout->addWidget(bar);

    auto* searchBox = new QWidget(this);
    searchBox->setObjectName(QStringLiteral("helpSearchBox"));
    searchBox->setAttribute(Qt::WA_StyledBackground, true);
    auto* searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(12, 0, 8, 0);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("helpSearchField"));
    m_search->setPlaceholderText(tr("Search topics..."));
    // The kit's painted magnifier and cross: the fonts drew the picture characters as colour
    // pictures or empty boxes.
    addSearchSign(m_search, QColor(0x8B, 0x94, 0x9E));
    m_clear = new QToolButton(searchBox);
    m_clear->setObjectName(QStringLiteral("helpSearchClear"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setIcon(kitIcon(KitIcon::close, QColor(Qt::white), kClearSignSize));
    m_clear->setIconSize(QSize(kClearSignSize, kClearSignSize));
    m_clear->hide();
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(m_clear);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(searchBox);
    layout->addLayout(searchRow);
    // Edits by the user and clear() from the cross both arrive here, so the cross needs no rebuild
    // of its own.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuild();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });

    auto* chipScroll = new SideScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("helpChipScroll"));
    auto* chipRow = new QWidget(chipScroll);
    chipRow->setObjectName(QStringLiteral("helpChipRow"));
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(16, 0, 16, 4);
    chipLayout->setSpacing(8);
    m_chips = new QButtonGroup(this);
    m_chips->setExclusive(true);
    QList<HelpCategory> chips { { helpCategory::all, helpNeutralAccent } };
    chips += helpCategories();
    for (const HelpCategory& category : chips) {
        auto* chip = new QPushButton(literalButtonText(category.name), chipRow);
        chip->setObjectName(QStringLiteral("helpChip:") + category.name);
        // The raw name is kept as a property because the caption has gone through
        // literalButtonText() and may differ from it; selectCategory() compares against this.
        chip->setProperty("category", category.name);
        chip->setCheckable(true);
        chip->setChecked(category.name == m_category);
        chip->setStyleSheet(chipStyle(category.accent));
        m_chips->addButton(chip);
        chipLayout->addWidget(chip);
        // The name is copied into the closure, since chips is local to the constructor.
        connect(chip, &QPushButton::clicked, this, [this, name = category.name] { selectCategory(name); });
    }
    chipLayout->addStretch();
    chipScroll->setRow(chipRow);
    layout->addWidget(chipScroll);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("helpTopicCount"));
    m_count->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(m_count);

    auto* listScroll = new QScrollArea(this);
    listScroll->setObjectName(QStringLiteral("helpTopicList"));
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listContent = new QWidget(listScroll);
    listContent->setObjectName(QStringLiteral("helpListContent"));
    m_list = new QVBoxLayout(listContent);
    m_list->setContentsMargins(16, 0, 16, 16);
    m_list->setSpacing(10);
    m_empty = new QLabel(tr("No topics found"), listContent);
    m_empty->setObjectName(QStringLiteral("helpNoTopics"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    // The stretch of 1 outweighs the 0 of the spacer added after the cards, so when nothing
    // matches the message gets the free height and stands in its middle.
    m_list->addWidget(m_empty, 1);
    // Needs m_list, and runs before addStretch() so that the spacer ends up below the cards.
    buildCards();
    m_list->addStretch();
    listScroll->setWidget(listContent);
    layout->addWidget(listScroll, 1);

    connect(&PaletteNotifier::instance(), &PaletteNotifier::changed, this, [this] {
        if (isVisible()) {
            rebuild();
        }
    });

    rebuild();
    // Started last: a QCoro task runs at once up to its first suspension and may even finish
    // there, and its rebuild() needs the widgets made above. The returned task is dropped; the
    // coroutine carries on without it.
    requestVersion();
}

HelpGuideScreen::~HelpGuideScreen() = default;

QList<HelpTopicCard*> HelpGuideScreen::shownCards() const
{
    QList<HelpTopicCard*> shown;
    for (HelpTopicCard* card : m_cards) {
        // isHidden() tells whether the card itself was hidden by rebuild(), so the answer holds
        // before the screen is shown; isVisible() would be false for every card then.
        if (!card->isHidden()) {
            shown << card;
        }
    }
    return shown;
}

QCoro::Task<void> HelpGuideScreen::requestVersion()
{
    // The screen can be destroyed while the coroutine waits. self notices that, and the local copy
    // of the shared pointer keeps the actions alive for the pending call.
    QPointer<HelpGuideScreen> self(this);
    const std::shared_ptr<SystemActions> actions = m_actions;
    QString text;
    try {
        const AppVersionInfo info = co_await actions->appVersion();
        text = info.text();
    } catch (const std::exception&) {
        text = QString::fromLatin1(kUnknownVersion);
    }
    // The answer stays in a local until this check; members may be touched only after it.
    if (!self) {
        co_return;
    }
    m_versionText = text;
    rebuild();
}

QColor HelpGuideScreen::licensesInk()
{
    return appLightScheme().onPrimary;
}

void HelpGuideScreen::buildCards()
{
    // Cards go into m_cards and the list in topic order, which rebuild() relies on. This must run
    // only once, as a second call would add every card again.
    for (const HelpTopic& topic : helpTopics(m_versionText, m_contact)) {
        HelpTopicCard* card = nullptr;
        // Topics are told apart by title; one that matches neither constant gets a plain card with
        // no extra widget.
        if (topic.title == helpTopicTitle::contactSupport) {
            card = new HelpTopicCard(
                topic, HelpTopicCard::Content::extraOnly, new ContactRows(m_actions, m_contact));
        } else if (topic.title == helpTopicTitle::openSourceLicenses) {
            auto* button = new QPushButton(tr("View Licenses"));
            // The kit's book in the button's words' colour beside the caption.
            button->setIcon(kitIcon(KitIcon::book, licensesInk(), kLicensesSignSize));
            button->setIconSize(QSize(kLicensesSignSize, kLicensesSignSize));
            button->setObjectName(QStringLiteral("viewLicensesButton"));
            // m_versionText is read at the click, so the page gets the version known by then.
            connect(button, &QPushButton::clicked, this, [this] { LicensePage::open(this, m_versionText); });
            card = new HelpTopicCard(topic, HelpTopicCard::Content::bodyAndExtra, button);
        } else {
            card = new HelpTopicCard(topic);
        }
        m_cards << card;
        m_list->addWidget(card);
    }
}

void HelpGuideScreen::selectCategory(const QString& category)
{
    m_category = category;
    for (QAbstractButton* chip : m_chips->buttons()) {
        // setChecked() does not emit clicked(), so this cannot lead back here. In an exclusive
        // group, checking one chip is what unchecks the former one.
        chip->setChecked(chip->property("category").toString() == category);
    }
    rebuild();
}

void HelpGuideScreen::rebuild()
{
    const QList<HelpTopic> topics = helpTopics(m_versionText, m_contact);
    int shown = 0;
    // Bounded by both lists, so a difference in length cannot index past either end.
    for (int i = 0; i < m_cards.size() && i < topics.size(); ++i) {
        HelpTopicCard* card = m_cards.at(i);
        // Only a card whose topic changed is refilled, for instance when the version replaces
        // "..."; typing in the search field leaves the contents alone.
        if (!(card->topic() == topics.at(i))) {
            card->setTopic(topics.at(i));
        }
        const bool matches = topicMatches(topics.at(i), m_query, m_category);
        card->setHidden(!matches);
        shown += matches ? 1 : 0;
    }
    m_clear->setVisible(!m_query.isEmpty());
    // Three matching cards give "3 topics"; with none the label reads "0 topics" and the message
    // below appears.
    m_count->setText(QString::number(shown) + QStringLiteral(" topics"));
    m_empty->setVisible(shown == 0);
}

} // namespace tarvex::shell

#include "moc_help_guide_screen.cpp"
