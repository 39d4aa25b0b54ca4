/*
 * Builds the SQL statements that add, extend, change and remove rows of the Evenements table, and
 * hands them out as an Operations object. Adding gives back the entry's key, the two updates give
 * back its company, and removal gives back the companies of the entries it found. nullopt means
 * that the operation failed and that the failure was logged. The two updates read the company
 * first through SocieteDe, so an unknown entry stops them before anything is written. Only removal
 * opens its own transaction here.
 */
#include "core/EcrivainJournalSql.h"

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Logs.h"

namespace JournalEvenements {

namespace {

const QString kSupprime = QStringLiteral("DELETED");

// Reads the last error held by the base, so it is called straight after the failing call, before
// another statement runs on that base.
void Journaliser(Base& base, const QString& operation) {
  Logs::LogErreur(QStringLiteral("JournalEvenements.") + operation, base.DerniereErreur().code, base.DerniereErreur().description);
}

// The company of an existing entry; nullopt for an entry that is not there
// (logged) or a failed read.
std::optional<qint64> SocieteDe(Base& base, qint64 num, const QString& operation) {
  // An entry whose NumSoc is NULL answers 0, which keeps it distinct from the nullopt of an absent
  // entry.
  const ValeurLue lue = base.Valeur(QStringLiteral("SELECT coalesce(NumSoc, 0) FROM Evenements WHERE Num = ?"), {num});
  if (lue.Echec()) {
    Journaliser(base, operation);
    return std::nullopt;
  }
  if (!lue.Trouvee()) {
    Logs::LogErreur(QStringLiteral("JournalEvenements.") + operation, 0, QStringLiteral("Evènement %1 introuvable").arg(num));
    return std::nullopt;
  }
  return lue.valeur.toLongLong();
}

std::optional<qint64> SqlAjouter(Base& base, const Entree& e) {
  const QString dtMAJ = e.dtMAJ.isEmpty() ? Horloge::MaintenantTexteBase() : e.dtMAJ;
  QString colonnes = QStringLiteral("NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ");
  QString marques = QStringLiteral("?, ?, ?, ?, ?, ?");
  QVariantList valeurs{e.numSoc, e.dateEvenement, e.dateCreation, e.utilisateur, e.detail, dtMAJ};
  // A key above 0 is kept as given; otherwise the database chooses it. Column, mark and value are
  // prepended together so the three lists stay aligned: with num 42 the statement starts "(Num,
  // NumSoc, ..." and 42 is the first value bound.
  if (e.num > 0) {
    colonnes.prepend(QStringLiteral("Num, "));
    marques.prepend(QStringLiteral("?, "));
    valeurs.prepend(e.num);
  }
  if (!base.Executer(QStringLiteral("INSERT INTO Evenements (%1) VALUES (%2)").arg(colonnes, marques), valeurs)) {
    Journaliser(base, QStringLiteral("Ajouter"));
    return std::nullopt;
  }
  return e.num > 0 ? e.num : base.DernierNum();
}

std::optional<qint64> SqlAjouterLigne(Base& base, qint64 num, const QString& ligne) {
  const std::optional<qint64> numSoc = SocieteDe(base, num, QStringLiteral("AjouterLigne"));
  if (!numSoc) return std::nullopt;
  // In SQL, NULL || text is NULL, so without coalesce a line added to an entry with no Detail
  // would be lost.
  if (!base.Executer(QStringLiteral("UPDATE Evenements SET Detail = coalesce(Detail, '') || ?, DtMAJ = ? WHERE Num = ?"),
                     {QString(QStringLiteral("\r\n") + ligne), Horloge::MaintenantTexteBase(), num})) {
    Journaliser(base, QStringLiteral("AjouterLigne"));
    return std::nullopt;
  }
  return numSoc;
}

std::optional<qint64> SqlModifier(Base& base, qint64 num, const Modification& m) {
  const std::optional<qint64> numSoc = SocieteDe(base, num, QStringLiteral("Modifier"));
  if (!numSoc) return std::nullopt;
  // DtMAJ is always set, so the SET list is never empty even when the modification carries no
  // field. With only detail given, the statement is "SET DtMAJ = ?, Detail = ? WHERE Num = ?".
  QStringList affectations{QStringLiteral("DtMAJ = ?")};
  QVariantList valeurs{m.dtMAJ.isEmpty() ? Horloge::MaintenantTexteBase() : m.dtMAJ};
  const auto poser = [&](const char* colonne, const QVariant& valeur) {
    affectations << QLatin1String(colonne) + QStringLiteral(" = ?");
    valeurs << valeur;
  };
  if (m.numSoc) poser("NumSoc", *m.numSoc);
  if (m.dateEvenement) poser("DateEvenement", *m.dateEvenement);
  if (m.dateCreation) poser("DateCreationEvt", *m.dateCreation);
  if (m.utilisateur) poser("Utilisateur", *m.utilisateur);
  if (m.detail) poser("Detail", *m.detail);
  // Bound last, because the mark of the WHERE clause follows those of the assignments.
  valeurs << num;
  if (!base.Executer(QStringLiteral("UPDATE Evenements SET ") + affectations.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE Num = ?"),
                     valeurs)) {
    Journaliser(base, QStringLiteral("Modifier"));
    return std::nullopt;
  }
  // The company read before the update: an entry moved from company 3 to 7 returns 3.
  return numSoc;
}

std::optional<QList<qint64>> SqlSupprimer(Base& base, const QList<qint64>& nums, Retrait retrait, const ReglesEcriture& regles) {
  // Asked once, so the whole list is either marked or deleted.
  const bool synchronise = retrait == Retrait::SelonMode && regles.modeSynchronise && regles.modeSynchronise();
  Transaction transaction(base);
  if (!transaction.EstOuverte()) {
    Journaliser(base, QStringLiteral("Supprimer"));
    return std::nullopt;
  }
  QList<qint64> societes;
  for (const qint64 num : nums) {
    const ValeurLue lue = base.Valeur(QStringLiteral("SELECT coalesce(NumSoc, 0) FROM Evenements WHERE Num = ?"), {num});
    if (lue.Echec()) {
      Journaliser(base, QStringLiteral("Supprimer"));
      return std::nullopt;
    }
    // A key without a row adds no company but does not stop the list; two entries of one company
    // add it twice.
    if (lue.Trouvee()) societes << lue.valeur.toLongLong();
    if (retrait != Retrait::SansCopies && regles.supprimerCopies) regles.supprimerCopies(num);
    const bool ecrit = synchronise
                           ? base.Executer(QStringLiteral("UPDATE Evenements SET Utilisateur = ?, DtMAJ = ? WHERE Num = ?"),
                                           {kSupprime, Horloge::MaintenantTexteBase(), num})
                           : base.Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {num});
    if (!ecrit) {
      Journaliser(base, QStringLiteral("Supprimer"));
      return std::nullopt;
    }
  }
  if (!transaction.Valider()) {
    Journaliser(base, QStringLiteral("Supprimer"));
    return std::nullopt;
  }
  return societes;
}

}  // namespace

Operations OperationsSql(ReglesEcriture regles) {
  Operations operations;
  operations.ajouter = SqlAjouter;
  operations.ajouterLigne = SqlAjouterLigne;
  operations.modifier = SqlModifier;
  // The lambda owns the rules, so they last as long as the operation does.
  operations.supprimer = [regles = std::move(regles)](Base& base, const QList<qint64>& nums, Retrait retrait) {
    return SqlSupprimer(base, nums, retrait, regles);
  };
  return operations;
}

}  // namespace JournalEvenements
