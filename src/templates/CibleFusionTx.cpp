#include "templates/CibleFusionTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/MiseEnPageTx.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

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

namespace {

bool TouchUnChamp(QTextDocument& texte, int debut, int fin) {
  for (int position = debut; position < fin; ++position) {
    QTextCursor caractere(&texte);
    caractere.setPosition(position + 1);
    if (caractere.charFormat().hasProperty(Tx::ProprieteChampId)) return true;
  }
  return false;
}

// Replaces [debut, fin) by par. A match broken over paragraphs keeps its
// paragraph breaks: par takes the place of its piece in the first
// paragraph, the pieces in the others go. Answers where the search goes on.
int Remplacer(QTextDocument& texte, int debut, int fin, const QString& par) {
  QTextBlock bloc = texte.findBlock(debut);
  QTextCursor premier(&texte);
  premier.setPosition(debut);
  premier.setPosition(std::min(fin, bloc.position() + bloc.length() - 1), QTextCursor::KeepAnchor);
  const QTextCharFormat format = Tx::SansChamp(premier.charFormat());
  // The later pieces first, so that the positions before them hold.
  std::vector<std::pair<int, int>> pieces;
  for (QTextBlock suivant = bloc.next(); suivant.isValid() && suivant.position() < fin; suivant = suivant.next())
    pieces.emplace_back(suivant.position(), std::min(fin, suivant.position() + suivant.length() - 1));
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    QTextCursor curseur(&texte);
    curseur.setPosition(piece->first);
    curseur.setPosition(piece->second, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
  }
  premier.insertText(par, format);
  return premier.position() + static_cast<int>(pieces.size());
}

}  // namespace

// Text typed around the fields only: a match that would cut into a field
// is left. The search runs over the part's whole text, paragraph breaks
// included (U+2029), so that a pattern may match words a break splits.
void CibleFusionTx::RemplacerTexte(const QRegularExpression& motif, const QString& par) {
  for (const int partie : m_document.Parties()) {
    QTextDocument* texte = m_document.Document(partie);
    if (!texte) continue;
    int depuis = 0;
    while (true) {
      // One character per position: block breaks are U+2029.
      const QString brut = texte->toRawText();
      const QRegularExpressionMatch trouve = motif.match(brut, depuis);
      if (!trouve.hasMatch()) break;
      const int debut = static_cast<int>(trouve.capturedStart());
      const int fin = static_cast<int>(trouve.capturedEnd());
      if (fin == debut) {
        depuis = debut + 1;
      } else if (TouchUnChamp(*texte, debut, fin)) {
        depuis = fin;
      } else {
        depuis = Remplacer(*texte, debut, fin, par);
      }
      if (depuis >= brut.size()) break;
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
