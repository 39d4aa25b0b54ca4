/*
 * Writes and deletes the rows of Finance, each change in one transaction with what depends on it.
 * Ecrire prepares the indexes, stamps the values, takes the next number when asked, then inserts
 * or updates the row; for a new one it also adds the journal entry and marks the source document
 * accepted. Once the transaction is asked for, a failed step returns through Echec. Supprimer
 * refuses numbered invoices and credit notes. Both announce the change through Notificateur after
 * the commit, so listeners find the saved state.
 */
#include "core/EcritureFinance.h"

#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Notificateur.h"

#include <QSet>
#include <sqlite3.h>

namespace EcritureFinance {

namespace {

const QString kTypeFacture = QStringLiteral("Facture");
const QString kTypeAvoir = QStringLiteral("Avoir");

bool MemeNom(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Sets a column already in the list, whatever its case, or appends it, so a value the caller gave
// is replaced instead of the column being named twice.
void Definir(QList<std::pair<QString, QVariant>>& valeurs, const QString& nom, const QVariant& valeur) {
  for (auto& [colonne, v] : valeurs)
    if (MemeNom(colonne, nom)) {
      v = valeur;
      return;
    }
  valeurs.append({nom, valeur});
}

QString Cite(const QString& nom) { return u'"' + QString(nom).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

bool Inserer(Base& base, const QList<std::pair<QString, QVariant>>& valeurs) {
  QStringList noms;
  QStringList marques;
  QVariantList parametres;
  for (const auto& [nom, valeur] : valeurs) {
    noms << Cite(nom);
    marques << QStringLiteral("?");
    parametres << valeur;
  }
  return base.Executer(QStringLiteral("INSERT INTO Finance (%1) VALUES (%2)").arg(noms.join(u", "), marques.join(u", ")),
                       parametres);
}

bool MettreAJour(Base& base, const QList<std::pair<QString, QVariant>>& valeurs, qint64 num) {
  QStringList affectations;
  QVariantList parametres;
  for (const auto& [nom, valeur] : valeurs) {
    affectations << Cite(nom) + QStringLiteral(" = ?");
    parametres << valeur;
  }
  parametres << num;
  return base.Executer(QStringLiteral("UPDATE Finance SET %1 WHERE Num = ?").arg(affectations.join(u", ")), parametres);
}

// The journal entry of a new document, written through the journal writer
// in the document's transaction.
bool AjouterLigneJournal(Base& base, const Document& document, const QString& maintenant, qint64& numEvenement) {
  JournalEvenements::Entree entree;
  entree.numSoc = document.numSoc;
  entree.dateEvenement = maintenant;
  entree.dateCreation = maintenant;
  entree.utilisateur = document.utilisateur;
  entree.detail = document.ligneJournal;
  entree.dtMAJ = maintenant;
  const std::optional<qint64> num = JournalEvenements::Ajouter(base, entree);
  if (!num) return false;
  numEvenement = *num;
  return true;
}

QString NumeroSaisi(const Document& document) {
  for (const auto& [nom, valeur] : document.valeurs)
    if (MemeNom(nom, QStringLiteral("Numero"))) return valeur.toString();
  return QString();
}

// Nothing of the transaction is kept: the row's key is the one it had.
Resultat Echec(Resultat resultat, const Base& base, const Document& document,
               const QString& raison = QStringLiteral("la transaction n'a pas pu être ouverte")) {
  resultat.ecrit = false;
  resultat.num = document.num;
  resultat.numEvenement = 0;
  // Read while the caller's Transaction object still exists, before its destructor can run
  // anything on the base. A failure without a database error takes raison instead.
  resultat.erreur = base.DerniereErreur();
  if (!resultat.erreur.EstErreur())
    resultat.erreur = ErreurBase{GenreErreur::Autre, 0, raison};
  const int code = resultat.erreur.code;
  // SQLite names the columns of a broken unique index in its message, which tells a number already
  // taken from another constraint, such as a repeated key.
  resultat.numeroEnDouble = (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) &&
                            resultat.erreur.description.contains(QStringLiteral("Finance.Numero"));
  // No number was drawn when the caller gave it or the row was being updated; TexteEchec then
  // shows the one from the values.
  if (resultat.numeroEnDouble && resultat.numero == 0) resultat.numero = NumeroSaisi(document).toLongLong();
  return resultat;
}


}  // namespace

// Invoices and credit notes share one series: an Avoir 12 is refused if a Facture 12 exists, while
// other types and numbers of 0 or less may repeat. PreparerTable compares this text with the one
// SQLite stored, so a change to it, even a space, rebuilds the index.
QString InstructionIndexNumeros() {
  return QStringLiteral(
             "CREATE UNIQUE INDEX %1 ON Finance (Numero) WHERE Numero > 0 AND TypeDocument IN ('Facture', 'Avoir')")
      .arg(kIndexNumeros);
}

// Must run before the caller's own transaction, since it may open one itself.
void PreparerTable(Base& base) {
  static QSet<QString> preparees;
  if (preparees.contains(base.Fichier())) return;
  const ValeurLue actuel =
      base.Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {kIndexNumeros});
  // This case and the read-only one leave without noting the file, so the next write tries again.
  if (actuel.Echec()) return;
  if (base.EstLectureSeule()) return;
  if (actuel.valeur.toString() != InstructionIndexNumeros()) {
    Transaction transaction(base);
    // A file that already holds two invoices of one number keeps its former
    // index (or none): the layer logs why, and the transaction of each
    // numbering still keeps new numbers apart.
    if (transaction.EstOuverte() &&
        base.Executer(QStringLiteral("DROP INDEX IF EXISTS %1").arg(kIndexNumeros)) &&
        base.Executer(InstructionIndexNumeros()))
      (void)transaction.Valider();
  }
  (void)base.Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxFinanceNumero ON Finance (Numero)"));
  // Noted even when the unique index could not be built, so that attempt is not repeated at each
  // write.
  preparees.insert(base.Fichier());
}

Resultat Ecrire(Base& base, const Document& document) {
  PreparerTable(base);
  Resultat resultat;
  resultat.num = document.num;
  const bool nouveau = document.num <= 0;
  const QString maintenant = Horloge::MaintenantTexteBase();

  QList<std::pair<QString, QVariant>> valeurs;
  // Num is left out because the base gives it on insert and the WHERE carries it on update; DtMAJ
  // gives way to the single time also used for the journal and the source.
  for (const auto& [nom, valeur] : document.valeurs)
    if (!MemeNom(nom, QStringLiteral("Num")) && !MemeNom(nom, QStringLiteral("DtMAJ"))) valeurs.append({nom, valeur});
  Definir(valeurs, QStringLiteral("DtMAJ"), maintenant);

  Transaction transaction(base);
  if (!transaction.EstOuverte()) return Echec(resultat, base, document);
  if (nouveau && document.numeroter) {
    // Read inside the immediate transaction: no other workstation writes
    // between this read and the insert.
    const ValeurLue plusGrand = base.Valeur(QStringLiteral("SELECT max(Numero) FROM Finance"));
    if (plusGrand.Echec()) return Echec(resultat, base, document);
    // max gives NULL on an empty table, hence 1; after 41 comes 42. The maximum covers every
    // document type, and a number the caller gave is replaced.
    resultat.numero = plusGrand.valeur.isNull() ? 1 : plusGrand.valeur.toLongLong() + 1;
    Definir(valeurs, QStringLiteral("Numero"), resultat.numero);
  }
  if (nouveau) {
    if (!Inserer(base, valeurs)) return Echec(resultat, base, document);
    // Read before the journal entry, whose own insert would change the last key.
    resultat.num = base.DernierNum();
    // The journal writer tells the user itself when the right is missing.
    if (!document.ligneJournal.isEmpty() && !AjouterLigneJournal(base, document, maintenant, resultat.numEvenement))
      return Echec(resultat, base, document, QStringLiteral("l'entrée du journal n'a pas pu être écrite"));
    if (document.sourceAcceptee > 0 &&
        !base.Executer(QStringLiteral("UPDATE Finance SET Etat = ?, DtMAJ = ? WHERE Num = ?"),
                       {QStringLiteral("Accepté"), maintenant, document.sourceAcceptee}))
      return Echec(resultat, base, document);
  } else if (!MettreAJour(base, valeurs, document.num)) {
    return Echec(resultat, base, document);
  }
  if (!transaction.Valider()) return Echec(resultat, base, document);
  resultat.ecrit = true;
  Q_EMIT Notificateur::Instance().FinanceModifiee(int(document.numSoc));
  return resultat;
}

QString TexteEchec(const Resultat& resultat) {
  if (resultat.numeroEnDouble)
    return QStringLiteral("Le numéro de facture %1 est déjà attribué à une autre facture : rien n'a été enregistré.")
        .arg(resultat.numero);
  return TexteEchecEcriture(resultat.erreur);
}

// The type must match in case, and the trimmed number must be a whole one above 0: "Facture" with
// " 12 " counts, with "12A" or 0 it does not.
bool EstNumerote(const QString& typeDocument, const QVariant& numero) {
  if (typeDocument != kTypeFacture && typeDocument != kTypeAvoir) return false;
  bool ok = false;
  const qint64 n = numero.toString().trimmed().toLongLong(&ok);
  return ok && n > 0;
}

// Fills erreur, which may be null, for the Echec outcome alone. The row is read and deleted in one
// transaction, so the test of its number still holds at the delete.
IssueSuppression Supprimer(Base& base, qint64 num, ErreurBase* erreur) {
  auto echec = [&base, erreur] {
    if (erreur) *erreur = base.DerniereErreur();
    return IssueSuppression::Echec;
  };
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return echec();
  Enregistrements ligne =
      base.OuvrirEnregistrements(QStringLiteral("SELECT NumSoc, TypeDocument, Numero FROM Finance WHERE Num = ?"), {num});
  if (ligne.Erreur().EstErreur()) return echec();
  if (ligne.EstFin()) return IssueSuppression::Introuvable;
  const qint64 numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  // Champ(2) is Numero by its place in the SELECT; keep the two in step.
  const bool numerote = EstNumerote(ligne.Texte(QStringLiteral("TypeDocument")), ligne.Champ(2));
  ligne.Fermer();
  if (numerote) return IssueSuppression::Numerote;
  if (!base.Executer(QStringLiteral("DELETE FROM Finance WHERE Num = ?"), {num})) return echec();
  if (!transaction.Valider()) return echec();
  Q_EMIT Notificateur::Instance().FinanceModifiee(int(numSoc));
  return IssueSuppression::Supprime;
}

}  // namespace EcritureFinance
