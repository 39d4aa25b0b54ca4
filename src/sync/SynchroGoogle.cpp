// The two-way run between the current user's planned events and the Google
// calendar: pending deletions, the Google changes taken in, the deletions
// the user confirms, the local changes sent. Links, window and companies are
// read once into memory, so that no record set stays open while a box waits
// or a request is answered.

#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "sync/HeureSautee.h"
#include "shell/NomsShell.h"
#include "sync/CorrespondanceGoogle.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"
#include "sync/ModOutlook.h"

#include <QEventLoop>
#include <QHash>
#include <QUuid>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

// One live row of SyncGCal. dtMaj is the moment the two sides were last brought together: a Google
// or local change dated later than it is still to be carried over.
struct LienGoogle {
  qint64 rowid = 0;
  QString evenement;
  QString numEvt;
  QDateTime dtMaj;
};

// A date of the base: "YYYY-MM-DD HH:MM:SS" read at once, anything else
// through the lenient reader.
QDateTime LireDate(const QVariant& valeur) {
  // A null or unreadable date gives an invalid QDateTime, which FixerFenetre takes as "no link
  // yet".
  if (valeur.isNull()) return {};
  const QString texte = valeur.toString();
  if (texte.size() == 19 && texte.at(4) == u'-' && texte.at(10) == u' ') {
    const QDateTime date = QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (date.isValid()) return date;
  }
  return Dates::LireDate(texte).value_or(QDateTime());
}

QString TexteBase(const QDateTime& date) { return Horloge::TexteBase(date); }

void AfficherInfo(const QString& texte) {
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte);
}

// Reads the status the last request left in shared state, so it must be called before another
// request is made.
bool Reussi() { return retourGoogle() == u"200" || retourGoogle() == u"204"; }

// One object serves one run. The hashes hold positions in m_liens and m_fenetre, so these lists
// must not be reordered or shortened once filled. They are snapshots: links and events written
// during the run do not enter them.
class SynchronisationGoogle {
 public:
  // The calendar identifier is copied because AgendaIdGoogle() is shared state that
  // SupprimerEvtGoogle borrows; the SQL of the run stays on one calendar.
  explicit SynchronisationGoogle(Base& base) : m_base(base), m_agenda(AgendaIdGoogle()) {}

  void Executer();

 private:
  void SupprimerEnAttente();
  bool FixerFenetre();
  bool ChargerLiens();
  std::optional<QList<EvenementLocal>> LireFenetre(bool avantDebut);
  bool ChargerSocietes();
  void Tirer(const ValeurJson& element);
  void TirerSansLien(const GCalEvent& g, const QString& texteGoogle);
  void TirerLie(const GCalEvent& g, const LienGoogle& lien, QString texteGoogle);
  std::optional<EvenementLocal> Evenement(qint64 num);
  void Rapprocher(const EvenementLocal& e, const GCalEvent& g, const QString& texteGoogle);
  void SupprimerConfirmes();
  void Pousser(const EvenementLocal& r);
  void AjouterLien(const QString& evenement, qint64 numEvt);
  static void ExporterOutlook(qint64 num, bool supprimer);

  Base& m_base;
  const QString m_agenda;
  QDateTime m_debutRun;
  QList<LienGoogle> m_liens;
  QHash<QString, qsizetype> m_liensParEvenement;  // lower-cased EventId
  QHash<QString, qsizetype> m_liensParNum;
  QList<EvenementLocal> m_fenetre;
  QHash<QString, qsizetype> m_fenetreParTexte;  // lower-cased Detail, first one
  SocietesGoogle m_societes;
  QList<qint64> m_aSupprimer;
  QStringList m_sautes;  // the events in the skipped hour, named
};

void SynchronisationGoogle::Executer() {
  Logs::LogDebug(QStringLiteral("SyncGCal"), QStringLiteral("SyncGCal"), QStringLiteral("Start"));
  RenouvelerJetonSurPlace();
  AfficherInfo(QStringLiteral("Synchro agenda Google"));
  // Taken before the base is read or changed: LireFenetre(true) uses it to tell the rows that were
  // there before the run from those written by it.
  m_debutRun = Horloge::Maintenant();
  // A reference to the shared start, not a copy: when FixerFenetre moves the start, debut shows
  // the new value in the tests and requests below.
  QDateTime& debut = DebutSynchroGoogle();
  std::optional<QDateTime> premiere;
  if (!debut.isValid() || debut.date() <= QDate(1900, 1, 1)) {
    debut = m_debutRun.addDays(-30);
    premiere = debut;
  }
  SupprimerEnAttente();
  // Without its links the run must stop: every Google event would look unknown and be imported a
  // second time.
  if (!FixerFenetre() || !ChargerLiens()) return;
  // The start is still the one set above when FixerFenetre found no dated link, which means a
  // first run. With a link it has moved to a day before the latest stamp, and the message is not
  // shown.
  if (premiere && debut == *premiere)
    AfficherMessage(QStringLiteral("Attention, les évènements créés sur l'agenda Google ne sont pas liés aux sociétés.") +
                        kFinLigne +
                        QStringLiteral("Vous pouvez recréer le lien à partir de la fiche de l'évènement (depuis l'onglet "
                                       "planning)"),
                    0);
  // A request without result skips the Google changes alone; confirmed deletions and local changes
  // are still handled.
  const std::optional<ValeurJson> changements = findEvents(QString(), debut);
  auto fenetre = LireFenetre(false);
  if (!fenetre) return;
  m_fenetre = *fenetre;
  for (qsizetype i = 0; i < m_fenetre.size(); ++i) m_fenetreParTexte.insert(m_fenetre.at(i).detail.toLower(), i);
  if (!ChargerSocietes()) return;
  if (changements) {
    if (const auto items = changements->Dictionnaire()->Valeur(QStringLiteral("items")).Liste()) {
      for (const ValeurJson& element : items->Elements()) Tirer(element);
    }
  }
  // Comes before the window is read again, so that the events just deleted are no longer there to
  // be sent.
  SupprimerConfirmes();
  if (const auto aEnvoyer = LireFenetre(true)) {
    for (const EvenementLocal& r : *aEnvoyer) Pousser(r);
  }
  HeureSautee::Signaler(QStringLiteral("SyncGCal"), m_sautes);
  EnregistrerTokenGoogle();
  Logs::LogDebug(QStringLiteral("SyncGCal"), QStringLiteral("SyncGCal"), QStringLiteral("End"));
  TraceProcessus::AjouterEtape(QStringLiteral(" : Synchronisation Agenda Google"));
  AfficherInfo(QString());
}

void SynchronisationGoogle::SupprimerEnAttente() {
  QList<std::pair<QString, QString>> enAttente;
  {
    Enregistrements e = m_base.OuvrirEnregistrements(
        QStringLiteral("SELECT EventId, NumEvt FROM SyncGCal WHERE AgendaId = ? AND Deleted = 1 ORDER BY rowid"),
        {m_agenda});
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) enAttente.append({e.Texte(0), e.Texte(1)});
  }
  // A link leaves the table only once Google has accepted the deletion; otherwise its row keeps
  // Deleted = 1 and the next run tries again.
  for (const auto& [evenement, numEvt] : enAttente) {
    getdelEvent(evenement, true);
    if (Reussi())
      (void)m_base.Executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND NumEvt = ?"), {m_agenda, numEvt});
  }
}

bool SynchronisationGoogle::FixerFenetre() {
  // max() over no row answers null, not a failure: the start then stays as it was. Otherwise it
  // goes back one day from the latest stamp for overlap: 10/03 14:00 gives 09/03 14:00.
  const ValeurLue derniere = m_base.Valeur(
      QStringLiteral("SELECT max(DtMaj) FROM SyncGCal WHERE AgendaId = ? AND coalesce(Deleted, 0) = 0"), {m_agenda});
  if (derniere.Echec()) return false;
  const QDateTime date = LireDate(derniere.valeur);
  if (date.isValid()) DebutSynchroGoogle() = date.addDays(-1);
  return true;
}

bool SynchronisationGoogle::ChargerLiens() {
  Enregistrements e = m_base.OuvrirEnregistrements(
      QStringLiteral("SELECT rowid, EventId, NumEvt, DtMaj FROM SyncGCal WHERE AgendaId = ? AND coalesce(Deleted, 0) = 0"),
      {m_agenda});
  if (!e.EstOuvert()) return false;
  for (; !e.EstFin(); e.Suivant()) {
    const qsizetype i = m_liens.size();
    m_liens.append({e.Entier(0), e.Texte(1), e.Texte(2), LireDate(e.Champ(3))});
    // Lower case on both sides: Tirer looks the identifier up the same way, so a difference of
    // case does not make a linked event look new.
    m_liensParEvenement.insert(m_liens.at(i).evenement.toLower(), i);
    m_liensParNum.insert(m_liens.at(i).numEvt, i);
  }
  return true;
}

// Planned events of the user or of "Tous", from the synchronisation start up to, but not
// including, the day 30 days from today. An empty list means no event, nullopt a failed read, on
// which the caller gives up its step.
std::optional<QList<EvenementLocal>> SynchronisationGoogle::LireFenetre(bool avantDebut) {
  QString sql = QStringLiteral(
      "SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ FROM Evenements "
      "WHERE DateEvenement >= ? AND DateEvenement < ? AND DateEvenement > DateCreationEvt "
      "AND (Utilisateur = ? OR Utilisateur = 'Tous')");
  QVariantList parametres{TexteBase(DebutSynchroGoogle()), Dates::DateSQL(Horloge::Aujourdhui().addDays(30)),
                          Principale::Utilisateur()};
  // Rows stamped since the run began are left out. m_liens still holds the old stamps and lacks
  // the new links, so an event the pull has just written would look changed here, or unlinked, and
  // go back to Google. A null DtMAJ fails the comparison too.
  if (avantDebut) {
    sql += QStringLiteral(" AND DtMAJ < ?");
    parametres << TexteBase(m_debutRun);
  }
  Enregistrements e = m_base.OuvrirEnregistrements(sql + QStringLiteral(" ORDER BY Num"), parametres);
  if (!e.EstOuvert()) return std::nullopt;
  QList<EvenementLocal> evenements;
  for (; !e.EstFin(); e.Suivant())
    evenements.append({e.Entier(0), e.Entier(1), LireDate(e.Champ(2)), LireDate(e.Champ(3)), e.Texte(4), e.Texte(5),
                       LireDate(e.Champ(6)), e.Texte(2)});
  return evenements;
}

bool SynchronisationGoogle::ChargerSocietes() {
  Enregistrements e = m_base.OuvrirEnregistrements(QStringLiteral("SELECT Num, RaisonSociale FROM Societes ORDER BY Num"));
  if (!e.EstOuvert()) return false;
  for (; !e.EstFin(); e.Suivant()) m_societes.Ajouter(e.Entier(0), e.Texte(1));
  return true;
}

void SynchronisationGoogle::ExporterOutlook(qint64 num, bool supprimer) {
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1) ExporterEvtOutlook(int(num), supprimer, supprimer);
}

void SynchronisationGoogle::AjouterLien(const QString& evenement, qint64 numEvt) {
  (void)m_base.Executer(QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj) VALUES (?, ?, ?, ?)"),
                        {m_agenda, evenement, QString::number(numEvt), Horloge::MaintenantTexteBase()});
}

// Sorts one Google change into its case: unknown and cancelled, nothing to do; unknown and alive,
// TirerSansLien; linked and cancelled, a question to the user; linked and alive, TirerLie.
void SynchronisationGoogle::Tirer(const ValeurJson& element) {
  GCalEvent g;
  g.Clear();
  g.fromJSONObject(element);
  const QString texteGoogle = CorrespondanceGoogle::TexteGoogle(g);
  const auto lien = m_liensParEvenement.constFind(g.IdGoogle.toLower());
  const bool annule = g.Statut == u"cancelled";
  if (lien == m_liensParEvenement.cend()) {
    if (!annule) TirerSansLien(g, texteGoogle);
    return;
  }
  const LienGoogle& k = m_liens.at(*lien);
  if (annule) {
    const auto e = Evenement(k.numEvt.toLongLong());
    if (!e) return;
    const QString question = QStringLiteral("L'évènement suivant a été supprimé sur l'agenda google,") + kFinLigne +
                             QStringLiteral("Voulez-vous le supprimer de votre base ?") + kFinLigne +
                             e->date.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + u' ' +
                             NettoyerDetailEvenement(e->detail).trimmed();
    // A yes is only noted here and carried out by SupprimerConfirmes after the last change; any
    // other answer leaves the event and its link in place.
    if (AfficherMessage(question, 1) == Reponse::Ok) m_aSupprimer.append(e->num);
    return;
  }
  TirerLie(g, k, texteGoogle);
}

void SynchronisationGoogle::TirerSansLien(const GCalEvent& g, const QString& texteGoogle) {
  const qint64 numSoc = CorrespondanceGoogle::SocieteGoogle(g, texteGoogle, m_societes);
  const QString texte = CorrespondanceGoogle::AvecLigneTitre(texteGoogle, g, numSoc, false, m_societes);
  // The text alone decides, without regard to case or date. A local event of the same text is
  // linked instead of copied, and Rapprocher moves it if needed: one on 12/03 goes to 14/03 when
  // the Google one starts then.
  const auto trouve = m_fenetreParTexte.constFind(texte.toLower());
  if (trouve == m_fenetreParTexte.cend()) {
    JournalEvenements::Entree entree;
    entree.numSoc = numSoc;
    entree.dateEvenement = TexteBase(g.Debut);
    // Google's own creation date keeps an event planned ahead later than its creation, the
    // condition LireFenetre sets for a planned event.
    entree.dateCreation = TexteBase(g.DateCreation);
    entree.utilisateur = Principale::Utilisateur();
    entree.detail = texte;
    const std::optional<qint64> num = JournalEvenements::Ajouter(m_base, entree);
    // Without an event number there is nothing to link; the Google event stays unlinked.
    if (!num) return;
    AjouterLien(g.IdGoogle, *num);
    ExporterOutlook(*num, false);
    return;
  }
  const EvenementLocal& e = m_fenetre.at(*trouve);
  Rapprocher(e, g, texte);
  AjouterLien(g.IdGoogle, e.num);
}

void SynchronisationGoogle::TirerLie(const GCalEvent& g, const LienGoogle& k, QString texteGoogle) {
  const std::optional<EvenementLocal> e = Evenement(k.numEvt.toLongLong());
  // The link points to an event the base no longer gives: the Google copy is deleted, and the link
  // goes only if that succeeded.
  if (!e) {
    getdelEvent(g.IdGoogle, true);
    if (Reussi())
      (void)m_base.Executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND EventId = ?"),
                            {m_agenda, g.IdGoogle});
    return;
  }
  // Only Google's date is compared with the link's stamp. With a stamp of 10:00, a Google change
  // of 10:05 is taken in and one of 09:55 is not. When both sides changed, Google's version wins,
  // as the local DtMAJ is not looked at.
  if (!(g.DateMaj > k.dtMaj)) return;
  texteGoogle = CorrespondanceGoogle::AvecLigneTitre(texteGoogle, g, e->numSoc, true, m_societes);
  // The event is written before the link is stamped, so that in the next run Pousser does not find
  // the event newer than its link.
  Rapprocher(*e, g, texteGoogle);
  (void)m_base.Executer(QStringLiteral("UPDATE SyncGCal SET DtMaj = ? WHERE rowid = ?"),
                        {Horloge::MaintenantTexteBase(), k.rowid});
}

// Reads the row afresh instead of searching m_fenetre: a linked event may lie outside the window
// or have changed since it was read. dateTexte stays empty, as only Pousser uses it.
std::optional<EvenementLocal> SynchronisationGoogle::Evenement(qint64 num) {
  Enregistrements e = m_base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ FROM Evenements "
                     "WHERE Num = ?"),
      {num});
  if (!e.EstOuvert() || e.EstFin()) return std::nullopt;
  return EvenementLocal{e.Entier(0), e.Entier(1), LireDate(e.Champ(2)), LireDate(e.Champ(3)), e.Texte(4), e.Texte(5),
                        LireDate(e.Champ(6))};
}

// The local event brought up to the Google one: its date, and its text
// when the Google text differs from the cleaned local one.
void SynchronisationGoogle::Rapprocher(const EvenementLocal& e, const GCalEvent& g, const QString& texteGoogle) {
  // Only the fields that differ are filled in; the desktop calendar is then updated only if the
  // journal accepted the change.
  JournalEvenements::Modification modification;
  if (e.date != g.Debut) modification.dateEvenement = TexteBase(g.Debut);
  const QString detail = CorrespondanceGoogle::TexteMisAJour(e.detail, texteGoogle);
  if (detail != e.detail) modification.detail = detail;
  if (!JournalEvenements::Modifier(m_base, e.num, modification)) return;
  ExporterOutlook(e.num, false);
}

void SynchronisationGoogle::SupprimerConfirmes() {
  if (m_aSupprimer.isEmpty()) return;
  // Must precede the deletion: the export receives just the number, and the marker that leads to
  // the appointment stands in the event's Detail.
  for (const qint64 num : m_aSupprimer) ExporterOutlook(num, true);
  // SansCopies, because the Google copies are already cancelled there; their links are removed
  // just below.
  JournalEvenements::Supprimer(m_base, m_aSupprimer, JournalEvenements::Retrait::SansCopies);
  for (const qint64 num : m_aSupprimer)
    (void)m_base.Executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND NumEvt = ?"),
                          {m_agenda, QString::number(num)});
}

void SynchronisationGoogle::Pousser(const EvenementLocal& r) {
  const auto lien = m_liensParNum.constFind(QString::number(r.num));
  // A linked event not changed since its link was brought up sends nothing:
  // known before its Google form is built.
  if (lien != m_liensParNum.cend() && !(r.dtMaj > m_liens.at(*lien).dtMaj)) return;
  // An hour skipped at the spring change exists in no calendar. The event is set aside before its
  // Google form is built, and Executer reports it at the end.
  if (const QString saute = HeureSautee::Ligne(r.num, r.detail, r.dateTexte); !saute.isEmpty()) {
    m_sautes << saute;
    return;
  }
  std::optional<GCalEvent> g = CorrespondanceGoogle::EvenementGoogle(r, m_societes);
  if (!g) return;
  if (lien != m_liensParNum.cend()) {
    const LienGoogle& k = m_liens.at(*lien);
    g->IdGoogle = k.evenement;
    postEvent(*g, k.evenement);
    // Stamped only on success: after a failure the event stays newer than its link and is sent
    // again by a later run while it is in the window.
    if (retourGoogle() == u"200")
      (void)m_base.Executer(QStringLiteral("UPDATE SyncGCal SET DtMaj = ? WHERE rowid = ?"),
                            {Horloge::MaintenantTexteBase(), k.rowid});
    return;
  }
  // The identifier is chosen here, 32 hexadecimal digits without dashes, so that the link can be
  // written without reading it from the answer. After a failure no link is written, and a later
  // run sends the event under a new identifier.
  g->IdGoogle = QUuid::createUuid().toString(QUuid::Id128);
  postEvent(*g, QString());
  if (retourGoogle() == u"200") AjouterLien(g->IdGoogle, r.num);
}

}  // namespace

void SynchroAgendaGoogle() {
  // A message box or a pending request can let the event loop run and call this function again. A
  // second run would work from the same unlinked events and send them twice.
  static bool enCours = false;
  if (enCours) {
    Logs::LogDebug(QStringLiteral("SyncGCal"), QStringLiteral("SyncGCal"),
                   QStringLiteral("Une synchronisation est déjà en cours : demande ignorée."));
    return;
  }
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Set after the base is open, so that a failed opening does not block later runs. The early
  // returns of Executer come back here too, and the flag is cleared.
  enCours = true;
  SynchronisationGoogle(*base).Executer();
  enCours = false;
}
