/*
 * Reads and writes templates by name, opening a connection for each call. SaveModele first looks
 * for the row's number, then updates that row or inserts a new one. ChargerModele builds a Modele
 * from the first matching row. Both order by Num, so when several rows share a name, loading and
 * saving reach the same one.
 */
#include "templates/ModelesManager.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"

namespace {

const QString kMessageEchec = QStringLiteral("Erreur lors de l'enregistrement du Modele");

// Always answers false, so SaveModele can report a failure and return in one statement.
bool Echec(int code, const QString& description) {
  AfficherMessage(kMessageEchec, 0);
  Logs::LogErreur(QStringLiteral("SaveModele"), code, description);
  return false;
}

// The first row of that name, or 0 when there is none; -1 when the store
// cannot be read.
qint64 NumDuModele(Base& base, const QString& nom) {
  Enregistrements lignes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Modeles WHERE NomModele = ? ORDER BY Num"), {nom});
  // The error is checked as well as the opening, so a failed read isn't taken for a missing name,
  // which would add a second row.
  if (!lignes.EstOuvert() || lignes.Erreur().EstErreur()) return -1;
  // Zero stands for a missing row, which holds as long as no stored row is numbered 0.
  const qint64 num = lignes.EstFin() ? 0 : lignes.Entier(QStringLiteral("Num"));
  lignes.Fermer();
  return num;
}

}  // namespace

bool SaveModele(const QString& nom, qint16 type, const QString& sujet, const QString& contenu) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return Echec(0, QStringLiteral("Base de données inaccessible"));
  const qint64 num = NumDuModele(*base, nom);
  if (num < 0) return Echec(base->DerniereErreur().code, base->DerniereErreur().description);
  const QString utilisateur = Principale::Utilisateur();
  // The name is written only on insertion; an update keeps the stored spelling, even if the
  // caller's differs in case.
  const bool ecrit =
      num == 0 ? base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {nom.left(kLongueurNomModele), type, sujet.left(kLongueurSujetModele), contenu, utilisateur})
               : base->Executer(QStringLiteral("UPDATE Modeles SET Sujet = ?, TypeModele = ?, Contenu = ?, Utilisateur = ? "
                                               "WHERE Num = ?"),
                                {sujet, type, contenu, utilisateur, num});
  if (!ecrit) return Echec(base->DerniereErreur().code, base->DerniereErreur().description);
  return true;
}

std::unique_ptr<Modele> ChargerModele(const QString& nom, bool* illisible) {
  // Reset first, so a flag left true by an earlier call can't be mistaken for this result.
  if (illisible) *illisible = false;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) {
    if (illisible) *illisible = true;
    return nullptr;
  }
  Enregistrements ligne = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Contenu, Sujet, TypeModele, NomModele, Utilisateur FROM Modeles "
                     "WHERE NomModele = ? ORDER BY Num"),
      {nom});
  if (!ligne.EstOuvert()) {
    if (illisible) *illisible = true;
    return nullptr;
  }
  // A missing name returns null with illisible still false, which sets it apart from the two
  // failures above.
  if (ligne.EstFin()) return nullptr;
  auto modele = std::make_unique<Modele>();
  modele->DefinirNum(qint32(ligne.Entier(QStringLiteral("Num"))));
  modele->DefinirContenu(ligne.Texte(QStringLiteral("Contenu")));
  modele->DefinirSujet(ligne.Texte(QStringLiteral("Sujet")));
  modele->DefinirTypeModele(qint16(ligne.Entier(QStringLiteral("TypeModele"))));
  modele->DefinirNomModele(ligne.Texte(QStringLiteral("NomModele")));
  const QString utilisateur = ligne.Texte(QStringLiteral("Utilisateur"));
  modele->DefinirUtilisateur(utilisateur.isEmpty() ? QStringLiteral("System") : utilisateur);
  ligne.Fermer();
  return modele;
}
