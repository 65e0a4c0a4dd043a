#pragma once

#include <QObject>

namespace tarvex::target
{

// The pager position of a target display, owned by the display's owner so it
// can move the pager; the display follows it and reports user swipes to it.
class TargetPageController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    int currentPage() const { return m_page; }
    // A display shows this controller's pages.
    bool isAttached() const { return m_attachments > 0; }

    void jumpToPage(int page);

    void attach() { ++m_attachments; }
    void detach() { --m_attachments; }

Q_SIGNALS:
    void pageChanged(int page);

private:
    int m_page = 0;
    int m_attachments = 0;
};

} // namespace tarvex::target
