#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"
#include "modes/records/field_pdf_records.h"

// The field results as the result documents print them.
namespace tarvex::field
{

// The rows in table order with the table's shared ranks, so that the document's "Q" marks agree with
// the page.
mode_records::ChampSimPdfRecord champSimPdfRecord(const ChampSimResult& result);
mode_records::TxFinalsPdfRecord txFinalsPdfRecord(const TXFinalsResult& result);
mode_records::TxFinalsPdfRecord txFinalsPdfRecord(const SoloTxFinalsResult& result);
mode_records::RankMePdfRecord rankMePdfRecord(const RankMeResult& result);

} // namespace tarvex::field
