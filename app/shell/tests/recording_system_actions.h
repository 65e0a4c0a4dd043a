/*
 * Replaces the desktop in tests: a call is noted in a public list or counter first, then answered
 * from fields the test filled beforehand. Picker answers are queues, consumed from the front, one
 * per call. The version and print requests are coroutines, so their failures reach the caller when
 * it awaits the task. Nothing is locked, so the test and the code under test are expected to share
 * one thread.
 */
#pragma once

#include "shell/system_actions.h"

#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tarvex::shell::test
{

// SystemActions that launches nothing: it records each link and file and
// answers as the test sets it up. The version answer can be held back until
// the test releases it.
class RecordingSystemActions : public SystemActions
{
public:
    bool canOpen = true;
    bool openAnswer = true;
    QList<QUrl> checked;
    QList<QUrl> opened;
    QStringList revealed;

    // None: the version request fails.
    std::optional<AppVersionInfo> version = AppVersionInfo { QStringLiteral("1.2.3"), QStringLiteral("45") };
    // While true, appVersion keeps waiting; the test clears it and lets the event loop run to
    // release the answer.
    bool holdVersion = false;
    int versionRequests = 0;

    // One picker request: which picker, its title and its folder or proposed path.
    struct PickerRequest {
        // Holds the name of the method called, such as "saveFile"; pickImage leaves place empty
        // because it has no folder to report.
        QString picker;
        QString title;
        QString place;
    };
    QList<PickerRequest> pickerRequests;
    // The answers, used in turn; an empty list answers as cancelled.
    QList<QStringList> openFilesAnswers;
    // openFiles throws when asked to start in a folder (the retry without one is still answered).
    bool openFilesFailsInFolder = false;
    // An entry of nullopt is a cancel in its turn: the answers { nullopt, "/a.csv" } cancel the
    // first call and choose a file on the second.
    QList<std::optional<QString>> saveFileAnswers;
    QList<std::optional<QString>> folderAnswers;
    QList<std::optional<QString>> imageAnswers;
    QList<std::optional<QDate>> dateAnswers;
    struct DateRequest {
        QString helpText;
        QDate first;
        QDate last;
        QDate initial;
    };
    QList<DateRequest> dateRequests;
    QList<std::optional<DateRange>> dateRangeAnswers;
    struct DateRangeRequest {
        QDate first;
        QDate last;
        QDate current;
        std::optional<DateRange> initial;
    };
    QList<DateRangeRequest> dateRangeRequests;
    QList<std::optional<QTime>> timeAnswers;
    struct TimeRequest {
        QString helpText;
        QTime initial;
    };
    QList<TimeRequest> timeRequests;
    // Filled together with sharedSubjects, so the same index in both lists belongs to one share
    // call.
    QStringList shared;
    QStringList sharedSubjects;
    QStringList clipboard;
    // Each shared text and its subject.
    QList<QPair<QString, QString>> sharedTexts;

    // Overridden so that no text file is written; the text is only kept, and sharing it always
    // succeeds.
    bool shareText(const QString& text, const QString& subject) override
    {
        sharedTexts.append({ text, subject });
        return true;
    }

    bool canOpenUrl(const QUrl& url) override
    {
        checked << url;
        return canOpen;
    }

    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return openAnswer;
    }

    bool revealFile(const QString& path) override
    {
        revealed << path;
        return true;
    }

    QList<PickedFile> openFiles(
        const QString& title, const QString& startFolder, const QString& filter) override
    {
        (void)filter;
        pickerRequests.append({ QStringLiteral("openFiles"), title, startFolder });
        // The request is already recorded and no answer has been taken yet, so a retry with an
        // empty start folder adds a second request and still gets the first queued answer.
        if (openFilesFailsInFolder && !startFolder.isEmpty()) {
            throw std::runtime_error("cannot start in the folder");
        }
        QList<PickedFile> files;
        if (!openFilesAnswers.isEmpty()) {
            for (const QString& path : openFilesAnswers.takeFirst()) {
                // The display name is cut from the path: "/tmp/a.csv" is answered as the name
                // "a.csv" with the full path beside it.
                files.append(PickedFile { QFileInfo(path).fileName(), path });
            }
        }
        return files;
    }

    std::optional<QString> saveFile(
        const QString& title, const QString& proposedPath, const QString& filter) override
    {
        (void)filter;
        pickerRequests.append({ QStringLiteral("saveFile"), title, proposedPath });
        // The emptiness check has to come first, since takeFirst must not be called on an empty
        // list. The other single-answer pickers follow the same pattern.
        return saveFileAnswers.isEmpty() ? std::nullopt : saveFileAnswers.takeFirst();
    }

    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override
    {
        pickerRequests.append({ QStringLiteral("chooseFolder"), title, startFolder });
        return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
    }

    std::optional<QString> pickImage(const QString& title) override
    {
        pickerRequests.append({ QStringLiteral("pickImage"), title, {} });
        return imageAnswers.isEmpty() ? std::nullopt : imageAnswers.takeFirst();
    }

    std::optional<QDate> pickDate(
        const QString& helpText, const QDate& first, const QDate& last, const QDate& initial) override
    {
        dateRequests.append({ helpText, first, last, initial });
        return dateAnswers.isEmpty() ? std::nullopt : dateAnswers.takeFirst();
    }

    std::optional<DateRange> pickDateRange(const QDate& first, const QDate& last, const QDate& current,
        const std::optional<DateRange>& initial) override
    {
        dateRangeRequests.append({ first, last, current, initial });
        return dateRangeAnswers.isEmpty() ? std::nullopt : dateRangeAnswers.takeFirst();
    }

    std::optional<QTime> pickTime(const QString& helpText, const QTime& initial) override
    {
        timeRequests.append({ helpText, initial });
        return timeAnswers.isEmpty() ? std::nullopt : timeAnswers.takeFirst();
    }

    // Records the file and keeps it where it is; reveals nothing.
    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        shared << path;
        sharedSubjects << subject;
        // A missing path or a folder answers none, though it has been recorded above; a test that
        // expects success needs a real file on disk.
        return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
    }

    void setClipboardText(const QString& text) override { clipboard << text; }

    // Each print request's job name and document; the request fails unless a printer is set up.
    bool printerAvailable = false;
    QStringList printJobs;
    QList<QByteArray> printedDocuments;

    // The job name is noted even when printing fails, while the document is asked for only when a
    // printer is available. So a failed request leaves one more entry in printJobs than in
    // printedDocuments.
    QCoro::Task<> printPdfDocument(QString jobName, std::function<QByteArray()> document) override
    {
        printJobs << jobName;
        if (!printerAvailable) {
            throw std::runtime_error("Printing is not available on this device");
        }
        // An empty std::function would throw when called, so a missing provider is recorded as an
        // empty document.
        printedDocuments << (document ? document() : QByteArray());
        // Makes the body a coroutine; without it the throw above would leave the call itself
        // instead of being kept in the task.
        co_return;
    }

    QCoro::Task<AppVersionInfo> appVersion() override
    {
        // Counted before the wait, so a test can see that the request has arrived while its answer
        // is still held back.
        ++versionRequests;
        // Looks at the flag again every 5 ms through the event loop instead of blocking it. The
        // loop reads a member after each sleep, so this object must outlive a held request.
        while (holdVersion) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        // Read only after the hold ends, so the test may still change or clear version while the
        // request waits.
        if (!version) {
            throw std::runtime_error("no version");
        }
        co_return *version;
    }
};

} // namespace tarvex::shell::test
