#include "templates/FenetresModeles.h"

#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/SortiesTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/FormGenerDoc.h"
#include "templates/FusionTexte.h"
#include "templates/ImpressionTx.h"
#include "templates/TxMod.h"
#include "templates/FormNewModeles.h"
#include "templates/frmPrintPreview.h"
#include "templates/NomsModeles.h"

void EnregistrerFenetresModeles() {
  Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] { return new FormNewModeles; });
  Fenetres::Enregistrer(NomsModeles::FormGenerDoc::Nom, [] { return new FormGenerDoc; });
  Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
  FusionDocuments::DefinirFusionTexte([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Brut);
  });
  // The merges the financial documents screen renders its templates with.
  FusionDocuments::DefinirFusionHtml([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Html);
  });
  FusionDocuments::DefinirFusionRtf([](const QString& rtf, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    DocumentTx document, brouillon;
    // A text the layer cannot read is shown as it is.
    if (!document.LoadFromMemory(rtf.toUtf8(), Tx::FormatRtf, false)) return rtf;
    ModelBinder::LierModele(document, brouillon, numSoc, numContact, numFinance);
    const std::optional<QByteArray> fusionne = document.SaveToMemoryBuffer(Tx::FormatRtf);
    return fusionne ? QString::fromUtf8(*fusionne) : rtf;
  });
  // The fill of one named field, for the letters merged by hand.
  FusionDocuments::DefinirRemplissageVariable([](DocumentTx& document, const QString& nom, const QString& valeur) {
    ModelesManager::MergeField(document, nom, valeur);
  });
  // The output of a document that the financial documents screens use.
  SortiesTx::Definir({
      .enregistrer = [](DocumentTx& document, const QString& fichier, int format) {
        return TxMod::TxEnregistrer(document, fichier, format);
      },
      .pages = [](const DocumentTx& document) { return TxMod::CurrentPages(document); },
      .imprimer = [](const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument) {
        return ImpressionTx::PrintDoc(document, imprimante, nomDocument, 1, TxMod::CurrentPages(document), 1);
      },
      .apercu = [](DocumentTx& document, const QString& titre, qint64 numSoc) {
        auto* apercu = qobject_cast<frmPrintPreview*>(Fenetres::AuPremierPlan(NomsModeles::frmPrintPreview::Nom));
        if (!apercu) return false;
        apercu->ShowPreview(document, titre);
        if (numSoc > 0) apercu->DefinirNumSoc(numSoc);
        return true;
      },
  });
}
