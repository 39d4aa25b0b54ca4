#pragma once
// The word-processor merge on a word-processor document: the merge target
// over DocumentTx and the field routines, LierModele as its callers call
// it, and the page count and PDF output of a document.
//
// Built with the word-processor layer (src/platform/traitementtexte).

#include "templates/ModelBinder.h"
#include "templates/CibleFusion.h"

#include <memory>

class DocumentTx;
class MiseEnPageTx;

class CibleFusionTx : public CibleFusion {
 public:
  // brouillon: a hidden scratch document for the values holding HTML.
  CibleFusionTx(DocumentTx& document, DocumentTx& brouillon);

  bool ContientChamp(const QString& motif) override;
  bool ContientTexte(const QString& mot) override;
  void MergeField(const QString& nom, const QString& valeur) override;
  void MergeFieldWithHtml(const QString& nom, const QString& html) override;
  void RemplacerTexte(const QRegularExpression& motif, const QString& par) override;
  void SupprimerChampsRestants() override;

 private:
  DocumentTx& m_document;
  DocumentTx& m_brouillon;
};

namespace ModelBinder {

// The merge of the document loaded in document; the main text is active
// at the end.
void LierModele(DocumentTx& document, DocumentTx& brouillon, qint32 numSoc, qint32 numContact, qint32 numFinance);

}  // namespace ModelBinder

namespace TxMod {

// The pages of the document as printed: its main text, headers, footers
// and page set-up.
MiseEnPageTx MiseEnPage(const DocumentTx& document);
// The same, kept by a caller that pages through it.
std::unique_ptr<MiseEnPageTx> NouvelleMiseEnPage(const DocumentTx& document);
int CurrentPages(const DocumentTx& document);
// The whole document as PDF (stream format 12); false when the file cannot
// be written.
bool EcrirePdf(const DocumentTx& document, const QString& fichier);

}  // namespace TxMod
