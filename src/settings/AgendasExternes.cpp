/*
 * Connects the settings page to the Google layer: SeConnecter obtains the authorisation, LireListe
 * fetches the calendar list as JSON text, and RemplirAgendas turns that text into the lists and
 * the choice held by Contexte::Parametres(). The layer's requests are asynchronous; Attendre makes
 * them look synchronous with a local event loop. Tokens, account and last answer live in the
 * shared state of the synchronisation layer, so the order of reads and writes around each request
 * matters.
 */
#include "settings/AgendasExternes.h"

#include "core/ContexteEcrans.h"
#include "core/MessageBox.h"
#include "sync/Form2.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AgendasExternes {

namespace {

// Text that is not JSON, or has no "items" array, gives an empty array rather than an error, so
// callers test only for emptiness.
QJsonArray Elements(const QString& reponse) {
  return QJsonDocument::fromJson(reponse.toUtf8()).object().value(QStringLiteral("items")).toArray();
}

// Runs an asynchronous request of the layer and waits for its continuation.
void Attendre(const std::function<void(std::function<void()>)>& requete) {
  QEventLoop boucle;
  bool fini = false;
  requete([&] {
    fini = true;
    boucle.quit();
  });
  // The continuation may run before requete returns; quit() has no effect on a loop not yet
  // started, so without this test exec() would wait for good. The continuation refers to this
  // frame and must be called for the wait to end.
  if (!fini) boucle.exec();
}

}  // namespace

bool CompteValide(const QString& compte) {
  const qsizetype arobase = compte.indexOf(u'@');
  return arobase >= 0 && compte.lastIndexOf(u'.') > arobase;
}

std::optional<QList<Agenda>> AgendasProprietaires(const QString& reponse) {
  const QJsonArray elements = Elements(reponse);
  // No items at all gives nullopt, while items none of which is owned give an empty list;
  // RemplirAgendas treats the two differently.
  if (elements.isEmpty()) return std::nullopt;
  QList<Agenda> agendas;
  for (const QJsonValue& element : elements) {
    const QJsonObject agenda = element.toObject();
    if (agenda.value(QStringLiteral("accessRole")).toString() != u"owner") continue;
    agendas.append({agenda.value(QStringLiteral("summary")).toString(), agenda.value(QStringLiteral("id")).toString()});
  }
  return agendas;
}

bool AgendaPresent(const QString& reponse, const QString& id) {
  for (const QJsonValue& element : Elements(reponse))
    if (element.toObject().value(QStringLiteral("id")).toString() == id) return true;
  return false;
}

void OublierGoogle() {
  ReinitJetons();
  DebutSynchroGoogle() = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  EtatParametres& etat = Contexte::Parametres();
  EtatForm2::CompteGoogle().clear();
  etat.googleAgenda.clear();
  etat.agendaId.clear();
  etat.listeAgenda.clear();
  etat.listeAgendasIds.clear();
}

QString LireListe() {
  RenouvelerJetonSurPlace();
  const QString precedente = GoogleServices::Module().ReponseListeAgendas;
  std::optional<GoogleServices::Reponse> reponse;
  Attendre([&reponse](std::function<void()> fin) {
    CalendarListReq([&reponse, fin](std::optional<GoogleServices::Reponse> recue) {
      reponse = recue;
      fin();
    });
  });
  // A refused or failed request keeps the last list answered.
  if (!reponse || reponse->statut != 200) GoogleServices::Module().ReponseListeAgendas = precedente;
  return GoogleServices::Module().ReponseListeAgendas;
}

Connexion& ConnexionCourante() {
  static Connexion connexion = [] { return ConnexionGoogle(); };
  return connexion;
}

bool SeConnecter(const QString& compte) {
  // Compared before CompteGoogle() is overwritten below; afterwards a change of account could no
  // longer be seen.
  if (compte != EtatForm2::CompteGoogle()) ReinitJetons();
  Attendre([](std::function<void()> fin) { VerifierConnexionGoogle(fin); });
  GoogleServices::Etat& etat = GoogleServices::Module();
  if (etat.ConnexionGoogleRequise) {
    EtatForm2::CompteGoogle() = compte;
    etat.FenetreGoogleFermee = false;
    // Calling an empty std::function would throw, so an emptied connector yields a default result
    // instead.
    const ResultatConnexionGoogle resultat = ConnexionCourante() ? ConnexionCourante()() : ResultatConnexionGoogle{};
    if (!resultat.message.isEmpty()) {
      if (resultat.issue == IssueConnexionGoogle::Reussie) AfficherMessage(resultat.message, 0);
      else AfficherMessage(resultat.message, 16);
    }
    if (resultat.issue != IssueConnexionGoogle::Reussie) return false;
  }
  return etat.GoogleAutorise;
}

bool RemplirAgendas(const QString& reponse) {
  EtatParametres& etat = Contexte::Parametres();
  if (!reponse.isEmpty()) {
    etat.listeAgenda.clear();
    etat.listeAgendasIds.clear();
    const std::optional<QList<Agenda>> agendas = AgendasProprietaires(reponse);
    if (!agendas) return false;
    for (const Agenda& agenda : *agendas) {
      etat.listeAgenda << agenda.nom;
      etat.listeAgendasIds << agenda.id;
    }
  }
  // Reached with an empty answer too: the first calendar of the lists already held is then chosen.
  // value(0) gives an empty string on an empty list, where at(0) would be out of range.
  etat.agendaId = etat.listeAgendasIds.value(0);
  etat.googleAgenda = etat.listeAgenda.value(0);
  return true;
}

}  // namespace AgendasExternes
