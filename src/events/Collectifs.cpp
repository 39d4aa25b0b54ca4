// Collective events (the login's future meetings, trainings and events) in
// the main window's menu, and the registration of a contact to one.

#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "shell/NomsShell.h"

namespace {

void AfficherInfo(const QString& texte) { Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte); }

}  // namespace

namespace Evenements {

bool EstTypeCollectif(const QString& type) {
  return type == u"Evènement" || type == u"Formation" || type == u"Réunion";
}

// Collectifs holds the event numbers as " 12 57", in the order of the menu items, so label and
// number must be added together. A single item "Evt" stands for an empty menu and is replaced
// rather than kept. The change is announced once both are updated.
void AjouterAuMenuCollectif(const QString& libelle, qint64 numEvenement) {
  QStringList& menu = Principale::MenuEvenementCollectif;
  const QString numero = u' ' + QString::number(numEvenement);
  if (menu.size() == 1 && menu.first() == u"Evt") {
    menu[0] = libelle;
    Principale::Collectifs = numero;
  } else {
    menu << libelle;
    Principale::Collectifs += numero;
  }
  Principale::MenuCollectifChange();
}

// Skips the seven characters of "écrit :" and the two after them, then keeps the first line. A
// break before position 10 does not cut: "Réunion\r\nSalle 2" has its break at 7 and stays whole.
QString TexteInscription(const QString& detail) {
  QString d = detail;
  const qsizetype ecrit = d.indexOf(kEcrit);
  if (ecrit >= 0) d = d.mid(ecrit + 9);
  const qsizetype finLigne = d.indexOf(QStringLiteral("\r\n"));
  if (finLigne >= 10) d.truncate(finLigne);
  return d;
}

}  // namespace Evenements

// Rebuilds the menu and the number list from the journal; with ModeRapide at 1 both stay as they
// are.
void ChargerEvtCollectifs() {
  using namespace Evenements;
  if (Principale::Coche(QStringLiteral("ModeRapide")) == 1) return;
  AfficherInfo(QStringLiteral("Chargement evt collectilfs"));
  Principale::Collectifs.clear();
  // The menu is cleared whole, however many items an earlier load added.
  QStringList& menu = Principale::MenuEvenementCollectif;
  menu = menu.mid(0, 1);
  // The loop below writes the first event into menu[0], so one item must exist.
  if (menu.isEmpty()) menu << QStringLiteral("Evt");
  Principale::MenuCollectifChange();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The first date condition keeps planned rows, the second drops those whose time has come; equal
  // dates fail either test.
  Enregistrements lignes = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements WHERE Utilisateur = ? "
                     "AND DateEvenement > DateCreationEvt AND DateEvenement > ?"),
      {Principale::Utilisateur(), Horloge::MaintenantTexteBase()});
  if (!lignes.EstOuvert()) {
    Logs::LogErreur(QStringLiteral("ChargerEvtCollectifs"), base->DerniereErreur().code, base->DerniereErreur().description);
    return;
  }
  int k = 0;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QString detail = lignes.Texte(QStringLiteral("Detail"));
    const QString type = TypeEvenement(detail);
    // InscrireCollectif writes entries that begin with this text and quote the event; without the
    // second test a registration could be listed as an event.
    if (!EstTypeCollectif(type) || detail.contains(QStringLiteral("Inscription de "))) continue;
    const QString libelle = TexteJour(DepuisTexteBase(lignes.Texte(QStringLiteral("DateEvenement")))).left(5) +
                            QStringLiteral(" - ") + type;
    // The first event overwrites the item kept above and later ones are appended. The label reads
    // like "17/12 - Réunion".
    if (k > 0)
      menu << libelle;
    else
      menu[0] = libelle;
    Principale::Collectifs += u' ' + QString::number(lignes.Entier(QStringLiteral("Num")));
    ++k;
  }
  Principale::MenuCollectifChange();
  if (lignes.Erreur().EstErreur()) {
    Logs::LogErreur(QStringLiteral("ChargerEvtCollectifs"), lignes.Erreur().code, lignes.Erreur().description);
    return;
  }
  AfficherInfo(QString());
}

// Adds a participant line to the event and a registration entry to the given company, both in one
// transaction. The event is read first, for its day and text, and its cursor is closed before the
// writes.
void InscrireCollectif(int numEvenement, int numSoc, const QString& contact, const QString& societe) {
  using namespace Evenements;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements evenement = base->OuvrirEnregistrements(
      QStringLiteral("SELECT DateEvenement, Detail FROM Evenements WHERE Num = ?"), {numEvenement});
  if (!evenement.EstOuvert()) {
    Logs::LogErreur(QStringLiteral("InscrireCollectif"), base->DerniereErreur().code, base->DerniereErreur().description);
    return;
  }
  // The menu can still list an event deleted since it was loaded, so it is loaded again.
  if (evenement.EstFin()) {
    evenement.Fermer();
    AfficherMessage(QStringLiteral("Cet évènement a été supprimé"), 0);
    ChargerEvtCollectifs();
    return;
  }
  const QString detail = evenement.Texte(QStringLiteral("Detail"));
  const QDate jour = DepuisTexteBase(evenement.Texte(QStringLiteral("DateEvenement"))).date();
  evenement.Fermer();
  const QString maintenant = Horloge::MaintenantTexteBase();
  Transaction transaction(*base);
  const bool participant =
      JournalEvenements::AjouterLigne(*base, numEvenement, QStringLiteral("Participant : ") + contact + QStringLiteral(" - ") + societe);
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  // Only the event's day is kept; at midnight, texts such as TexteDateHeure show no time.
  entree.dateEvenement = Horloge::TexteBase(QDateTime(jour, QTime(0, 0)));
  entree.dateCreation = maintenant;
  entree.utilisateur = Principale::Utilisateur();
  entree.detail = QStringLiteral("Inscription de ") + contact + QStringLiteral(" à :\r\n") + TexteInscription(detail);
  entree.dtMAJ = maintenant;
  // The entry is attempted only once the participant line is written, and Valider is reached only
  // when both succeeded.
  const bool inscription = participant && JournalEvenements::Ajouter(*base, entree).has_value();
  if (!inscription || !transaction.Valider()) {
    Logs::LogErreur(QStringLiteral("InscrireCollectif"), base->DerniereErreur().code, base->DerniereErreur().description);
    AfficherMessage(QStringLiteral("Problème lors de la mise à jour."), 0);
    return;
  }
  // The tree is reloaded after the commit, so that it can show the new entry.
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitSuivi);
}
