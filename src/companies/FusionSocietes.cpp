/*
 * Merges one company into another in the database and on disk. CoupleSelection or SurvivanteParNom
 * settles which company survives, and Fusionner moves the rows inside one ExecutionCommande, then
 * announces both companies through Notificateur. CopierPiecesJointes is a separate call that works
 * on files only, so nothing undoes its copies if the row changes fail.
 */
#include "companies/FusionSocietes.h"

#include "companies/ExecutionCommande.h"
#include "core/JournalEvenements.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Notificateur.h"

#include <QDir>

namespace FusionSocietes {

std::optional<Couple> CoupleSelection(Base& base, qint64 premiere, qint64 seconde) {
  if (premiere == seconde) return std::nullopt;
  // The sort makes the first row the survivor: if 12 was created before 7, the result is {12, 7}
  // whatever the order of the arguments. A number without a row leaves fewer than two results,
  // hence nothing.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Societes WHERE Num IN (?, ?) ORDER BY DateCreation, Num"), {premiere, seconde});
  QList<qint64> nums;
  for (; !lignes.EstFin(); lignes.Suivant()) nums << lignes.Entier(QStringLiteral("Num"));
  if (lignes.Erreur().EstErreur() || nums.size() != 2) return std::nullopt;
  return Couple{nums.at(0), nums.at(1)};
}

std::optional<qint64> SurvivanteParNom(Base& base, const QString& nom, qint64 absorbee) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num"), {nom});
  // Tells the two empty outcomes apart. If 4 and 9 bear the name, absorbing 4 gives 9; if only 4
  // bears it, the result is 0.
  bool trouvee = false;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    trouvee = true;
    const qint64 num = lignes.Entier(QStringLiteral("Num"));
    if (num != absorbee) return num;
  }
  if (!trouvee) return std::nullopt;
  return 0;
}

bool Fusionner(Base& base, const Couple& couple, bool modeSynchro, const QDateTime& maintenant) {
  const QString date = Horloge::TexteBase(maintenant);
  CommandesListe::ExecutionCommande execution(base);
  // With equal numbers the last step would delete or mark the very company that is meant to stay.
  if (couple.survivante == couple.absorbee) return false;
  Enregistrements absorbee = execution.Lire(QStringLiteral("SELECT Num FROM Societes WHERE Num = ?"), {couple.absorbee});
  const bool existe = !execution.EnEchec() && !absorbee.EstFin();
  absorbee.Fermer();
  if (!existe) return false;
  // The journal moves through its writer, in the command's transaction.
  execution.Journal(QStringLiteral("JournalEvenements.Modifier"), [&](Base& b) {
    const std::optional<QList<qint64>> entrees = JournalEvenements::EntreesDe(b, couple.absorbee);
    JournalEvenements::Modification vers;
    vers.numSoc = couple.survivante;
    return entrees && JournalEvenements::Modifier(b, *entrees, vers);
  });
  for (const char* table : {"Contacts", "Finance"})
    execution.Executer(QStringLiteral("UPDATE %1 SET NumSoc = ?, DtMAJ = ? WHERE NumSoc = ?").arg(QLatin1String(table)),
                       {couple.survivante, date, couple.absorbee});
  // In synchronised mode the row stays with a new DtMAJ, and its category keeps it out of lists
  // such as the one RequeteListe builds.
  if (modeSynchro)
    execution.Executer(QStringLiteral("UPDATE Societes SET Categorie = 'DELETED', DtMAJ = ? WHERE Num = ?"),
                       {date, couple.absorbee});
  else
    execution.Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {couple.absorbee});
  if (!execution.Terminer()) {
    Logs::LogErreur(QStringLiteral("FormProspect.MenuFusionner_Click"), 0, execution.Erreur());
    return false;
  }
  // Sent only once Terminer has succeeded, so that listeners reading the database again find the
  // merged rows.
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(couple.survivante));
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(couple.absorbee));
  return true;
}

QString DossierPiecesJointes(const QString& chemin, qint64 num) {
  return chemin + QStringLiteral("/PJ/S") + QString::number(num);
}

void CopierPiecesJointes(const QString& chemin, const Couple& couple) {
  const QString cible = DossierPiecesJointes(chemin, couple.survivante);
  QDir().mkpath(cible);
  const QDir source(DossierPiecesJointes(chemin, couple.absorbee));
  if (!source.exists()) return;
  for (const QString& fichier : source.entryList(QDir::Files | QDir::Hidden))
    Fichiers::CopierFichier(source.filePath(fichier), cible + u'/' + fichier);
}

}  // namespace FusionSocietes
