/*
 * Applies the inbox's changes to Messages and ranks the companies by number of messages. The
 * updates report success only when exactly one row changed, so an unknown number counts as a
 * failure. Associer first settles on one company without writing, then updates the message and
 * adds the journal entry together. No state is kept between calls: the database passed in holds
 * everything.
 */
#include "mail/ActionsMessagerie.h"

#include "core/JournalEvenements.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/IndexNomsSocietes.h"

namespace Messagerie {

namespace {

// A LIKE pattern that finds texte anywhere, its wildcards taken literally.
QString MotifContenant(const QString& texte) {
  // The backslash is doubled first; done last, it would also double those added before "%" and
  // "_". "50%" becomes "%50\%%", which only works in a statement that declares ESCAPE '\'.
  QString echappe = texte;
  echappe.replace(u'\\', QStringLiteral("\\\\"));
  echappe.replace(u'%', QStringLiteral("\\%"));
  echappe.replace(u'_', QStringLiteral("\\_"));
  return u'%' + echappe + u'%';
}

// An UPDATE that matches no row still succeeds in SQLite, hence the count of changed rows. The
// former Type is overwritten without being read.
bool ModifierType(Base& base, qint64 num, const QString& type) {
  return base.Executer(QStringLiteral("UPDATE Messages SET Type = ?, DtMAJ = ? WHERE Num = ?"),
                       {type, Horloge::MaintenantTexteBase(), num}) &&
         base.LignesModifiees() == 1;
}

}  // namespace

bool MarquerLu(Base& base, qint64 num, const QString& utilisateur) {
  // The parentheses are part of the searched text, so "(ann)" is not found inside "(joann)". A
  // null Vu is read as empty, because joining a text to NULL would give NULL.
  const QString marque = u'(' + utilisateur + u')';
  return base.Executer(QStringLiteral("UPDATE Messages SET Vu = coalesce(Vu, '') || ?, DtMAJ = ? "
                                      "WHERE Num = ? AND instr(coalesce(Vu, ''), ?) = 0"),
                       {marque, Horloge::MaintenantTexteBase(), num, marque}) &&
         base.LignesModifiees() == 1;
}

bool Supprimer(Base& base, qint64 num) { return ModifierType(base, num, QStringLiteral("DELETED")); }

bool Restaurer(Base& base, qint64 num) { return ModifierType(base, num, QString()); }

Association Associer(Base& base, qint64 num, const QString& nom, const QString& contenu) {
  Association resultat;
  const ValeurLue exacte =
      base.Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num LIMIT 1"), {nom});
  // A failed query stops here, so that it is not taken for a missing name and answered with an
  // approximate match.
  if (exacte.Echec()) return {Association::Issue::Echec};
  if (exacte.Trouvee()) {
    resultat.numSoc = exacte.valeur.toLongLong();
  } else {
    // The trigram index of the folded names narrows the companies to read
    // when the name is long enough for it; the name itself decides.
    QVariantList parametres;
    // The candidates' condition stands before LIKE in the statement, so its values must enter the
    // list before the pattern. Without candidates, the LIKE runs over the whole table.
    const QString candidats = IndexNomsSocietes::NumsContenant(IndexNomsSocietes::Colonnes::Nom, nom, parametres);
    parametres << MotifContenant(nom);
    // Two rows are enough to tell a single match from several.
    Enregistrements proches = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Num FROM Societes WHERE ") +
            (candidats.isEmpty() ? QString() : QStringLiteral("Num IN (") + candidats + QStringLiteral(") AND ")) +
            QStringLiteral("RaisonSociale LIKE ? ESCAPE '\\' ORDER BY Num LIMIT 2"),
        parametres);
    if (proches.Erreur().EstErreur()) return {Association::Issue::Echec};
    QList<qint64> nums;
    for (; !proches.EstFin(); proches.Suivant()) nums << proches.Entier(QStringLiteral("Num"));
    proches.Fermer();
    if (nums.isEmpty()) return {Association::Issue::Aucune};
    if (nums.size() > 1) return {Association::Issue::Plusieurs};
    resultat.numSoc = nums.first();
  }
  const QString maintenant = Horloge::MaintenantTexteBase();
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return {Association::Issue::Echec};
  JournalEvenements::Entree entree;
  entree.numSoc = resultat.numSoc;
  entree.dateEvenement = maintenant;
  entree.dateCreation = maintenant;
  entree.utilisateur = QStringLiteral("Systeme");
  entree.detail = QString(contenu).replace(u'\'', u' ') + u' ';
  entree.dtMAJ = maintenant;
  // The order matters: when the message is not found, the chain stops before the journal is
  // touched. Valider is reached only after both writes succeeded.
  const bool ecrit =
      base.Executer(QStringLiteral("UPDATE Messages SET NumSoc = ?, ResultatMAJ = ?, DtMAJ = ? WHERE Num = ?"),
                    {resultat.numSoc, QString(QStringLiteral("Ajout manuel ") + nom), maintenant, num}) &&
      base.LignesModifiees() == 1 && JournalEvenements::Ajouter(base, entree).has_value();
  if (!ecrit || !transaction.Valider()) return {Association::Issue::Echec};
  resultat.issue = Association::Issue::Associee;
  return resultat;
}

QList<Correspondant> TopEchanges(Base& base) {
  QList<Correspondant> liste;
  // The inner join leaves out messages whose NumSoc matches no company.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT m.NumSoc, s.RaisonSociale, count(*) AS nb FROM Messages m JOIN Societes s ON s.Num = m.NumSoc "
                     "GROUP BY m.NumSoc, s.RaisonSociale ORDER BY count(*) DESC LIMIT 10"));
  // The rank advances with the rows. A query that does not open gives an empty list, and an error
  // on the way ends it with the rows read so far.
  for (int i = 1; lignes.EstOuvert() && !lignes.Erreur().EstErreur() && !lignes.EstFin(); ++i, lignes.Suivant()) {
    liste << Correspondant{lignes.Entier(QStringLiteral("NumSoc")),
                           QString::number(i) + QStringLiteral("  ") + lignes.Texte(1) + QStringLiteral(" (") +
                               QString::number(lignes.Entier(QStringLiteral("nb"))) + u')'};
  }
  return liste;
}

}  // namespace Messagerie
