// The two-way run between the user's planned events and the desktop
// calendar. Phase 1 gives every planned event of the window without
// appointment one, and marks deleted the events whose appointment was
// deleted in the calendar; phase 2 turns every appointment of the window
// without event into an event of the user and moves a linked event to the
// start its appointment now has. The link is the marker "(OTL<id>)" at the
// end of Detail; the run never rewrites an existing appointment nor the text
// of an existing event.

#include "sync/SynchroOutlook.h"

#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "sync/GCalModule.h"
#include "sync/HeureSautee.h"
#include "sync/ModOutlook.h"

#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <iterator>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
const QString kMarque = QStringLiteral("(OTL");

struct CategorieOutlook {
  const char16_t* type;
  const char16_t* categorie;
};
// The run's own table: no category for "Congés" (the export of one event
// has one).
constexpr CategorieOutlook kCategories[] = {
    {u"Facturation / Règlement", u"Catégorie rouge"}, {u"Rendez-vous / Entretien", u"Catégorie verte"},
    {u"Réunion", u"Catégorie verte"},                 {u"Contact téléphonique", u"Catégorie bleue"},
    {u"Bon de commande / Devis", u"Catégorie violette"},
};

QString CategorieDuType(const QString& type) {
  for (const CategorieOutlook& c : kCategories)
    if (type == QStringView(c.type)) return QString::fromUtf16(c.categorie);
  return {};
}

QDateTime Minute(const QDateTime& instant) {
  return QDateTime(instant.date(), QTime(instant.time().hour(), instant.time().minute()));
}

struct EvenementAExporter {
  qint64 num = 0;
  qint64 numSoc = 0;
  QDateTime date;
  QString detail;
};

// The events of the window; those in the hour skipped at the spring change
// (in no calendar) go to sautes, named.
QList<EvenementAExporter> EvenementsDeLaFenetre(Base& base, const QString& utilisateur, const QDateTime& maintenant,
                                                QStringList& sautes) {
  QList<EvenementAExporter> evenements;
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, Detail FROM Evenements WHERE DateEvenement >= ? "
                     "AND DateEvenement < ? AND DateEvenement > DateCreationEvt AND (Utilisateur = ? OR Utilisateur = 'Tous')"),
      {Horloge::TexteBase(maintenant.addDays(-2)), Horloge::TexteBase(maintenant.addDays(30)), utilisateur});
  for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) {
    if (const QString saute = HeureSautee::Ligne(e.Entier(0), e.Texte(3), e.Texte(2)); !saute.isEmpty()) {
      sautes << saute;
      continue;
    }
    const std::optional<QDateTime> date = Dates::LireDate(e.Texte(2));
    if (!date || !date->isValid()) continue;
    evenements.append({e.Entier(0), e.Entier(1), *date, e.Texte(3)});
  }
  return evenements;
}

// The UID an appointment made for an event carries: it names the event, so
// that an appointment the server stored without our learning it (an answer
// that came too late, a stop between the write and the marker) is known as
// that event's when it is met again, and linked instead of imported.
std::optional<qint64> EvenementDuUid(const QString& uid) {
  static const QRegularExpression motif(QStringLiteral("^brennix-evt(\\d+)-[0-9a-f]{32}$"));
  const QRegularExpressionMatch m = motif.match(uid);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toLongLong();
}

void PoserMarque(Base& base, qint64 num, const QString& detail, const QString& id, const QDateTime& maintenant) {
  JournalEvenements::Modification marque;
  marque.detail = detail + kFinLigne + kMarque + id + u')';
  marque.dtMAJ = Horloge::TexteBase(maintenant);
  JournalEvenements::Modifier(base, num, marque);
}

// The appointment is ours, made for an event that carries no marker yet:
// that event gets its marker. False when the appointment is not such.
bool LierAuSien(Base& base, const Outlook::RendezVous& r, const QDateTime& maintenant) {
  const std::optional<qint64> num = EvenementDuUid(r.uid);
  if (!num || r.id.isEmpty()) return false;
  Enregistrements e = base.OuvrirEnregistrements(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {*num});
  if (!e.EstOuvert() || e.EstFin()) return false;
  const QString detail = e.Texte(0);
  e.Fermer();
  if (detail.contains(kMarque)) return false;
  PoserMarque(base, *num, detail, r.id, maintenant);
  return true;
}

void AjouterSociete(Base& base, qint64 numSoc, Outlook::RendezVous& rendezVous) {
  if (numSoc <= 0) return;
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, NomContact, Telephone, Adresse1, CP, Ville FROM Societes WHERE Num = ?"), {numSoc});
  if (!e.EstOuvert() || e.EstFin()) return;
  rendezVous.corps = e.Texte(0) + kFinLigne + QStringLiteral("Contact principal : ") + e.Texte(1) + kFinLigne +
                     QStringLiteral(" Téléphone : ") + e.Texte(2);
  rendezVous.lieu = e.Texte(3) + QStringLiteral(" - ") + e.Texte(4) + u' ' + e.Texte(5);
}

void Exporter(Base& base, Outlook::PasserelleOutlook& outlook, const EvenementAExporter& evenement,
              const QDateTime& maintenant) {
  const QDateTime debut =
      evenement.date.time() == QTime(0, 0) ? QDateTime(evenement.date.date(), QTime(8, 0)) : evenement.date;
  if (SynchroOutlook::EstLie(evenement.detail)) {
    const Outlook::Resultat<Outlook::RendezVous> trouve =
        outlook.RendezVousParId(SynchroOutlook::IdentifiantMarque(evenement.detail));
    // Only an appointment this calendar issued and has since lost is
    // "deleted": an error (another workstation's identifier) leaves it.
    if (!trouve.EstAbsent()) return;
    JournalEvenements::Modification suppression;
    suppression.utilisateur = QStringLiteral("DELETED");
    suppression.dtMAJ = Horloge::TexteBase(maintenant);
    if (JournalEvenements::Modifier(base, evenement.num, suppression)) SupprimerEvtGoogle(QString::number(evenement.num));
    return;
  }
  // An appointment already there at that minute, or a look-up that failed:
  // nothing is created (a failed look-up must not give a second copy). One
  // made for this very event by an earlier run that never wrote its marker
  // gets linked.
  const Outlook::Resultat<Outlook::RendezVous> aLaMinute = outlook.RendezVousADebut(debut);
  if (aLaMinute.EstValeur() && EvenementDuUid(aLaMinute.Valeur().uid) == evenement.num && !evenement.detail.contains(kMarque))
    PoserMarque(base, evenement.num, evenement.detail, aLaMinute.Valeur().id, maintenant);
  if (!aLaMinute.EstAbsent()) return;

  const QString texte = NettoyerDetailEvenement(evenement.detail);
  const QString type = TypeDEvenement(NettoyerDetailEvenement(evenement.detail));
  Outlook::RendezVous rendezVous;
  rendezVous.debut = debut;
  rendezVous.duree = DureeEvenement(evenement.detail).value_or(0);
  rendezVous.categories = CategorieDuType(type);
  rendezVous.sujet = texte.size() < 150 ? texte : type;
  AjouterSociete(base, evenement.numSoc, rendezVous);
  rendezVous.journeeEntiere = false;
  rendezVous.rappel = false;
  rendezVous.minutesRappel = 10;
  rendezVous.uid = SynchroOutlook::UidPourEvenement(evenement.num);
  const Outlook::Resultat<QString> cree = outlook.CreerRendezVous(rendezVous);
  if (!cree.EstValeur() || cree.Valeur().isEmpty() || evenement.detail.contains(kMarque)) return;
  PoserMarque(base, evenement.num, evenement.detail, cree.Valeur(), maintenant);
}

QString TexteDuRendezVous(const Outlook::RendezVous& r) {
  QString texte = r.sujet + kFinLigne + r.corps;
  if (!r.lieu.isEmpty()) texte += kFinLigne + QStringLiteral("Lieu : ") + r.lieu;
  if (!r.participants.isEmpty()) texte += kFinLigne + QStringLiteral("Participants : ") + r.participants;
  return texte;
}

QString DetailImporte(const Outlook::RendezVous& r) {
  QString texte = r.prive ? QStringLiteral("Evènement privé") : TexteDuRendezVous(r);
  if (DureeEvenement(texte) == r.duree)
    texte += kFinLigne + QStringLiteral("[Origine:Outlook]");
  else
    texte += kFinLigne + QStringLiteral("pendant %1mn").arg(r.duree);
  if (r.recurrent) texte += kFinLigne + QStringLiteral("Evènement récurrent");
  return texte + kFinLigne + kMarque + r.id + u')';
}

// An event stored at midnight and exported to the 08:00 slot of its day is
// where its appointment is: moving it would lose its date-only form.
bool MemeDebut(const QDateTime& stocke, const QDateTime& debut) {
  if (Minute(stocke) == Minute(debut)) return true;
  return stocke.time() == QTime(0, 0) && Minute(debut) == QDateTime(stocke.date(), QTime(8, 0));
}

void Importer(Base& base, const Outlook::RendezVous& r, const QDateTime& finOccurrence, const QString& utilisateur,
              const QDateTime& maintenant) {
  // Every row counts, deleted ones and other users' included; the first by
  // date then number, over a bounded range for an occurrence so that it
  // never takes a later occurrence's event.
  const QString marque = kMarque + r.id + u')';
  Enregistrements e =
      r.recurrent
          ? base.OuvrirEnregistrements(
                QStringLiteral("SELECT Num, DateEvenement FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? "
                               "AND instr(Detail, ?) > 0 ORDER BY DateEvenement, Num LIMIT 1"),
                {Horloge::TexteBase(Minute(r.debut)), Horloge::TexteBase(finOccurrence), marque})
          : base.OuvrirEnregistrements(
                QStringLiteral("SELECT Num, DateEvenement FROM Evenements WHERE DateEvenement > ? AND DateEvenement < ? "
                               "AND instr(Detail, ?) > 0 ORDER BY DateEvenement, Num LIMIT 1"),
                {Horloge::TexteBase(maintenant.addDays(-5)), Horloge::TexteBase(maintenant.addDays(33)), marque});
  if (!e.EstOuvert()) return;
  const QString debut = Horloge::TexteBase(Minute(r.debut));
  if (e.EstFin()) {
    e.Fermer();
    if (LierAuSien(base, r, maintenant)) return;
    JournalEvenements::Entree entree;
    entree.numSoc = -1;
    entree.dateEvenement = debut;
    entree.dateCreation = Horloge::TexteBase(QDateTime(maintenant.date(), QTime(0, 0)));
    entree.utilisateur = utilisateur;
    entree.detail = DetailImporte(r);
    entree.dtMAJ = Horloge::TexteBase(maintenant);
    JournalEvenements::Ajouter(base, entree);
    return;
  }
  const qint64 num = e.Entier(0);
  const std::optional<QDateTime> stocke = Dates::LireDate(e.Texte(1));
  e.Fermer();
  if (stocke && stocke->isValid() && MemeDebut(*stocke, r.debut)) return;
  JournalEvenements::Modification deplacement;
  deplacement.dateEvenement = debut;
  deplacement.dtMAJ = Horloge::TexteBase(maintenant);
  JournalEvenements::Modifier(base, num, deplacement);
}

}  // namespace

namespace SynchroOutlook {

QString UidPourEvenement(qint64 num) {
  return QStringLiteral("brennix-evt%1-").arg(num) + QUuid::createUuid().toString(QUuid::Id128);
}

bool EstLie(const QString& detail) { return detail.contains(kMarque) && !detail.contains(QStringLiteral("(OTL)")); }

QString IdentifiantMarque(const QString& detail) {
  const qsizetype debut = detail.indexOf(kMarque) + kMarque.size();
  const qsizetype fin = detail.indexOf(u')', debut);
  return fin < 0 ? detail.mid(debut) : detail.mid(debut, fin - debut);
}

void VersOutlook(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur, const QDateTime& maintenant) {
  QStringList sautes;
  for (const EvenementAExporter& evenement : EvenementsDeLaFenetre(base, utilisateur, maintenant, sautes))
    Exporter(base, outlook, evenement, maintenant);
  HeureSautee::Signaler(QStringLiteral("SynchroAgendaOutlook"), sautes);
}

void DepuisOutlook(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur,
                   const QDateTime& maintenant) {
  const QDate aujourdhui = maintenant.date();
  // From the start of today − 2 up to the start of today + 30, included.
  const Outlook::Resultat<QList<Outlook::RendezVous>> liste = outlook.OccurrencesEntre(
      QDateTime(aujourdhui.addDays(-2), QTime(0, 0)), QDateTime(aujourdhui.addDays(30), QTime(0, 1)));
  if (!liste.EstValeur()) return;
  const QList<Outlook::RendezVous>& occurrences = liste.Valeur();
  // The start of each recurring appointment's next occurrence in the window.
  QHash<QString, qsizetype> suivante;
  QList<QDateTime> fins(occurrences.size());
  for (qsizetype i = occurrences.size() - 1; i >= 0; --i) {
    const Outlook::RendezVous& r = occurrences.at(i);
    if (!r.recurrent) continue;
    const auto apres = suivante.constFind(r.id);
    fins[i] = apres == suivante.cend() ? Minute(r.debut).addDays(1) : Minute(occurrences.at(*apres).debut);
    suivante.insert(r.id, i);
  }
  // A series gives at most kOccurrencesParSerie events a run, its earliest
  // ones of the window: a series every hour would otherwise fill the
  // journal with hundreds of events.
  QHash<QString, int> parSerie;
  for (qsizetype i = 0; i < occurrences.size(); ++i) {
    const Outlook::RendezVous& r = occurrences.at(i);
    if (r.recurrent && ++parSerie[r.id] > SynchroOutlook::kOccurrencesParSerie) {
      if (parSerie.value(r.id) == SynchroOutlook::kOccurrencesParSerie + 1)
        Logs::LogDebug(QStringLiteral("SynchroAgendaOutlook"), r.sujet,
                       QStringLiteral("série limitée à %1 occurrences par synchronisation").arg(SynchroOutlook::kOccurrencesParSerie));
      continue;
    }
    Importer(base, r, fins.at(i), utilisateur, maintenant);
  }
}

void Synchroniser(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur, const QDateTime& maintenant) {
  VersOutlook(base, outlook, utilisateur, maintenant);
  DepuisOutlook(base, outlook, utilisateur, maintenant);
}

}  // namespace SynchroOutlook

void SynchroAgendaOutlook() {
  Outlook::PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  if (outlook.Ouvrir()) return;
  {
    const std::shared_ptr<Base> base = OuvrirBase();
    if (!base) return;
    SynchroOutlook::Synchroniser(*base, outlook, Principale::Utilisateur(), Horloge::Maintenant());
  }
  FermerConnexion();
}
