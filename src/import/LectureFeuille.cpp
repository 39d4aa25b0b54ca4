#include "import/LectureFeuille.h"

#include "core/Chemins.h"
#include "core/TraitementChaines.h"
#include "platform/traitementtexte/Classeur.h"

#include <QFile>

namespace Reprise {

namespace {

// The header keywords as one text: a cell counts when its key, framed by
// blanks, stands in it (one keyword, or several that follow each other).
const QString kMotsCles = QStringLiteral(
    " NOM PRENOM ADRESSE CP VILLE COURRIEL FONCTION CONTACT EMAIL TELEPHONE PHONE MAIL SOCIETE AGENCE ENTREPRISE "
    "MOBILE RAISON SOCIALE ADRESSE1 SIRET SIREN APE NUM NAM ADDRESS DETAIL DATEE");

constexpr int kColonnesMax = 16384;  // the widest sheet
constexpr int kLignesEntete = 27;
constexpr int kDerniereLigneApercu = 28;

bool EstMotCle(const QString& texte) {
  return kMotsCles.contains(u' ' + TraitementChaines::NormaliserTexte(texte) + u' ');
}

void ChoisirNbCols(EtatReprise& etat, const QString& valeur) {
  if (etat.NbColsModifie) return;
  etat.NbCols = valeur;
  etat.ValideSPVisible = false;
}

}  // namespace

QString MessageClasseurIllisible() {
  return QStringLiteral("CRM Brennix ne parvient pas à lire le fichier. Vérifiez si vous pouvez l'enregistrer au "
                        "format CSV.");
}

void LireFeuille(EtatReprise& etat, const Feuille& feuille) {
  int curseur = 1;
  while (curseur < kColonnesMax && !feuille.Cellule(1, curseur).isEmpty()) ++curseur;
  ChoisirNbCols(etat, QString::number(curseur));
  // Fewer than 2 columns, or a gap among the first headers: 10 columns.
  if (etat.DerniereColonne() < 2 || (curseur < 9 && !feuille.Cellule(1, curseur + 1).isEmpty()))
    ChoisirNbCols(etat, QStringLiteral("10"));

  const int colonnes = std::min(std::max(etat.DerniereColonne(), 0), kNbColonnesMax);
  int debut = 1;
  for (int ligne = 1; ligne <= kLignesEntete; ++ligne) {
    int motsCles = 0;
    for (int colonne = 1; colonne <= colonnes && motsCles < 2; ++colonne)
      if (EstMotCle(feuille.Cellule(ligne, colonne))) ++motsCles;
    if (motsCles >= 2) {
      etat.LigneEnteteExcel = static_cast<short>(ligne);
      debut = ligne;
      break;
    }
  }
  for (int ligne = debut; ligne <= kDerniereLigneApercu; ++ligne) {
    for (int colonne = 1; colonne <= colonnes; ++colonne) etat.Previsu += feuille.Cellule(ligne, colonne) + u';';
    etat.Previsu += QStringLiteral("\r\n");
  }
  etat.Separateur = QStringLiteral(";");
}

namespace {
class FeuilleClasseur : public Feuille {
 public:
  explicit FeuilleClasseur(const Classeur& classeur) : m_classeur(classeur) {}
  QString Cellule(int ligne, int colonne) const override { return m_classeur.Cellule(ligne, colonne); }

 private:
  const Classeur& m_classeur;
};
}  // namespace

QString LireFeuilleExcel(EtatReprise& etat) {
  // The names of the companies about to come in are not in the cache yet.
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  Classeur classeur;
  if (!classeur.Ouvrir(etat.Fic)) return MessageClasseurIllisible();
  LireFeuille(etat, FeuilleClasseur(classeur));
  return QString();
}

}  // namespace Reprise
