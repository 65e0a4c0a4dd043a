#pragma once

#include "shell/system_actions.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace tarvex::accounts::test
{

// The system browser of the tests: it follows the sign-in page's redirects with a plain HTTP
// client, so the authorization server's answer reaches the application's loopback listener.
class TestBrowser : public shell::SystemActions
{
public:
    QList<QUrl> opened;
    // When false the browser takes no link.
    bool takesLinks = true;

    bool canOpenUrl(const QUrl&) override { return takesLinks; }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        if (!takesLinks) {
            return false;
        }
        QNetworkRequest request(url);
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(3);
        QNetworkReply* reply = m_network->get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        return true;
    }
    bool revealFile(const QString&) override { return false; }
    // The last text put on the clipboard.
    QString clipboard;
    void setClipboardText(const QString& text) override { clipboard = text; }
    QCoro::Task<shell::AppVersionInfo> appVersion() override
    {
        co_return shell::AppVersionInfo { QStringLiteral("1.0.0"), QStringLiteral("1") };
    }

private:
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
};

} // namespace tarvex::accounts::test
