#pragma once

#include "shell/help_topics.h"
#include "shell/support_contact.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{

class HelpTopicCard;
class SystemActions;

// The Help & Guide page: a search field, one chip per category and the
// topic cards that pass both filters. It asks for the application's version
// when it opens and shows "..." until the answer.
class HelpGuideScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kPendingVersion = "...";
    static constexpr const char* kUnknownVersion = "unknown";
    // The search field's clear sign.
    static constexpr int kClearSignSize = 18;
    static constexpr int kLicensesSignSize = 18;
    // The View Licenses button's words' colour (the light theme's words on its primary; the screen
    // lets the card's dark face through the button), the ink of its book.
    static QColor licensesInk();

    explicit HelpGuideScreen(std::shared_ptr<SystemActions> actions = nullptr,
        const SupportContact& contact = SupportContact::fromBuild(), QWidget* parent = nullptr);
    ~HelpGuideScreen() override;

    QString query() const { return m_query; }
    QString selectedCategory() const { return m_category; }
    QString versionText() const { return m_versionText; }
    // The cards shown, in list order.
    QList<HelpTopicCard*> shownCards() const;

private:
    QCoro::Task<void> requestVersion();
    void buildCards();
    void selectCategory(const QString& category);
    void rebuild();

    std::shared_ptr<SystemActions> m_actions;
    SupportContact m_contact;
    QString m_query;
    QString m_category;
    QString m_versionText;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QButtonGroup* m_chips = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<HelpTopicCard*> m_cards;
};

} // namespace tarvex::shell
