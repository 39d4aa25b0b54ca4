// The one service that turns a line of French free text into an event, and
// the first free time of a day that it gives Google-synchronised entries.

#include "core/DeclenchementProcessus.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "sales/NomsVentes.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"
#include "shell/NomsShell.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QString kAgenda = NomsAgenda::FormListeActions::Nom;
// Width of the main window from which a planned entry opens the agenda
// panel beside the company screen.
constexpr int kLargeurAgendaTwips = 19000;
// A typed entry is planned when its date lies this far (7.2 minutes) after
// its creation.
constexpr qint64 kMargePlanifieSecondes = 432;

// The date part of a date text, before its first blank.
QString PartieDate(const QString& dateTexte) { return dateTexte.section(u' ', 0, 0); }

QDateTime LireDateTexte(const QString& dateTexte) {
  const std::optional<QDateTime> lue = Dates::LireDate(dateTexte.trimmed());
  return lue ? *lue : QDateTime();
}

// The date text of step "date and time": the time of the text wins, else the
// caller's date, else the date the text means; a future date of a
// Google-synchronised user gets the day's first free time.
QString TexteDateEvenement(const QString& texte, const QString& dateTexte, const QDateTime& maintenant) {
  const QString heure = InterpreterHeure(texte, maintenant);
  if (heure != maintenant.toString(QStringLiteral("HH:mm"))) return InterpreterDate(texte, maintenant) + u' ' + heure;
  QString date = TraitementChaines::EstUneDate(dateTexte) ? PartieDate(dateTexte.trimmed()) : InterpreterDate(texte, maintenant);
  const QDateTime jour = LireDateTexte(date);
  if (jour.isValid() && jour.date() > maintenant.date() && Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1)
    date += u' ' + ProchainCreneauLibre(jour.date());
  return date;
}

}  // namespace

namespace Evenements {

QString ProprietaireSaisie(const QString& texte) {
  const QString login = Principale::Utilisateur();
  if (texte.startsWith(u'@')) {
    QString mot = texte.mid(1);
    mot.replace(u',', u' ');
    mot = mot.section(u' ', 0, 0);
    // A bare "@" or a login nobody has keeps the event with the user, so that
    // it shows in an agenda.
    const QString cle = TraitementChaines::NormaliserTexte(mot);
    if (!cle.isEmpty())
      for (const QString& utilisateur : Principale::ListeUtilisateurs)
        if (TraitementChaines::NormaliserTexte(utilisateur) == cle) return TraitementChaines::NomPropre(mot);
    return login;
  }
  if (const ActionEditee& action = Contexte::Action(); action.Charge()) return action.Utilisateur();
  return login;
}

}  // namespace Evenements

QString ProchainCreneauLibre(const QDate& jour) {
  const QString repli = QStringLiteral("09:00:00");
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return repli;
  const QDateTime debut(jour, QTime(9, 0));
  Enregistrements lignes = base->OuvrirEnregistrements(
      QStringLiteral("SELECT DateEvenement FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? ORDER BY DateEvenement"),
      {Horloge::TexteBase(debut), Dates::DateSQL(jour.addDays(1))});
  if (!lignes.EstOuvert()) return repli;
  QDateTime candidat = debut;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QString texte = lignes.Texte(QStringLiteral("DateEvenement"));
    if (texte.size() <= 10) continue;
    const QDateTime t = Evenements::DepuisTexteBase(texte);
    if (!t.isValid()) continue;
    if (candidat >= t && candidat < t.addSecs(3600))
      candidat = t.addSecs(1800);
    else
      break;
  }
  if (lignes.Erreur().EstErreur()) return repli;
  return candidat.toString(QStringLiteral("HH:mm:ss"));
}

bool AjouterEvenement(QString texte, int numSoc, const QString& dateTexte) {
  using namespace Evenements;
  if (!Habilitation(Droit::CreationEvenements)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"), 0);
    return false;
  }
  if (numSoc == 0) numSoc = TrouverSocieteDansTexte(texte);
  const std::shared_ptr<Base> base = OuvrirBase();
  qint64 numEvenement = BaseDistribuee() ? NumDistribue(QStringLiteral("Evenements")) + 1 : 0;

  const QDateTime maintenant = Horloge::Maintenant();
  const QString dateTexteEvt = TexteDateEvenement(texte, dateTexte, maintenant);
  QDateTime dateEvenement = LireDateTexte(dateTexteEvt);
  if (!dateEvenement.isValid()) dateEvenement = QDateTime(maintenant.date(), QTime(0, 0));
  const QDateTime dateCreation = maintenant;
  if (dateEvenement == QDateTime(maintenant.date(), QTime(0, 0))) dateEvenement = dateCreation;
  const QString proprietaire = ProprietaireSaisie(texte);
  const bool planifie = dateEvenement > dateCreation.addSecs(kMargePlanifieSecondes) && dateTexteEvt != kTexteSansDate;

  const QString login = Principale::Utilisateur();
  QString detail = texte;
  if (planifie && login != proprietaire)
    detail = QStringLiteral("Le ") + Dates::DateDuJour() + QStringLiteral(", ") + TraitementChaines::NomPropre(login) +
             QStringLiteral(" vous écrit :\r\n") + texte;
  else if (planifie)
    detail = QStringLiteral("Le ") + Dates::DateDuJour() + QStringLiteral(" vous avez écrit :\r\n") + texte;

  bool enregistre = false;
  if (base) {
    JournalEvenements::Entree entree;
    entree.num = numEvenement;
    entree.numSoc = numSoc;
    entree.dateEvenement = Horloge::TexteBase(dateEvenement);
    entree.dateCreation = Horloge::TexteBase(dateCreation);
    entree.utilisateur = proprietaire;
    entree.detail = detail;
    entree.dtMAJ = Horloge::TexteBase(maintenant);
    if (const std::optional<qint64> num = JournalEvenements::Ajouter(*base, entree)) {
      enregistre = true;
      numEvenement = *num;
    }
  }
  // A base opened read-only, locked past its wait or refusing the row: the
  // user reads why, and the caller keeps what was typed.
  if (!enregistre) {
    const ErreurBase erreur = base ? base->DerniereErreur() : ErreurBase{GenreErreur::Illisible, 0, QString()};
    AfficherMessage(QStringLiteral("L'évènement n'a pas été enregistré. ") + TexteEchecEcriture(erreur), 0);
    return false;
  }

  // The views that show the journal (the follow-up, the agenda panel, the
  // calendar, the tree's marks, the business follow-up) refresh themselves
  // on the writer's signal, once this command is over.

  // The steps that name the new row need it saved.
  const QString type = TypeEvenement(texte);
  if (enregistre && EstTypeCollectif(type)) AjouterAuMenuCollectif(dateTexteEvt + QStringLiteral(" - ") + type, numEvenement);

  if (planifie && Principale::EcranEnCours == u"1" && !Fenetres::FormChargee(kAgenda)) {
    const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
    if (principale && Twips::DepuisPixels(principale->width()) > kLargeurAgendaTwips) Fenetres::AuPremierPlan(kAgenda);
  }
  if (planifie) {
    if (enregistre && Principale::Coche(QStringLiteral("MAJOutlook")) == 1) ExporterEvtOutlook(int(numEvenement), false, false);
    const QString majuscules = texte.toUpper();
    const bool tousOuChaque = majuscules.contains(QStringLiteral("TOUS LES")) || majuscules.contains(QStringLiteral("CHAQUE"));
    if (tousOuChaque || majuscules.contains(QStringLiteral("TOUT LES"))) ChargerRecurrents(true);
  }

  if (Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1) SynchroAgendaGoogle();
  DeclencherProcessus(Declencheur::SaisieRapide, {numSoc}, texte);
  return true;
}
