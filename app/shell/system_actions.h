#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{

class ServiceLocator;

// The application's version as the build names it.
struct AppVersionInfo {
    QString version;
    QString buildNumber;

    // The version, "+" and the build number ("1.4.0+27").
    QString text() const { return version + QLatin1Char('+') + buildNumber; }
};

// Two calendar days, both kept whole; start is not after end.
struct DateRange {
    QDate start;
    QDate end;

    bool operator==(const DateRange& other) const = default;
};

// One file the user picked.
struct PickedFile {
    QString name;
    QString path;
};

// The dialogs of the desktop (file, folder, image, date and time pickers). The widget
// layer installs them; without them every picker answers as cancelled.
class PickerDialogs
{
public:
    virtual ~PickerDialogs() = default;
    // Empty when cancelled. Throws std::runtime_error when the dialog cannot start there.
    virtual QStringList openFiles(const QString& title, const QString& startFolder, const QString& filter)
        = 0;
    virtual std::optional<QString> saveFile(
        const QString& title, const QString& proposedPath, const QString& filter)
        = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) = 0;
    virtual std::optional<QString> pickImage(const QString& title) = 0;
    virtual std::optional<QDate> pickDate(
        const QString& helpText, const QDate& first, const QDate& last, const QDate& initial)
        = 0;
    virtual std::optional<QTime> pickTime(const QString& helpText, const QTime& initial) = 0;
    // A range of days in calendar mode; none when cancelled.
    virtual std::optional<DateRange> pickDateRange(
        const QDate& first, const QDate& last, const QDate& current, const std::optional<DateRange>& initial)
    {
        (void)first;
        (void)last;
        (void)current;
        (void)initial;
        return std::nullopt;
    }
};

void setPickerDialogs(std::shared_ptr<PickerDialogs> dialogs);

// The desktop's print dialog for PDF documents. The widget layer installs it; without it printing is
// not available.
class PdfPrintDialog
{
public:
    virtual ~PdfPrintDialog() = default;
    // Shows the dialog for an A4 page under the job name and prints the document's pages when the
    // user accepts; returns when the dialog has closed. Throws std::runtime_error when no printer can
    // be used.
    virtual void printPdf(const QString& jobName, const QByteArray& pdf) = 0;
};

void setPdfPrintDialog(std::shared_ptr<PdfPrintDialog> dialog);

// What screens ask of the desktop: hand a link to the program that takes its
// scheme, show a file in the file manager, name the application's version, pick
// files, folders, images and dates, share a file and fill the clipboard.
// Screens go through this interface so that tests record the requests instead
// of launching programs.
class SystemActions
{
public:
    virtual ~SystemActions() = default;

    // Whether a program can be asked to take the link at all.
    virtual bool canOpenUrl(const QUrl& url) = 0;
    // False when no program took the link.
    virtual bool openUrl(const QUrl& url) = 0;
    // Opens the folder that holds the file; false when that failed.
    virtual bool revealFile(const QString& path) = 0;
    // Throws std::runtime_error when the version cannot be told.
    virtual QCoro::Task<AppVersionInfo> appVersion() = 0;

    // Several files of any type; empty when cancelled. An empty start folder is
    // the dialog's own. Throws std::runtime_error when it cannot start in the folder.
    virtual QList<PickedFile> openFiles(
        const QString& title, const QString& startFolder, const QString& filter)
    {
        (void)title;
        (void)startFolder;
        (void)filter;
        return {};
    }
    // The chosen path; none when cancelled. The proposed path is folder and name.
    virtual std::optional<QString> saveFile(
        const QString& title, const QString& proposedPath, const QString& filter)
    {
        (void)title;
        (void)proposedPath;
        (void)filter;
        return std::nullopt;
    }
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder)
    {
        (void)title;
        (void)startFolder;
        return std::nullopt;
    }
    virtual std::optional<QString> pickImage(const QString& title)
    {
        (void)title;
        return std::nullopt;
    }
    // A date from first to last, starting at initial; none when cancelled.
    virtual std::optional<QDate> pickDate(
        const QString& helpText, const QDate& first, const QDate& last, const QDate& initial)
    {
        (void)helpText;
        (void)first;
        (void)last;
        (void)initial;
        return std::nullopt;
    }
    // A range of days from first to last in calendar mode, showing current and starting at initial;
    // none when cancelled.
    virtual std::optional<DateRange> pickDateRange(
        const QDate& first, const QDate& last, const QDate& current, const std::optional<DateRange>& initial)
    {
        (void)first;
        (void)last;
        (void)current;
        (void)initial;
        return std::nullopt;
    }
    // A time of day, starting at initial; none when cancelled.
    virtual std::optional<QTime> pickTime(const QString& helpText, const QTime& initial)
    {
        (void)helpText;
        (void)initial;
        return std::nullopt;
    }
    // Saves a copy of the file into the downloads folder and reveals it; the copy's path, or none
    // when it could not be made. A file of that name already there stays: the copy takes the first
    // free name "<base> (n)<extension>". A file already in the folder is shared where it is.
    virtual std::optional<QString> share(const QString& path, const QString& subject);
    // Several files with a text for the share sheet, anchored at origin (screen coordinates). On the
    // desktop each file is shared as above and the text goes to the clipboard. Answers "success";
    // throws std::runtime_error naming the file that could not be shared.
    // The desktop also keeps the copies it made (sharedCopies).
    virtual QString shareFiles(const QStringList& paths, const QString& text, const QString& subject, QRectF origin);
    virtual void setClipboardText(const QString& text) { (void)text; }
    // Shares a text (a link and its caption): saved as a text file named after the subject and
    // shared as a file is; false when that could not be done.
    virtual bool shareText(const QString& text, const QString& subject);
    // The print dialog for an A4 document under the job name, printing the PDF the provider gives;
    // completes when the dialog closes. Throws std::runtime_error when printing is not available.
    virtual QCoro::Task<> printPdfDocument(QString jobName, std::function<QByteArray()> document);

    // The copies the last shareFiles of the desktop left for the user (in Downloads), in order; empty
    // when the share sheet took the files where they were.
    const QStringList& sharedCopies() const { return m_sharedCopies; }

protected:
    // Why the last share of the desktop could not make its copy, in the system's words; empty when it did.
    QString m_shareFailure;

private:
    QStringList m_sharedCopies;
};

// The desktop's own actions, through QDesktopServices.
std::shared_ptr<SystemActions> makeDesktopSystemActions();

// The SystemActions the registry holds (a test's recorder or the composition root's desktop
// actions), else the desktop's own: what a screen's factory hands its screen.
std::shared_ptr<SystemActions> registeredSystemActions(ServiceLocator& locator);

// The actions handed over, else the desktop's own: screens built without their factory still
// reach the desktop.
std::shared_ptr<SystemActions> orDesktopSystemActions(std::shared_ptr<SystemActions> actions);

} // namespace tarvex::shell
