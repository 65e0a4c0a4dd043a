#pragma once

#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "solo_trainer_app.h"
#include "tests/support/event_loop.h"

#include <QMap>
#include <QProcess>
#include <QToolButton>

// The road from the solo screen's review to the Velorin Analysis, and what the tests read off its PDF.
namespace tarvex::test::velorin
{

// The solo screen's review, the Match Report's Velorin action, and the analysis once it has loaded.
inline tarvex::biometrics::VelorinAnalysisScreen* openFromSoloReview(
    SoloTrainerApp& app, tarvex::match_report::MatchReportScreen** reportShown = nullptr)
{
    if (!app.clickWhenShown(QStringLiteral("reviewButton"))) {
        return nullptr;
    }
    tarvex::match_report::MatchReportScreen* report = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<tarvex::match_report::MatchReportScreen*>(app.nav->top())) != nullptr; })) {
        return nullptr;
    }
    if (reportShown != nullptr) {
        *reportShown = report;
    }
    auto* action = report->findChild<QToolButton*>(QStringLiteral("reportAction_velorin"));
    if (action == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(action, Qt::LeftButton);
    tarvex::biometrics::VelorinAnalysisRoute* route = nullptr;
    tarvex::biometrics::VelorinAnalysisScreen* screen = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (route = qobject_cast<tarvex::biometrics::VelorinAnalysisRoute*>(app.nav->top())) != nullptr; })
        || !tarvex::test::waitUntil([&] { return (screen = route->screen()) != nullptr; })
        || !tarvex::test::waitUntil([&] { return !screen->isLoading(); }, 20000)) {
        return nullptr;
    }
    return screen;
}

// How many pictures of each size ("960x540") the document holds, as `pdfimages -list` lists them.
inline QMap<QString, int> pdfImageSizes(const QString& pdf)
{
    QProcess images;
    images.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    images.waitForFinished(30000);
    QMap<QString, int> sizes;
    for (const QString& line : QString::fromUtf8(images.readAllStandardOutput()).split(u'\n').mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields.at(2) == QLatin1String("image")) {
            sizes[fields.at(3) + u'x' + fields.at(4)] += 1;
        }
    }
    return sizes;
}

} // namespace tarvex::test::velorin
