// The desktop calendar's appointment of one event, brought up to date when
// the event is saved, moved, created or deleted: created for an event
// without marker, rewritten (subject, body, start) for a linked one,
// deleted with its event. The link is the marker "(OTL<id>)" of Detail.

#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "shell/NomsShell.h"
#include "sync/ModOutlook.h"
#include "sync/SynchroOutlook.h"

#include <optional>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

struct CategorieOutlook {
  const char16_t* type;
  const char16_t* categorie;
};
constexpr CategorieOutlook kCategories[] = {
    {u"Facturation / Règlement", u"Catégorie rouge"},      {u"Rendez-vous / Entretien", u"Catégorie verte"},
    {u"Réunion", u"Catégorie verte"},                      {u"Contact téléphonique", u"Catégorie bleue"},
    {u"Bon de commande / Devis", u"Catégorie violette"},   {u"Congés", u"Catégorie jaune"},
};

// The six morning slots of an event without time of day.
constexpr int kCreneaux[][2] = {{8, 0}, {8, 30}, {9, 0}, {9, 30}, {10, 0}, {10, 30}};

struct TextesSociete {
  QString nom;
  QString adresse;
  QString telephone;
};

TextesSociete Societe(Base& base, qint64 numSoc) {
  if (numSoc <= 0) return {};
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville, Telephone FROM Societes WHERE Num = ?"), {numSoc});
  if (!e.EstOuvert() || e.EstFin()) return {};
  return {e.Texte(0), e.Texte(1) + kFinLigne + e.Texte(2) + u' ' + e.Texte(3), QStringLiteral("tel: ") + e.Texte(4)};
}

void Signaler(const QString& description) {
  if (!Principale::LigneDeCommande.isEmpty() || !Fenetres::FormChargee(NomsShell::FormBasDePage::Nom)) return;
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, description);
}

bool Occupe(Outlook::PasserelleOutlook& outlook, const QDateTime& debut) {
  return outlook.RendezVousADebut(debut).EstValeur();
}

}  // namespace

void ExporterEvtOutlook(int numEvenement, bool supprimer, bool) {
  Outlook::PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  if (const Outlook::ErreurAutomation erreur = outlook.Ouvrir()) {
    Signaler(erreur.description);
    return;
  }
  const std::shared_ptr<Base> connexion = OuvrirBase();
  if (!connexion) return;
  Base& base = *connexion;
  qint64 numSoc = 0;
  QDateTime date;
  QString detail;
  {
    Enregistrements e = base.OuvrirEnregistrements(
        QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements WHERE Num = ?"), {numEvenement});
    if (!e.EstOuvert() || e.EstFin()) return;
    numSoc = e.Entier(0);
    date = Dates::LireDate(e.Texte(1)).value_or(QDateTime());
    detail = e.Texte(2);
  }
  if (!date.isValid()) return;
  const TextesSociete societe = Societe(base, numSoc);
  const QString type = TypeDEvenement(detail);
  const QString sujet = type + u' ' + societe.nom;
  const QString corps = NettoyerDetailEvenement(detail) + kFinLigne + kFinLigne + societe.nom + kFinLigne +
                        societe.adresse + kFinLigne + societe.telephone;
  const bool sansHeure = date.time() == QTime(0, 0);

  if (detail.contains(QStringLiteral("(OTL"))) {
    const QString id = SynchroOutlook::IdentifiantMarque(detail);
    if (!outlook.RendezVousParId(id).EstValeur()) return;
    if (supprimer)
      outlook.SupprimerRendezVous(id);
    else
      // The stored date as it is: a date-only event's appointment moves to
      // midnight (its creation had placed it in a morning slot).
      outlook.ModifierRendezVous(id, sujet, corps, date);
    return;
  }
  if (supprimer) return;

  QDateTime debut = sansHeure ? QDateTime(date.date(), QTime(8, 0)) : date;
  bool occupe = Occupe(outlook, debut);
  for (int creneau = 1; occupe && sansHeure && creneau < int(std::size(kCreneaux)); ++creneau) {
    debut = QDateTime(date.date(), QTime(kCreneaux[creneau][0], kCreneaux[creneau][1]));
    occupe = Occupe(outlook, debut);
  }
  if (occupe) return;

  Outlook::RendezVous rendezVous;
  rendezVous.debut = debut;
  rendezVous.duree = DureeEvenement(detail).value_or(0);
  for (const CategorieOutlook& c : kCategories)
    if (type == QStringView(c.type)) rendezVous.categories = QString::fromUtf16(c.categorie);
  rendezVous.sujet = sujet;
  rendezVous.corps = corps;
  rendezVous.lieu = QString(societe.adresse).replace(kFinLigne, QStringLiteral(" - "));
  rendezVous.journeeEntiere = false;
  rendezVous.rappel = false;
  rendezVous.minutesRappel = 10;
  // Named after its event, as the calendar run's: stored without our
  // learning it, it is linked at the next run instead of coming back.
  rendezVous.uid = SynchroOutlook::UidPourEvenement(numEvenement);
  const Outlook::Resultat<QString> cree = outlook.CreerRendezVous(rendezVous);
  // Nothing was created: no marker, so that the next synchronisation tries
  // again (an identifier that came back empty still gives "(OTL)").
  if (cree.EstErreur()) return;
  const QString id = cree.EstValeur() ? cree.Valeur() : QString();
  JournalEvenements::Modification modification;
  modification.detail = detail + kFinLigne + QStringLiteral("(OTL") + id + u')';
  JournalEvenements::Modifier(base, numEvenement, modification);
}
