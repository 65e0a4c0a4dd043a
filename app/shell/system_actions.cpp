#include "shell/system_actions.h"
#include "platform/exported_file.h"

#include "shell/app_version.h"
#include "shell/service_locator.h"

#include "platform/debug_log.h"
#include "platform/download_files.h"
#include "platform/paths.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cerrno>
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

QString copyUnderFreeName(const QString& from, const QString& folder)
{
    const QString fileName = QFileInfo(from).fileName();
    QString tried;
    for (;;) {
        const QString path = uniqueFilePath(folder, fileName);
        try {
            copyExportedFile(from, path, ExistingFile::keep);
            return path;
        } catch (const ExportWriteError& error) {
            // A file that took the free name since it was chosen stays and the next free name is
            // tried; a name that reads as free but cannot be taken ends it.
            if (error.errorNumber() != EEXIST || path == tried) {
                throw;
            }
            tried = path;
        }
    }
}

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
    const QFileInfo source(path);
    const QString folder = Paths::downloads();
    if (!source.isFile() || folder.isEmpty() || !QDir().mkpath(folder)) {
        debugLog("SystemActions", QStringLiteral("Share failed for ") + path);
        return std::nullopt;
    }
    QString copy = QDir(folder).filePath(source.fileName());
    if (QFileInfo(copy).absoluteFilePath() != source.absoluteFilePath()) {
        try {
            copy = copyUnderFreeName(path, folder);
        } catch (const ExportWriteError& error) {
            debugLog("SystemActions", QStringLiteral("Share failed for ") + path + QStringLiteral(": ") + QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    }
    revealFile(copy);
    return copy;
}

QString SystemActions::shareFiles(const QStringList& paths, const QString& text, const QString& subject, QRectF origin)
{
    (void)origin;
    for (const QString& path : paths) {
        if (!share(path, subject)) {
            throw std::runtime_error(("could not share " + path).toStdString());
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

std::shared_ptr<SystemActions> systemActions()
{
    auto& locator = ServiceLocator::instance();
    if (locator.isRegistered<SystemActions>()) {
        return locator.lookup<SystemActions>();
    }
    static const std::shared_ptr<SystemActions> desktop = makeDesktopSystemActions();
    return desktop;
}

} // namespace tarvex::shell
