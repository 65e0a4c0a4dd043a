/*
 * A document builder for tests that stores the inputs of each call in order and returns fixed
 * bytes, so a test can check what was asked for without making a real PDF.
 */
#pragma once

#include "analysis/analysis_documents.h"

#include <stdexcept>

namespace tarvex::analysis_test
{

// Keeps what the export hands over; raises when asked to.
class RecordingDocuments : public analysis::AnalysisDocuments
{
public:
    QByteArray buildAnalysisPdf(const analysis::AnalysisPdfInputs& inputs) override
    {
        // Stored before the throw, so a failed export is recorded too.
        received.append(inputs);
        if (fail) {
            throw std::runtime_error("no fonts");
        }
        return QByteArrayLiteral("%PDF-1.4 recorded");
    }

    QByteArray buildComparisonPdf(const analysis::ComparisonPdfInputs& inputs) override
    {
        compared.append(inputs);
        return QByteArrayLiteral("%PDF-1.4 compared");
    }

    QList<analysis::ComparisonPdfInputs> compared;

    QList<analysis::AnalysisPdfInputs> received;
    // Read by buildAnalysisPdf only; the comparison does not look at it.
    bool fail = false;
};

} // namespace tarvex::analysis_test
