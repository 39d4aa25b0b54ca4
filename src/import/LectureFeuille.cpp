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

int Feuille::DerniereColonne(int ligne) const {
  int derniere = 0;
  for (int colonne = 1; colonne <= kColonnesMax; ++colonne)
    if (!Cellule(ligne, colonne).isEmpty()) derniere = colonne;
  return derniere;
}

void LireFeuille(EtatReprise& etat, const Feuille& feuille) {
  // The header row: a hand-typed count bounds the cells examined, else each
  // row is read to its last cell.
  const int colonnesTapees = etat.NbColsModifie ? std::min(std::max(etat.DerniereColonne(), 0), kNbColonnesMax) : -1;
  int debut = 1;
  for (int ligne = 1; ligne <= kLignesEntete; ++ligne) {
    const int largeur = colonnesTapees >= 0 ? colonnesTapees : feuille.DerniereColonne(ligne);
    int motsCles = 0;
    for (int colonne = 1; colonne <= largeur && motsCles < 2; ++colonne)
      if (EstMotCle(feuille.Cellule(ligne, colonne))) ++motsCles;
    if (motsCles >= 2) {
      etat.LigneEnteteExcel = static_cast<short>(ligne);
      debut = ligne;
      break;
    }
  }
  int derniere = 0;
  for (int ligne = debut; ligne <= kDerniereLigneApercu; ++ligne)
    derniere = std::max(derniere, feuille.DerniereColonne(ligne));
  ChoisirNbCols(etat, QString::number(derniere + 1));
  if (etat.DerniereColonne() < 2) ChoisirNbCols(etat, QStringLiteral("10"));

  const int colonnes = std::min(std::max(etat.DerniereColonne(), 0), kNbColonnesMax);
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
  int DerniereColonne(int ligne) const override { return m_classeur.DerniereColonne(ligne); }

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
