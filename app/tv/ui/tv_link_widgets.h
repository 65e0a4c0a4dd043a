#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvex::tv
{

class TvWsClient;

// LIVE or OFFLINE after the link's connected flag.
class TvLinkBadge : public QWidget
{
    Q_OBJECT

public:
    explicit TvLinkBadge(TvWsClient* client, QWidget* parent = nullptr);

    void setClient(TvWsClient* client);
    QString word() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<TvWsClient> m_client;
    QMetaObject::Connection m_changed;
    QLabel* m_word = nullptr;
    QWidget* m_dot = nullptr;
};

// The layer over a TV view while its link is down: it takes every touch and offers the way back
// to the start screen when the view gives one.
class TvReconnectOverlay : public QWidget
{
    Q_OBJECT

public:
    TvReconnectOverlay(TvWsClient* client, std::function<void()> mainMenu, QWidget* covered);

    void setClient(TvWsClient* client);
    void setMainMenu(std::function<void()> mainMenu);
    bool showing() const { return isVisibleTo(parentWidget()); }
    QPushButton* mainMenuButton() const { return m_mainMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<TvWsClient> m_client;
    QMetaObject::Connection m_changed;
    std::function<void()> m_action;
    QPushButton* m_mainMenu = nullptr;
};

// The connection settings sheet's block for a TV: connecting or connected, and the link's role.
class TvConnectionStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TvConnectionStatus(TvWsClient* client, QWidget* parent = nullptr);

    QString stateText() const;
    QString roleText() const;

private:
    void follow();

    QPointer<TvWsClient> m_client;
    QLabel* m_state = nullptr;
    QLabel* m_role = nullptr;
};

} // namespace tarvex::tv
