/*
 * Runs the list of saved practice snapshots and its viewer on real files in a fresh folder,
 * covering names and times, sharing, deleting, painted signs, unreadable images and zoom. A slot
 * writes files through SnapshotsFixture, calls openScreen to list them, sends clicks with
 * clickRow, then reads the outcome from the recorded shares, the disk or the navigator's top
 * screen. The file name carries the data: a stamp such as 20250301_093000 gives the time and the
 * words after it give the shooter. Files have to be written before openScreen, or Refresh pressed
 * afterwards, since an open screen keeps the list it has read.
 */
#include "app/shell/tests/recording_system_actions.h"
#include "lane_display/practice_snapshot_list.h"
#include "lane_display/ui/practice_snapshots_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace tarvex::lane_display;
using tarvex::test::openOverlay;
using tarvex::test::waitUntil;

namespace
{

// The share sheet of a test: the files and the text they went with.
struct SharingActions : tarvex::shell::test::RecordingSystemActions {
    // Notes the subject and leaves the path and the result to the base class. It is called once
    // for each file, so sharing a PNG with its PDF stores the same subject twice.
    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        subjects << subject;
        return RecordingSystemActions::share(path, subject);
    }
    // Grows in step with the recorded paths but is a separate list: clearing shared leaves the
    // subjects in place.
    QStringList subjects;
};

// A snapshot folder inside a fresh home, with a window and navigator to show the screens in.
struct SnapshotsFixture {
    SnapshotsFixture()
        : folder(home.filePath(QStringLiteral("snaps")))
    {
        // The folder has to exist first, because the writers below open files in it and do not
        // create it.
        QDir().mkpath(folder);
        window.resize(800, 700);
        nav->resize(800, 700);
        // A blank page lies at the bottom, so the screens under test are pushed on top of another
        // one, and going back has somewhere to lead.
        nav->push(new QWidget);
        window.show();
    }
    // The navigator is deleted by hand before the members are destroyed, so it is taken down while
    // the window, the actions and the home folder still exist.
    ~SnapshotsFixture() { delete nav; }

    // Writes a plain 120 by 80 image and returns its full path. The format is given to save
    // outright, so a name like IMG.PNG does not have to reveal it.
    QString writePng(const QString& name, QColor colour = Qt::darkCyan) const
    {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = QDir(folder).filePath(name);
        image.save(path, "PNG");
        return path;
    }
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    static void setModified(const QString& path, const QDateTime& at)
    {
        QFile file(path);
        // The file has to be open for its time to be set. ReadWrite keeps the content, while
        // WriteOnly alone would empty it.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(at, QFileDevice::FileModificationTime);
    }

    // Waits for loading to end, so that the rows are there when the caller clicks them.
    PracticeSnapshotsScreen* openScreen()
    {
        auto* screen = new PracticeSnapshotsScreen(actions, folder);
        nav->push(screen);
        waitUntil([screen] { return !screen->loading(); });
        return screen;
    }

    // Clicks at the centre of the part of row given by where.
    static void clickRow(PracticeSnapshotsScreen* screen, int row, QRect (*where)(const QRect&) = nullptr)
    {
        const QRect rect = screen->list()->visualRect(screen->list()->model()->index(row, 0));
        // Given a function such as SnapshotRowDelegate::shareRect, the click lands in that part of
        // the row; without one it lands in the middle, which opens the viewer.
        const QPoint at = where != nullptr ? where(rect).center() : rect.center();
        // The click goes to the viewport, because a list view takes its mouse events there and
        // visualRect is measured in the viewport's coordinates.
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, at);
    }

    // The order of these members matters. They are initialised from top to bottom, so home must
    // come before folder, which is built from its path, and window before nav, which receives its
    // address.
    tarvex::test::TestHome home;
    QString folder;
    std::shared_ptr<SharingActions> actions = std::make_shared<SharingActions>();
    QWidget window;
    tarvex::shell::Navigator* nav = new tarvex::shell::Navigator(&window);
};

} // namespace

class tst_PracticeSnapshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column cut says whether the long name is expected to be shortened at that size: yes at
    // widths 460 and 600, no at 1280.
    void aLongNameReadsWholeOrEndsInAnEllipsis_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("narrow window 460x900") << QSize(460, 900) << true;
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960) << true;
        QTest::newRow("desktop 1280x800") << QSize(1280, 800) << false;
    }

    // A snapshot of a shooter with a long name, opened from the list: the viewer's title shows the
    // whole name where it fits and otherwise ends in an ellipsis with the name as its tooltip, never
    // cut mid-letter.
    void aLongNameReadsWholeOrEndsInAnEllipsis()
    {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        SnapshotsFixture f;
        f.window.resize(size);
        f.nav->resize(size);
        f.writePng(QStringLiteral("20250301_093000_asha_ramanathan_whitfield_konstantinopoulou.png"));
        PracticeSnapshotsScreen* screen = f.openScreen();
        SnapshotsFixture::clickRow(screen, 0);
        QLabel* title = nullptr;
        // Looks for a viewer that is visible, so a title is not taken from one that exists but is
        // not on show yet.
        QVERIFY(waitUntil([&] {
            for (auto* viewer : f.window.findChildren<SnapshotViewerScreen*>()) {
                if (viewer->isVisible()) {
                    title = viewer->findChild<QLabel*>(QStringLiteral("snapshotsTitle"));
                }
            }
            return title != nullptr;
        }));
        // The title may be shortened only once it has its final width, so layout gets 50 ms to
        // settle before the text is read.
        tarvex::test::spinFor(50);
        const QString name = QStringLiteral("Asha Ramanathan Whitfield Konstantinopoulou");
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(f.window)) {
            // Only faults of the title count here; other widgets in the window are not this slot's
            // concern.
            if (fault.widget == title) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        if (cut) {
            // U+2026 is the single ellipsis character, so three separate dots would not pass.
            QVERIFY2(title->text().endsWith(QChar(0x2026)), qPrintable(title->text()));
            QCOMPARE(title->toolTip(), name);
        } else {
            QCOMPARE(title->text(), name);
        }
    }

    // Each row gives a file name without its suffix, the shooter's name expected from it, and
    // whether a valid time is found at its start.
    void readsNameAndTimeFromTheStem_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("stamp and slug") << "20250301_093000_demo_shooter"
                                        << "Demo Shooter" << true;
        // After the stamp the rest splits at the underscores into empty, "lane", empty, "3" and
        // empty. The empty pieces are dropped and the others joined by one space, which gives
        // "Lane 3".
        QTest::newRow("empty pieces dropped") << "20250301_093000__lane__3_"
                                              << "Lane 3" << true;
        // With nothing after the stamp the whole stem is used as the name. One more underscore, as
        // in the next row, is enough to make the name empty.
        QTest::newRow("only the stamp") << "20250301_093000"
                                        << "20250301_093000" << true;
        QTest::newRow("stamp and underscore") << "20250301_093000_"
                                              << "" << true;
        QTest::newRow("short stem") << "IMG"
                                    << "IMG" << false;
        // Month 13 and day 99 are no date, so there is no time. The stamp-shaped front is still
        // left out of the name, and "kid" becomes "Kid".
        QTest::newRow("not a time") << "20251399_093000_kid"
                                    << "Kid" << false;
        // Only the first letter of a piece is raised and the rest stays as written: "mcDonald"
        // becomes "McDonald", not "Mcdonald".
        QTest::newRow("rest unchanged") << "20250301_093000_mcDonald_o'neil"
                                        << "McDonald O'neil" << true;
    }
    void readsNameAndTimeFromTheStem()
    {
        QFETCH(QString, stem);
        QFETCH(QString, name);
        QFETCH(bool, stamped);
        QCOMPARE(snapshotDisplayName(stem), name);
        QCOMPARE(snapshotStampOf(stem).has_value(), stamped);
    }

    void listsNewestFirstWithNamesTimesAndPdfs()
    {
        SnapshotsFixture f;
        f.writePng(QStringLiteral("20250301_093000_demo_shooter.png"));
        // Shares its stem with the PNG above, so it must be attached to that snapshot and not
        // listed as one of its own.
        f.writeFile(QStringLiteral("20250301_093000_demo_shooter.pdf"), "%PDF-1.4");
        f.writePng(QStringLiteral("20250302_140500_kid.png"));
        // Tests two things at once: the suffix matches in capitals too, and a stem without a stamp
        // takes the file's modification time, which is set below.
        const QString img = f.writePng(QStringLiteral("IMG.PNG"));
        const QDateTime modified(QDate(2025, 2, 20), QTime(8, 15));
        SnapshotsFixture::setModified(img, modified);
        // Neither of the next two may be listed: a PDF with no PNG of the same stem, and a folder
        // whose name merely ends in .png.
        f.writeFile(QStringLiteral("notes.pdf"), "%PDF-1.4");
        QDir(f.folder).mkpath(QStringLiteral("inner.png"));

        const QList<SavedPracticeSnapshot> listed = listPracticeSnapshots(f.folder);
        QStringList names;
        for (const SavedPracticeSnapshot& s : listed) {
            names << s.shooterName;
        }
        // The times are 2 March, 1 March and, from the modification time, 20 February, so the
        // files come back in that order although Demo Shooter was written first.
        QCOMPARE(names, (QStringList { "Kid", "Demo Shooter", "IMG" }));
        // The stamp 20250301_093000 reads as 1 March, 9:30. Day and hour lose their leading zero
        // in the text.
        QCOMPARE(snapshotTimeText(listed[1].savedAt), QStringLiteral("1 Mar 2025 · 9:30 AM"));
        QCOMPARE(QFileInfo(listed[1].pdfPath).fileName(), QStringLiteral("20250301_093000_demo_shooter.pdf"));
        QVERIFY(listed[0].pdfPath.isEmpty());
        QCOMPARE(listed[2].savedAt, modified);
    }

    void emptyFolderShowsTheEmptyState()
    {
        SnapshotsFixture f;
        // A PDF alone is no snapshot, so the folder holds a file and the screen still has to show
        // its empty state.
        f.writeFile(QStringLiteral("20250301_093000_a.pdf"), "%PDF-1.4");
        PracticeSnapshotsScreen* screen = f.openScreen();
        QVERIFY(screen->snapshots().isEmpty());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("snapshotsEmptyTitle"))->isVisible());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("snapshotsEmptyTitle"))->text(),
            QStringLiteral("No practice snapshots yet"));

        // A snapshot saved while the screen is open shows after Refresh.
        f.writePng(QStringLiteral("20250301_093000_late.png"));
        QVERIFY(screen->snapshots().isEmpty());
        screen->findChild<QPushButton*>(QStringLiteral("snapshotsRefresh"))->click();
        // Read straight after the click with no wait, so Refresh has to list the folder before the
        // click returns.
        QCOMPARE(screen->snapshots().size(), 1);
        QVERIFY(screen->list()->isVisible());
    }

    void shareFromTheRowPassesBothFiles()
    {
        SnapshotsFixture f;
        const QString png = f.writePng(QStringLiteral("20250301_093000_demo_shooter.png"));
        const QString pdf = f.writeFile(QStringLiteral("20250301_093000_demo_shooter.pdf"), "%PDF-1.4");
        // Dated 28 February, which puts it in row 1 below the snapshot of 1 March. It has no PDF,
        // so sharing it must pass a single file.
        const QString lone = f.writePng(QStringLiteral("20250228_080000_solo.png"));
        PracticeSnapshotsScreen* screen = f.openScreen();
        QCOMPARE(screen->snapshots().size(), 2);
        SnapshotsFixture::clickRow(screen, 0, &SnapshotRowDelegate::shareRect);
        // The order is part of the check: the picture goes first, then the PDF.
        QCOMPARE(f.actions->shared, (QStringList { png, pdf }));
        QCOMPARE(f.actions->subjects,
            (QStringList {
                "Demo Shooter — practice on 1 Mar 2025", "Demo Shooter — practice on 1 Mar 2025" }));
        // Emptied so that the next comparison sees only the files of the second row.
        f.actions->shared.clear();
        SnapshotsFixture::clickRow(screen, 1, &SnapshotRowDelegate::shareRect);
        QCOMPARE(f.actions->shared, (QStringList { lone }));
    }

    // The delete button only opens a question. Cancel has to leave both files on disk, and Confirm
    // has to remove the PNG together with its PDF.
    void deleteRemovesBothFilesAfterAsking()
    {
        SnapshotsFixture f;
        const QString png = f.writePng(QStringLiteral("20250301_093000_demo_shooter.png"));
        const QString pdf = f.writeFile(QStringLiteral("20250301_093000_demo_shooter.pdf"), "%PDF-1.4");
        PracticeSnapshotsScreen* screen = f.openScreen();

        SnapshotsFixture::clickRow(screen, 0, &SnapshotRowDelegate::deleteRect);
        tarvex::shell::ModalOverlay* dialog = openOverlay(f.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("deleteSnapshotDialogTitle"))->text(),
            QStringLiteral("Delete snapshot?"));
        dialog->findChild<QPushButton*>(QStringLiteral("deleteSnapshotDialogCancel"))->click();
        // Gives a deletion started by mistake time to happen before the files are looked for.
        tarvex::test::spinFor(30);
        QVERIFY(QFile::exists(png) && QFile::exists(pdf));

        SnapshotsFixture::clickRow(screen, 0, &SnapshotRowDelegate::deleteRect);
        // The dialog is fetched anew because each press on delete asks again; the pointer from the
        // first round belongs to a dialog that was cancelled.
        openOverlay(f.window)
            ->findChild<QPushButton*>(QStringLiteral("deleteSnapshotDialogConfirm"))
            ->click();
        // The emptied list is the sign that the deletion is over, so the files on disk are checked
        // only after it.
        QVERIFY(waitUntil([&] { return screen->snapshots().isEmpty(); }));
        QVERIFY(!QFile::exists(png));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("snapshotsEmptyTitle"))->isVisible());
    }

    // The row's share and delete are the kit's painted signs, as the kit draws them, each reading on
    // the row; the bars' refresh and share and the empty page's picture are kit signs too. The
    // tablet's fonts drew the bin character in the emoji face's colours or as an empty box.
    void theRowsAndBarsDrawTheKitsSigns()
    {
        SnapshotsFixture f;
        // Opened on an empty folder to check the empty page first; the same screen then gets a
        // snapshot through Refresh for the checks on the row.
        PracticeSnapshotsScreen* empty = f.openScreen();
        auto* emptySign = empty->findChild<QLabel*>(QStringLiteral("snapshotsEmptySign"));
        QVERIFY(emptySign != nullptr && emptySign->isVisible());
        QVERIFY(!emptySign->pixmap().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(*empty).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*empty).join(QLatin1Char('|'))));
        auto* refresh = empty->findChild<QPushButton*>(QStringLiteral("snapshotsRefresh"));
        QVERIFY(refresh->text().isEmpty());
        QVERIFY(!refresh->icon().isNull());
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh"));

        f.writePng(QStringLiteral("20250301_093000_demo_shooter.png"));
        refresh->click();
        QCOMPARE(empty->snapshots().size(), 1);
        QListView* list = empty->list();
        // Thumbnails load on their own after the list is filled, so the row is grabbed only when
        // none is still pending.
        QVERIFY(waitUntil([&] { return empty->thumbnails().idle(); }));
        // Brought to the same format as the expected image below, so the colour channels can be
        // compared directly.
        const QImage drawn = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // Describes one button of the row: where it sits, which kit icon it shows and in which
        // colour.
        struct Sign {
            QRect (*where)(const QRect&);
            tarvex::shell::KitIcon icon;
            QColor ink;
        };
        const QColor red(0xEF, 0x53, 0x50);
        for (const Sign& sign :
            { Sign { &SnapshotRowDelegate::shareRect, tarvex::shell::KitIcon::share, Qt::white },
                Sign { &SnapshotRowDelegate::deleteRect, tarvex::shell::KitIcon::bin, red } }) {
            const QRect button = sign.where(row);
            const QImage shown = drawn.copy(button);
            QVERIFY2(tarvex::test::pictureContrastWithin(shown, shown.rect()) >= 4.5,
                qPrintable(QString::number(tarvex::test::pictureContrastWithin(shown, shown.rect()))));
            // The same sign drawn by the kit on the row's face, centred in a 22-pixel square.
            QImage expected(button.size(), QImage::Format_RGB32);
            // The background is taken from the button's own corner pixel, which lies outside the
            // centred sign, so the comparison does not depend on a row colour written into the
            // test.
            expected.fill(shown.pixel(1, 1));
            QPainter painter(&expected);
            // Dividing by 2.0 keeps half pixels: a button 41 wide would leave 19 over and start
            // the sign at 9.5. Whole-number division would shift it and spoil the match along its
            // edges.
            tarvex::shell::paintKitIcon(painter, sign.icon,
                QRectF((button.width() - 22) / 2.0, (button.height() - 22) / 2.0, 22, 22), sign.ink);
            painter.end();
            int worst = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    // Keeps the largest difference found in any one channel of any pixel. For
                    // (250, 250, 250) against (255, 252, 250) that is 5.
                    worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)) });
                }
            }
            // A difference of up to 8 in a channel is accepted, so slight variation along smoothed
            // edges passes, while another icon, place or ink does not.
            QVERIFY2(worst <= 8, qPrintable(QStringLiteral("differs by %1").arg(worst)));
        }

        SnapshotsFixture::clickRow(empty, 0);
        auto* viewer = qobject_cast<SnapshotViewerScreen*>(f.nav->top());
        QVERIFY(viewer != nullptr);
        auto* share = viewer->findChild<QPushButton*>(QStringLiteral("snapshotViewerShare"));
        QVERIFY(share->text().isEmpty());
        QVERIFY(!share->icon().isNull());
        QCOMPARE(share->toolTip(), QStringLiteral("Share"));
    }

    void corruptPngShowsTheBrokenMark()
    {
        SnapshotsFixture f;
        const QString good = f.writePng(QStringLiteral("20250301_093000_good.png"));
        // Begins with the PNG signature and goes on with text, so the file looks like a PNG from
        // its first bytes and fails only when it is decoded.
        const QString bad
            = f.writeFile(QStringLiteral("20250302_093000_bad.png"), "\x89PNG\r\n\x1a\n not really");
        PracticeSnapshotsScreen* screen = f.openScreen();
        // Whether a file is broken is known only after an attempt to load it, so the checks wait
        // until all thumbnails are done.
        QVERIFY(waitUntil([&] { return screen->thumbnails().idle(); }));
        QVERIFY(screen->thumbnails().broken(bad));
        QVERIFY(!screen->thumbnails().broken(good));
        const QImage* thumb = screen->thumbnails().thumbnail(good);
        QVERIFY(thumb != nullptr);
        // The source is 120 by 80, yet the thumbnail is a square of 112, and its centre pixel
        // still has the colour of the picture.
        QCOMPARE(thumb->size(), QSize(112, 112));
        QCOMPARE(thumb->pixelColor(56, 56), QColor(Qt::darkCyan));
        // The broken row still opens.
        SnapshotsFixture::clickRow(screen, 0);
        // Row 0 is the unreadable file, as its stamp is a day later than that of the good one.
        auto* viewer = qobject_cast<SnapshotViewerScreen*>(f.nav->top());
        QVERIFY(viewer != nullptr);
        // The message names the file itself and not the shooter, and no image view is created for
        // it.
        QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("snapshotViewerError"))->text(),
            QStringLiteral("Could not load 20250302_093000_bad.png"));
        QVERIFY(viewer->imageView() == nullptr);
    }

    void viewerSharesAndZoomsWithinItsLimits()
    {
        SnapshotsFixture f;
        const QString png = f.writePng(QStringLiteral("20250301_093000_demo_shooter.png"));
        const QString pdf = f.writeFile(QStringLiteral("20250301_093000_demo_shooter.pdf"), "%PDF-1.4");
        PracticeSnapshotsScreen* screen = f.openScreen();
        SnapshotsFixture::clickRow(screen, 0);
        auto* viewer = qobject_cast<SnapshotViewerScreen*>(f.nav->top());
        QVERIFY(viewer != nullptr);
        QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("snapshotsTitle"))->text(),
            QStringLiteral("Demo Shooter"));
        viewer->findChild<QPushButton*>(QStringLiteral("snapshotViewerShare"))->click();
        QCOMPARE(f.actions->shared, (QStringList { png, pdf }));
        // The viewer's subject carries no date, unlike the one sent from a row of the list.
        QCOMPARE(f.actions->subjects.first(), QStringLiteral("Demo Shooter — practice"));

        ZoomableImageView* view = viewer->imageView();
        QVERIFY(view != nullptr);
        // Sends a trackpad zoom gesture directly to the view. The value is the relative change, so
        // the zoom is multiplied by one plus the value: 1.0 doubles it and -0.5 halves it.
        // sendEvent delivers at once, so the zoom can be read on the next line.
        const auto pinch = [view](double value) {
            QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), value, {}, {});
            QCoreApplication::sendEvent(view, &event);
        };
        pinch(1.0);
        QCOMPARE(view->zoom(), 2.0);
        // Ten more doublings would lead to 2048 without a limit; the zoom has to stop exactly at
        // kMaxZoom.
        for (int i = 0; i < 10; ++i) {
            pinch(1.0);
        }
        QCOMPARE(view->zoom(), ZoomableImageView::kMaxZoom);
        // Twenty halvings are more than enough to come down from the upper limit, and the zoom has
        // to rest at kMinZoom instead of shrinking on.
        for (int i = 0; i < 20; ++i) {
            pinch(-0.5);
        }
        QCOMPARE(view->zoom(), ZoomableImageView::kMinZoom);

        // Back returns to the list without listing again.
        int listings = 0;
        // Connected after the first listing, so the count starts at zero and rises only if going
        // back makes the screen read the folder again.
        QObject::connect(screen, &PracticeSnapshotsScreen::listed, screen, [&] { ++listings; });
        viewer->findChild<QPushButton*>(QStringLiteral("snapshotsBack"))->click();
        QCOMPARE(f.nav->top(), screen);
        // Lets queued work run, so a listing that was merely put off would still be counted.
        tarvex::test::spinFor(20);
        QCOMPARE(listings, 0);
    }
};

TARVEX_TEST_MAIN(tst_PracticeSnapshots)
#include "tst_practice_snapshots.moc"
