// The deletion of a local event's Google copies, in the calendar of every
// user who serves one of its links, with that user's borrowed Google state.

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"

#include <QEventLoop>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

// What one user's settings text gave besides the module's state.
struct EtatLu {
  QStringList agendas;             // ListeAgendasIds
  bool jetonIllisible = false;     // protected here by another key
};

// The Google state of the process, to borrow and give back.
struct EtatGoogle {
  int coche = 0;
  JetonGoogle jetons;
  QString agenda;

  static EtatGoogle Courant() {
    return {Principale::Coche(QStringLiteral("UseGoogleAccount")), GoogleServices::Jetons(), AgendaIdGoogle()};
  }
  void Remettre() const {
    Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), coche);
    GoogleServices::Jetons() = jetons;
    AgendaIdGoogle() = agenda;
  }
};

bool LireJetons(const QString& stocke, EtatLu& lu) {
  const std::optional<QString> valeur = OuvrirParametre(stocke);
  if (!valeur) {
    lu.jetonIllisible = true;
    return false;
  }
  const QStringList parties = valeur->split(QStringLiteral(";;;"));
  if (parties.size() < 5) return false;
  JetonGoogle& jetons = GoogleServices::Jetons();
  jetons.acces = parties.at(0);
  jetons.rafraichissement = parties.at(1);
  const auto expiration = Dates::LireDate(parties.at(2));
  if (!expiration) return false;
  jetons.expiration = *expiration;
  jetons.type = parties.at(3);
  jetons.complement = parties.at(4);
  return true;
}

EtatLu Charger(const QString& texte) {
  EtatLu lu;
  if (texte.isEmpty()) return lu;
  JetonGoogle& jetons = GoogleServices::Jetons();
  jetons = JetonGoogle{};
  jetons.expiration = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  AgendaIdGoogle().clear();
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 0);
  for (const QString& ligne : texte.split(kFinLigne)) {
    if (ligne.isEmpty()) continue;
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0) break;
    const QString cle = ligne.left(egal);
    QString valeur = ligne.mid(egal + 1);
    valeur.replace(QStringLiteral("§"), kFinLigne);
    if (cle == u"GTokenAccess") {
      if (!LireJetons(valeur, lu)) break;
    } else if (cle == u"AgendaId") {
      AgendaIdGoogle() = valeur;
    } else if (cle == u"ListeAgendasIds") {
      lu.agendas = valeur.split(QStringLiteral(";;;"), Qt::SkipEmptyParts);
    } else if (cle == u"UseGoogleAccount") {
      bool ok = false;
      const int coche = valeur.trimmed().toInt(&ok);
      if (ok) Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), coche);
    }
  }
  return lu;
}

// Whether the calendar is this user's own, or one whole item of the list of
// the user's calendars (never a mere part of the settings text).
bool NommeLAgenda(const QString& agenda, const EtatLu& lu) {
  return !agenda.isEmpty() && (AgendaIdGoogle() == agenda || lu.agendas.contains(agenda));
}

struct Lien {
  QString agenda;
  QString evenement;
};

void MarquerEnAttente(Base& base, const QString& numEvenement) {
  (void)base.Executer(QStringLiteral("UPDATE SyncGCal SET Deleted = 1, DtMaj = ? WHERE NumEvt = ? AND Deleted = 0"),
                      {Horloge::MaintenantTexteBase(), numEvenement});
}

}  // namespace

void ChargerParametresGoogle(const QString& texte) { Charger(texte); }

void SupprimerEvtGoogle(const QString& numEvenement) {
  if (!TableExiste(QStringLiteral("SyncGCal"))) return;
  const std::shared_ptr<Base> connexion = OuvrirBase();
  if (!connexion) return;
  Base& base = *connexion;
  QList<Lien> liens;
  {
    Enregistrements e = base.OuvrirEnregistrements(
        QStringLiteral("SELECT AgendaId, EventId FROM SyncGCal WHERE NumEvt = ? AND coalesce(Deleted, 0) = 0 ORDER BY rowid"),
        {numEvenement});
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) liens.append({e.Texte(0), e.Texte(1)});
  }
  if (liens.isEmpty()) return;
  QStringList parametres;
  {
    Enregistrements e = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Utilisateur <> 'Systeme' ORDER BY Num"));
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) parametres.append(e.Texte(0));
  }
  const EtatGoogle sauve = EtatGoogle::Courant();
  for (const Lien& lien : liens) {
    bool envoye = false;
    bool illisible = false;
    for (const QString& texte : parametres) {
      const EtatLu lu = Charger(texte);
      const bool nomme = NommeLAgenda(lien.agenda, lu);
      if (nomme && lu.jetonIllisible) illisible = true;
      const bool sert = nomme && !GoogleServices::Jetons().acces.isEmpty() &&
                        Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1;
      if (!sert) continue;
      AgendaIdGoogle() = lien.agenda;
      RenouvelerJetonSurPlace();
      getdelEvent(lien.evenement, true);
      envoye = true;
      if (retourGoogle() == u"200" || retourGoogle() == u"204")
        (void)base.Executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND NumEvt = ?"),
                            {lien.agenda, numEvenement});
      else
        MarquerEnAttente(base, numEvenement);
    }
    // Only users whose token cannot be opened on this workstation name the
    // calendar: the owner's own run deletes the copy later.
    if (!envoye && illisible) MarquerEnAttente(base, numEvenement);
  }
  sauve.Remettre();
}
