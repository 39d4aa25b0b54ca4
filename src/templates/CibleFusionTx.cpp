#include "templates/CibleFusionTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/MiseEnPageTx.h"

#include <QTextCursor>
#include <QTextDocument>

CibleFusionTx::CibleFusionTx(DocumentTx& document, DocumentTx& brouillon)
    : m_document(document), m_brouillon(brouillon) {
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
}

bool CibleFusionTx::ContientChamp(const QString& motif) {
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
  return ModelesManager::DocContainsFieldSection(m_document, motif);
}

bool CibleFusionTx::ContientTexte(const QString& mot) {
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
  return m_document.Find(mot, 0, Qt::CaseInsensitive) >= 0;
}

namespace {

// A value of several lines (the staff lists, the company block) keeps its
// lines inside the field's paragraph: its breaks become line breaks.
QString LignesDuChamp(QString valeur) {
  valeur.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  valeur.replace(u'\r', QChar::LineSeparator);
  valeur.replace(u'\n', QChar::LineSeparator);
  return valeur;
}

}  // namespace

// The field routines may leave another part active; every step after a
// filling looks at the main text.
void CibleFusionTx::MergeField(const QString& nom, const QString& valeur) {
  ModelesManager::MergeField(m_document, nom, LignesDuChamp(valeur));
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
}

void CibleFusionTx::MergeFieldWithHtml(const QString& nom, const QString& html) {
  ModelBinder::MergeFieldWithHtml(m_document, m_brouillon, nom, html);
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
}

// Text typed around the fields only: a match that would cut into a field
// is left.
void CibleFusionTx::RemplacerTexte(const QRegularExpression& motif, const QString& par) {
  for (const int partie : m_document.Parties()) {
    QTextDocument* texte = m_document.Document(partie);
    if (!texte) continue;
    QTextCursor trouve = texte->find(motif, 0);
    while (!trouve.isNull() && trouve.hasSelection()) {
      bool dansUnChamp = false;
      for (int position = trouve.selectionStart(); position < trouve.selectionEnd() && !dansUnChamp; ++position) {
        QTextCursor caractere(texte);
        caractere.setPosition(position + 1);
        dansUnChamp = caractere.charFormat().hasProperty(Tx::ProprieteChampId);
      }
      if (!dansUnChamp) trouve.insertText(par, Tx::SansChamp(trouve.charFormat()));
      trouve = texte->find(motif, trouve.selectionEnd() > trouve.position() ? trouve.selectionEnd() : trouve.position());
    }
  }
}

void CibleFusionTx::SupprimerChampsRestants() {
  for (const int partie : m_document.Parties()) {
    if (!m_document.HeaderFooterActivate(partie)) continue;
    ModelesManager::TxSupprimerLignesVides(m_document);
  }
  m_document.HeaderFooterActivate(Tx::PartiePrincipale);
}

namespace ModelBinder {

void LierModele(DocumentTx& document, DocumentTx& brouillon, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  CibleFusionTx cible(document, brouillon);
  LierModele(cible, numSoc, numContact, numFinance);
}

}  // namespace ModelBinder

namespace TxMod {

namespace {

std::map<int, const QTextDocument*> PartiesEnTete(const DocumentTx& document) {
  std::map<int, const QTextDocument*> parties;
  for (const int partie : document.Parties())
    if (partie != Tx::PartiePrincipale) parties[partie] = document.Document(partie);
  return parties;
}

PageTx PageDe(const DocumentTx& document) {
  PageTx page;
  page.largeur = document.PageWidth;
  page.hauteur = document.PageHeight;
  page.margeGauche = document.PageMarginL;
  page.margeDroite = document.PageMarginR;
  page.margeHaut = document.PageMarginT;
  page.margeBas = document.PageMarginB;
  return page;
}

}  // namespace

MiseEnPageTx MiseEnPage(const DocumentTx& document) {
  return MiseEnPageTx(*document.Document(Tx::PartiePrincipale), PartiesEnTete(document), PageDe(document));
}

std::unique_ptr<MiseEnPageTx> NouvelleMiseEnPage(const DocumentTx& document) {
  return std::make_unique<MiseEnPageTx>(*document.Document(Tx::PartiePrincipale), PartiesEnTete(document),
                                        PageDe(document));
}

int CurrentPages(const DocumentTx& document) { return MiseEnPage(document).CurrentPages(); }

bool EcrirePdf(const DocumentTx& document, const QString& fichier) {
  return MiseEnPage(document).EnregistrerPdf(fichier);
}

}  // namespace TxMod
