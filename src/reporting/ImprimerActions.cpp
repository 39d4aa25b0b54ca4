/*
 * Prints event pages: the list of a user's events over a period, or the sheet of one event. Both
 * functions read the rows into memory, hand them to a page builder together with the current page
 * context, write the bytes to the path FichierImpression::Preparer gave, and only then open the
 * preview. The list asks for its path before it reads anything, while the single sheet asks only
 * once the event and its company are found.
 */
#include "reporting/ImprimerActions.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "reporting/FichierImpression.h"
#include "reporting/PagesEvenements.h"

namespace {

// Every field of the events, and the fields of their company the list
// writes; SocNum is null when the company is not found.
const QString kEvenementsEtSocietes = QStringLiteral(
    "SELECT e.*, s.Num AS SocNum, s.RaisonSociale AS SocRaisonSociale, s.Adresse1 AS SocAdresse1, "
    "s.Adresse2 AS SocAdresse2, s.CP AS SocCP, s.Ville AS SocVille, s.Telephone AS SocTelephone "
    "FROM Evenements e LEFT JOIN main.Societes s ON s.Num = e.NumSoc ");

// Midnight of the day, as the text the query compares DateEvenement with.
QString DebutDuJour(const QDate& jour) { return jour.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

}  // namespace

QString ImprimerActions(int mode, const QString& date, const QString& utilisateur) {
  ListeActions liste;
  liste.mode = mode;
  // Today is read once here and passed in, so the period does not depend on a later look at the
  // clock.
  liste.periode = PeriodeDesActions(mode, date, Horloge::Aujourdhui());
  liste.utilisateur = utilisateur.isEmpty() ? Principale::Utilisateur() : utilisateur;
  const QString chemin = FichierImpression::Preparer();
  if (chemin.isEmpty()) {
    AfficherMessage(PageImprimee::kMessageEcriture + FichierImpression::CheminAnnonce(), 0);
    return QString();
  }
  // Without a connection both lists stay empty and the page is still written.
  if (std::shared_ptr<Base> base = OuvrirBase()) {
    // The end bound is left out: with debut 2024-03-04 and fin 2024-03-05, an event at 2024-03-04
    // 23:59:59 is listed and one at 2024-03-05 00:00:00 is not.
    Enregistrements evenements = base->OuvrirEnregistrements(
        kEvenementsEtSocietes +
            QStringLiteral("WHERE e.DateEvenement >= ? AND e.DateEvenement < ? AND e.Utilisateur = ? ORDER BY e.DateEvenement"),
        {DebutDuJour(liste.periode.debut), DebutDuJour(liste.periode.fin), liste.utilisateur});
    liste.evenements = LireRangees(evenements);
    // Only the two single-day modes carry this list. A date from 2030 on marks a task as undated,
    // and IFNULL keeps the tasks whose Detail is null, since NOT LIKE on a null would drop them.
    if (mode == ModeActions::Jour || mode == ModeActions::Lendemain) {
      // The undated tasks are those of the current login, whoever's day is listed.
      Enregistrements taches = base->OuvrirEnregistrements(
          kEvenementsEtSocietes + QStringLiteral("WHERE e.DateEvenement >= '2030-01-01 00:00:00' AND e.Utilisateur = ? "
                                                 "AND IFNULL(e.Detail, '') NOT LIKE '%Tâche exécutée%' ORDER BY e.DateCreationEvt"),
          {Principale::Utilisateur()});
      liste.tachesSansDate = LireRangees(taches);
    }
  }
  if (!FichierImpression::Ecrire(chemin, PageActions(liste, ContextePage::Courant()))) return QString();
  FichierImpression::Montrer(chemin, FichierImpression::Attente::Silencieuse);
  // The path is returned whatever became of the preview.
  return chemin;
}

bool ImprimerEvt(int numEvt) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  Enregistrements lu = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {numEvt});
  const Rangees evenements = LireRangees(lu);
  if (evenements.isEmpty()) {
    AfficherMessage(QStringLiteral("Problème d'accès à cet évènement."), 0);
    return false;
  }
  // A reference into evenements, which must stay alive and unchanged until the page is built.
  const Rangee& evenement = evenements.first();
  Enregistrements societe = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM main.Societes WHERE Num = ?"),
                                                        {evenement.Valeur(QStringLiteral("NumSoc"))});
  const Rangees societes = LireRangees(societe);
  // An event without company has no sheet.
  if (societes.isEmpty()) return false;
  const QString chemin = FichierImpression::Preparer();
  if (chemin.isEmpty()) {
    AfficherMessage(PageImprimee::kMessageEcriture + FichierImpression::CheminAnnonce(), 0);
    return false;
  }
  if (!FichierImpression::Ecrire(chemin, PageEvenement(evenement, societes.first(), ContextePage::Courant()))) return false;
  FichierImpression::Montrer(chemin, FichierImpression::Attente::Silencieuse);
  return true;
}
