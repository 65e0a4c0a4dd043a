#include "analysis/analysis_documents.h"

#include <QRegularExpression>

namespace tarvex::analysis
{

QString analysisPdfFileName(const QString& playerName, const QString& kind, const QDate& today)
{
    // Qt's \w matches letters of every script, which would let through names meant to be stripped.
    static const QRegularExpression notKept(QStringLiteral("[^A-Za-z0-9_]+"));
    QString name = playerName;
    name.remove(notKept);
    return name + QStringLiteral("-") + kind + QStringLiteral("-") + today.toString(QStringLiteral("ddMMyyyy"))
        + QStringLiteral(".pdf");
}

} // namespace tarvex::analysis
