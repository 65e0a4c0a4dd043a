#include "shell/system_actions.h"
#include "platform/download_files.h"
#include "platform/exported_file.h"

#include "shell/app_version.h"
#include "shell/service_lookup.h"

#include "platform/debug_log.h"
#include "platform/paths.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::shell
{

namespace
{

std::shared_ptr<PickerDialogs>& installedPickerDialogs()
{
    static std::shared_ptr<PickerDialogs> dialogs;
    return dialogs;
}

std::shared_ptr<PdfPrintDialog>& installedPdfPrintDialog()
{
    static std::shared_ptr<PdfPrintDialog> dialog;
    return dialog;
}

class DesktopSystemActions : public SystemActions
{
public:
    QList<PickedFile> openFiles(
        const QString& title, const QString& startFolder, const QString& filter) override
    {
        QList<PickedFile> files;
        if (const auto& dialogs = installedPickerDialogs()) {
            for (const QString& path : dialogs->openFiles(title, startFolder, filter)) {
                files.append(PickedFile { QFileInfo(path).fileName(), path });
            }
        }
        return files;
    }

    std::optional<QString> saveFile(
        const QString& title, const QString& proposedPath, const QString& filter) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->saveFile(title, proposedPath, filter) : std::nullopt;
    }

    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->chooseFolder(title, startFolder) : std::nullopt;
    }

    std::optional<QString> pickImage(const QString& title) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->pickImage(title) : std::nullopt;
    }

    std::optional<QDate> pickDate(
        const QString& helpText, const QDate& first, const QDate& last, const QDate& initial) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->pickDate(helpText, first, last, initial) : std::nullopt;
    }

    std::optional<DateRange> pickDateRange(const QDate& first, const QDate& last, const QDate& current,
        const std::optional<DateRange>& initial) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->pickDateRange(first, last, current, initial) : std::nullopt;
    }

    std::optional<QTime> pickTime(const QString& helpText, const QTime& initial) override
    {
        const auto& dialogs = installedPickerDialogs();
        return dialogs ? dialogs->pickTime(helpText, initial) : std::nullopt;
    }

    void setClipboardText(const QString& text) override
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::clipboard()->setText(text);
        }
    }

    bool canOpenUrl(const QUrl& url) override
    {
        // The desktop gives no way to ask ahead; a well-formed link is handed on.
        return url.isValid() && !url.scheme().isEmpty();
    }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool revealFile(const QString& path) override
    {
        const QFileInfo info(path);
        if (!info.exists()) {
            return false;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
    }

    QCoro::Task<AppVersionInfo> appVersion() override
    {
        AppVersionInfo info;
        info.version = QCoreApplication::applicationVersion();
        if (info.version.isEmpty()) {
            info.version = shell::appVersion();
        }
        info.buildNumber = appBuildNumber();
        if (info.version.isEmpty() || info.buildNumber.isEmpty()) {
            throw std::runtime_error("the build names no version");
        }
        co_return info;
    }
};

} // namespace

void setPickerDialogs(std::shared_ptr<PickerDialogs> dialogs)
{
    installedPickerDialogs() = std::move(dialogs);
}

void setPdfPrintDialog(std::shared_ptr<PdfPrintDialog> dialog)
{
    installedPdfPrintDialog() = std::move(dialog);
}

QCoro::Task<> SystemActions::printPdfDocument(QString jobName, std::function<QByteArray()> document)
{
    const std::shared_ptr<PdfPrintDialog> dialog = installedPdfPrintDialog();
    if (!dialog || !document) {
        throw std::runtime_error("Printing is not available on this device");
    }
    dialog->printPdf(jobName, document());
    co_return;
}

std::optional<QString> SystemActions::share(const QString& path, const QString& subject)
{
    (void)subject;
    m_shareFailure.clear();
    const QFileInfo source(path);
    const QString folder = Paths::downloads();
    if (!source.isFile() || folder.isEmpty() || !QDir().mkpath(folder)) {
        debugLog("SystemActions", QStringLiteral("Share failed for ") + path);
        return std::nullopt;
    }
    QString copy = source.absoluteFilePath();
    if (QFileInfo(folder).canonicalFilePath() != QFileInfo(source.absolutePath()).canonicalFilePath()) {
        // A file of that name already in Downloads is the user's: the copy takes a free name beside it.
        try {
            copy = copyFileToFreeName(path, folder, source.fileName());
        } catch (const ExportWriteError& error) {
            m_shareFailure = QString::fromUtf8(error.what());
            debugLog("SystemActions", QStringLiteral("Share failed for ") + path + QStringLiteral(": ") + m_shareFailure);
            return std::nullopt;
        }
    }
    revealFile(copy);
    return copy;
}

QString SystemActions::shareFiles(const QStringList& paths, const QString& text, const QString& subject, QRectF origin)
{
    (void)origin;
    m_sharedCopies.clear();
    for (const QString& path : paths) {
        const std::optional<QString> copy = share(path, subject);
        if (!copy) {
            throw std::runtime_error(("could not share " + path
                + (m_shareFailure.isEmpty() ? QString() : QStringLiteral(": ") + m_shareFailure))
                    .toStdString());
        }
        if (QFileInfo(*copy).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
            m_sharedCopies << *copy;
        }
    }
    if (!text.isEmpty()) {
        setClipboardText(text);
    }
    return QStringLiteral("success");
}

bool SystemActions::shareText(const QString& text, const QString& subject)
{
    QString name = subject;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 _.-]+"));
    name = name.replace(unsafe, QStringLiteral(" ")).simplified();
    const QString folder = QDir(Paths::temporary()).filePath(QStringLiteral("tarvex-share"));
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const QString path
        = QDir(folder).filePath((name.isEmpty() ? QStringLiteral("shared") : name) + QStringLiteral(".txt"));
    try {
        writeExportedFile(path, text.toUtf8());
    } catch (const ExportWriteError& error) {
        debugLog("SystemActions", QStringLiteral("Share failed for ") + subject + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        return false;
    }
    return share(path, subject).has_value();
}

std::shared_ptr<SystemActions> makeDesktopSystemActions()
{
    return std::make_shared<DesktopSystemActions>();
}

namespace
{

const std::shared_ptr<SystemActions>& desktopSystemActions()
{
    static const std::shared_ptr<SystemActions> desktop = makeDesktopSystemActions();
    return desktop;
}

} // namespace

std::shared_ptr<SystemActions> registeredSystemActions(ServiceLocator& locator)
{
    return orDesktopSystemActions(registeredOrNull<SystemActions>(locator));
}

std::shared_ptr<SystemActions> orDesktopSystemActions(std::shared_ptr<SystemActions> actions)
{
    return actions ? std::move(actions) : desktopSystemActions();
}

} // namespace tarvex::shell
