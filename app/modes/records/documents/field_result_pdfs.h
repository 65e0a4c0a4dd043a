#pragma once

#include "modes/records/field_pdf_records.h"
#include "pdf/pdf_files.h"

#include <QByteArray>
#include <QString>

namespace tarvex::mode_records
{

// The lane flow folds the texts it prints to plain ASCII; the desktop prints them as they are.
enum class FieldPdfFlow { desktop, lane };

// The qualification result list of a Championship Sim, A4 landscape over as many pages as the field
// needs. Throws std::runtime_error when the writer fails.
QByteArray buildChampSimPdf(const mode_records::ChampSimPdfRecord& record, FieldPdfFlow flow);
// The one-page final result of a TX Finals.
QByteArray buildTxFinalsPdf(const mode_records::TxFinalsPdfRecord& record, FieldPdfFlow flow);
// The tier's qualification result list of a Zive Da.
QByteArray buildRankMePdf(const mode_records::RankMePdfRecord& record, FieldPdfFlow flow);

QString champSimPdfFileName(const mode_records::ChampSimPdfRecord& record);
QString txFinalsPdfFileName(const mode_records::TxFinalsPdfRecord& record);
QString rankMePdfFileName(const mode_records::RankMePdfRecord& record);

// Desktop flow: the document saved in Downloads under its file name (" (1)" and on when taken).
pdf::SavedFile exportChampSimPdf(const mode_records::ChampSimPdfRecord& record);
pdf::SavedFile exportTxFinalsPdf(const mode_records::TxFinalsPdfRecord& record);
pdf::SavedFile exportRankMePdf(const mode_records::RankMePdfRecord& record);

} // namespace tarvex::mode_records
