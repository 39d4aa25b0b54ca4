/*
 * Applies the user's choices to the shared EtatReprise, which the object holds by reference and
 * which must outlive it. Typed changes only raise flags and show ValideSP; ValiderSeparateur then
 * checks the text and sets the effective separator, while ChoisirChamp assigns a field to a column
 * and has the mapping list rebuilt.
 */
#include "import/MappageReprise.h"

#include "import/AnalyseFichier.h"
#include "platform/Twips.h"

namespace Reprise {

namespace {
constexpr int kHauteurLigneTwips = 210;
constexpr qsizetype kLargeurLibelle = 28;
}  // namespace

std::optional<QString> MappageReprise::ValiderSeparateur() {
  QString texte = m_etat.SepCols;
  // The words become single characters before the length test, which would otherwise refuse them.
  // TAB, TABULATION and RC are matched in capitals only, so "tab" is refused.
  if (texte.toUpper() == u"VIRGULE") texte = QStringLiteral(",");
  else if (texte.toUpper() == u"POINT-VIRGULE") texte = QStringLiteral(";");
  const bool nom = texte == u"TABULATION" || texte == u"TAB" || texte == u"RC";
  if (texte.size() >= 2 && !nom) return QStringLiteral("Veuillez saisir le caractère de séparation.");
  m_etat.SepCols = texte;
  if (texte == u"TABULATION" || texte == u"TAB") m_etat.Separateur = QStringLiteral("\t");
  else if (texte == u"RC") m_etat.Separateur = QStringLiteral("\r\n");
  else m_etat.Separateur = texte;
  m_etat.SeparateurModifie = true;
  m_etat.ValideSPVisible = false;
  return std::nullopt;
}

void MappageReprise::SeparateurSaisi() {
  m_etat.SeparateurModifie = true;
  m_etat.ValideSPVisible = true;
}

void MappageReprise::NbColsSaisi() {
  m_etat.NbColsModifie = true;
  m_etat.ValideSPVisible = true;
}

void MappageReprise::EnteteChoisie(const QString& ouiNon) {
  m_etat.EnteteCols = ouiNon;
  m_etat.EnteteModifiee = true;
  m_etat.ValideSPVisible = true;
}

QString MappageReprise::CleDuChamp(const QString& element) {
  QString cle = element.toUpper();
  const qsizetype parenthese = cle.indexOf(u'(');
  // In "FREE1 (SECTEUR)" the parenthesis is at 6, so 5 characters are kept. The lower bound of 0
  // matters when the text starts with "(": left() with a negative length would return the whole
  // text.
  if (parenthese >= 0) cle = cle.left(std::max<qsizetype>(0, parenthese - 1));
  return cle;
}

bool MappageReprise::ChoisirChamp(int ligne, const QString& element) {
  if (ligne < 0 || ligne > std::min(m_etat.DerniereColonne(), kNbColonnesMax - 1)) return false;
  const QString cle = CleDuChamp(element);
  m_etat.ChampColonne[static_cast<size_t>(ligne)] = cle;
  if (cle == u"CATEGORIE") {
    // The category now comes from a column, so the one entered for the whole import is emptied.
    m_etat.CategorieTrouvee = element;
    m_etat.Categorie.clear();
  }
  if (cle == u"RAISONSOCIALE") m_etat.Colonne("RAISONSOCIALE") = static_cast<short>(ligne);
  RemplirMappage(m_etat);
  return true;
}

QString MappageReprise::ChampDeLaLigne(const QString& ligne) { return ligne.mid(kLargeurLibelle); }

int LigneSousPointeur(int yPixels, int premiereVisible) {
  return yPixels / Twips::VersPixels(kHauteurLigneTwips) + premiereVisible;
}

}  // namespace Reprise
