#pragma once

#include "analysis/biometric_sources.h"

#include <QPointer>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The analysis screens' headband sources: for each player one recording reader, seen through the
// analysis code's focus source and reader.
class HeadbandAnalysisSources : public analysis::BiometricSources
{
public:
    explicit HeadbandAnalysisSources(QPointer<storage::DatabaseHelper> helper);
    Pair forPlayer(const QString& playerId) override;

private:
    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace tarvex::biometrics
