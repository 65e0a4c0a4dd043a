#pragma once

#include "shell/help_topics.h"
#include "shell/ui/icon_kit.h"

#include <QWidget>

#include <optional>

class QLabel;
class QFrame;

namespace tarvex::shell
{

// One topic of the Help & Guide: collapsed it shows the icon, the title and
// the category with the subtitle; a tap opens the content below a divider,
// another tap closes it. The content is the body text, an extra widget
// under it, or the extra widget alone.
class HelpTopicCard : public QWidget
{
    Q_OBJECT

public:
    enum class Content { body, bodyAndExtra, extraOnly };

    HelpTopicCard(const HelpTopic& topic, Content content = Content::body, QWidget* extra = nullptr,
        QWidget* parent = nullptr);

    const HelpTopic& topic() const { return m_topic; }
    void setTopic(const HelpTopic& topic);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The kit's sign painted for an icon in its category's colour, where it has one.
    static std::optional<KitIcon> sign(HelpIcon icon);
    // The text character shown for an icon without a sign; empty for one with a sign.
    static QString glyph(HelpIcon icon);
    static constexpr int kSignSize = 22;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void elideSubtitle();

    HelpTopic m_topic;
    Content m_content;
    QWidget* m_header;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_category;
    QLabel* m_subtitle;
    QFrame* m_divider;
    QWidget* m_body;
    QLabel* m_bodyText;
    bool m_expanded = false;
    bool m_pressedOnHeader = false;
};

} // namespace tarvex::shell
