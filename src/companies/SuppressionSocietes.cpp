/*
 * Moves companies to the trash, marks them, or removes them with their contacts, finance rows and
 * journal entries, and composes a text that keeps a trace of what was removed. Lire gives the
 * caller the companies with their categories; that list comes back in a Demande to Supprimer,
 * which compares those categories with the current ones. SortDe picks the treatment of each
 * company, and one ExecutionCommande carries the statements of the run, so that a single failure
 * gives up the whole. The log text is only returned, in Resultat; writing it to the path given by
 * FichierLog is left to the caller.
 */
#include "companies/SuppressionSocietes.h"

#include "companies/DeplacementSocietes.h"
#include "companies/ExecutionCommande.h"
#include "companies/ReglesListe.h"
#include "core/JournalEvenements.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Notificateur.h"

#include <QLocale>
#include <algorithm>
#include <QSet>

namespace SuppressionSocietes {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The company fields of the log line, in their order.
const char* const kChampsSociete[] = {"RaisonSociale", "Adresse1",     "Adresse2", "CP",          "Pays",
                                      "Telephone",     "Fax",          "SiteWeb",  "APE",         "Siret",
                                      "CA",            "StatutJuridique", "MaisonMere", "Effectif", "NomContact",
                                      "Email",         "DateClient",   "DateCreation", "Free1",   "Free2",
                                      "Free3",         "Free4",        "Free5",    "Free6"};
// The log holds values without their field names, so the position in these two tables is all that
// identifies a value. A null keeps its place as an empty text between two semicolons.
const char* const kChampsContact[] = {"Titre", "Nom", "Prenom", "Fonction", "Telephone", "Mobile", "Service", "Remarques"};

// A value as a French workstation writes it: dates day first, decimals
// with a comma, nothing for a null.
QString TexteValeur(const QVariant& valeur) {
  if (valeur.isNull()) return QString();
  if (valeur.typeId() == QMetaType::Double) {
    static const QLocale kFrancais(QLocale::French, QLocale::France);
    // Ten decimals are written, then cut back: 1234.5 loses its group separator to give
    // "1234,5000000000" and ends as "1234,5"; 1200 ends as "1200". The test for the comma keeps
    // the loop off the zeros of a whole number.
    QString texte = kFrancais.toString(valeur.toDouble(), 'f', 10);
    texte.remove(kFrancais.groupSeparator());
    if (texte.contains(u',')) {
      while (texte.endsWith(u'0')) texte.chop(1);
      if (texte.endsWith(u',')) texte.chop(1);
    }
    return texte;
  }
  const QString texte = valeur.toString();
  // Only a text of exactly this form counts as a date; any other, such as a name or a telephone
  // number, goes out unchanged. A time of midnight is taken as a date without time and left out.
  const QDateTime date = QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!date.isValid()) return texte;
  if (date.time() == QTime(0, 0)) return date.toString(QStringLiteral("dd/MM/yyyy"));
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString Champs(const Enregistrements& ligne, const char* const* noms, size_t nombre) {
  QStringList valeurs;
  for (size_t i = 0; i < nombre; ++i) valeurs << TexteValeur(ligne.Champ(QString::fromLatin1(noms[i])));
  return valeurs.join(u';');
}

// The log block of one company, read inside the run.
QString Bloc(CommandesListe::ExecutionCommande& execution, qint64 num, const Demande& demande) {
  Enregistrements societe = execution.Lire(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
  // An empty text stands for a failed read as well as for a missing row; Supprimer tells the
  // failure apart by asking EnEchec after its switch.
  if (execution.EnEchec() || societe.EstFin()) return QString();
  QString bloc = demande.maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                 QStringLiteral(" - Suppression Société par ") + demande.utilisateur + QStringLiteral(" : ") +
                 Champs(societe, kChampsSociete, std::size(kChampsSociete)) + kCRLF;
  societe.Fermer();
  Enregistrements contacts =
      execution.Lire(QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {num});
  if (!contacts.EstFin()) bloc += kCRLF + QStringLiteral("Contacts supprimés :");
  for (; !contacts.EstFin(); contacts.Suivant()) {
    if (demande.multiple) bloc += QStringLiteral("Contact : ");
    bloc += Champs(contacts, kChampsContact, std::size(kChampsContact)) + kCRLF;
  }
  return bloc;
}

}  // namespace

bool EstDefinitive(const QString& categorie) {
  return categorie.compare(ReglesListe::kCorbeille, Qt::CaseInsensitive) == 0 ||
         categorie.compare(kDeleted, Qt::CaseInsensitive) == 0;
}

Sort SortDe(const QString& categorie, bool modeSynchro) {
  if (!EstDefinitive(categorie)) return Sort::Corbeille;
  // Here the mark is compared with its case, unlike in EstDefinitive. In synchronised mode
  // "Deleted" therefore still gives Marquage, which rewrites it as "DELETED", and only the next
  // deletion gives Retrait.
  return !modeSynchro || categorie == kDeleted ? Sort::Retrait : Sort::Marquage;
}

std::optional<QList<Societe>> Lire(Base& base, const QList<qint64>& numeros) {
  QList<Societe> societes;
  QSet<qint64> vues;
  for (const qint64 num : numeros) {
    if (vues.contains(num)) continue;
    vues.insert(num);
    Enregistrements ligne =
        base.OuvrirEnregistrements(QStringLiteral("SELECT RaisonSociale, Categorie FROM Societes WHERE Num = ?"), {num});
    // A query that fails ends the whole read, whereas a missing row, just below, only leaves its
    // company out.
    if (!ligne.EstOuvert() || ligne.Erreur().EstErreur()) return std::nullopt;
    if (ligne.EstFin()) continue;
    societes << Societe{num, ligne.Texte(QStringLiteral("RaisonSociale")), ligne.Texte(QStringLiteral("Categorie"))};
  }
  return societes;
}

std::optional<Resultat> Supprimer(Base& base, const Demande& demande) {
  const QString maintenant = Horloge::TexteBase(demande.maintenant);
  const QString corbeille = ReglesListe::kCorbeille.toUpper();
  CommandesListe::ExecutionCommande execution(base);
  Resultat resultat;
  // Taken by value, because the category read inside the run replaces the one the caller gave.
  for (Societe societe : demande.societes) {
    const QVariantList cle{societe.num};
    Enregistrements ligne = execution.Lire(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), cle);
    if (execution.EnEchec()) break;
    if (ligne.EstFin()) continue;
    const QString categorie = ligne.Texte(QStringLiteral("Categorie"));
    ligne.Fermer();
    // Moved to the trash by another workstation since the user confirmed a
    // move to the trash: it is not deleted for good unasked.
    if (EstDefinitive(categorie) && !EstDefinitive(societe.categorie)) continue;
    societe.categorie = categorie;
    // The treatment follows the fresh category. A company confirmed for good deletion that has
    // since returned to an ordinary category therefore only goes to the trash.
    const Sort sort = SortDe(societe.categorie, demande.modeSynchro);
    switch (sort) {
      case Sort::Corbeille:
        execution.Executer(QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ? WHERE Num = ?"),
                           {corbeille, maintenant, societe.num});
        // The history text needs the category the company leaves, which societe still holds after
        // the update. The result of the lambda says whether the entry was added.
        execution.Journal(QStringLiteral("JournalEvenements.Ajouter"), [&](Base& b) {
          return JournalEvenements::Ajouter(
                     b, DeplacementSocietes::EntreeHistorique(
                            societe.num, maintenant,
                            DeplacementSocietes::TexteHistorique(societe.categorie, ReglesListe::kCorbeille, demande.utilisateur)))
              .has_value();
        });
        break;
      case Sort::Retrait:
        // Must come before the deletions, since Bloc reads the very rows they remove.
        resultat.texteLog += Bloc(execution, societe.num, demande);
        execution.Executer(QStringLiteral("DELETE FROM Contacts WHERE NumSoc = ?"), cle);
        execution.Journal(QStringLiteral("JournalEvenements.Supprimer"), [&](Base& b) {
          // When the entries cannot be listed, the lambda returns false without trying to remove
          // anything.
          const std::optional<QList<qint64>> entrees = JournalEvenements::EntreesDe(b, societe.num);
          // Removed for good with their company, in synchronised mode too.
          return entrees && JournalEvenements::Supprimer(b, *entrees, JournalEvenements::Retrait::Definitif);
        });
        execution.Executer(QStringLiteral("DELETE FROM Finance WHERE NumSoc = ?"), cle);
        // The company row goes last, after the rows that refer to it by NumSoc.
        execution.Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), cle);
        resultat.definitive = true;
        break;
      case Sort::Marquage:
        execution.Executer(QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ? WHERE Num = ?"),
                           {kDeleted, maintenant, societe.num});
        // Counts as definitive for the caller although the row and its contacts remain, which is
        // why no log text is added here.
        resultat.definitive = true;
        break;
    }
    resultat.traitees.append({societe, sort});
    if (execution.EnEchec()) break;
  }
  // A failure has already ended the loop early; the companies and log text gathered up to then are
  // dropped with the result.
  if (!execution.Terminer()) {
    Logs::LogErreur(QStringLiteral("FormProspect.MenuSupprimer_Click"), 0, execution.Erreur());
    return std::nullopt;
  }
  // Sent only once the run has ended well, so that a listener that reads the company again does
  // not find a state that may still be undone.
  for (const auto& traitee : std::as_const(resultat.traitees))
    Q_EMIT Notificateur::Instance().SocieteModifiee(int(traitee.first.num));
  return resultat;
}

bool Resultat::Contient(Sort sort) const {
  return std::any_of(traitees.cbegin(), traitees.cend(), [sort](const auto& traitee) { return traitee.second == sort; });
}

QString FichierLog(const QString& chemin) { return chemin + QStringLiteral("/PJ/BX_log_suppression.txt"); }

}  // namespace SuppressionSocietes
