/*
 * Works out the day lists of a login's month, keeps them in one text file per login and month, and
 * turns them into the 42 cells of the month grid; it also lists the login's open undated tasks.
 * The lists are plain text, day numbers framed by blanks, and the lookup, the removal and the
 * cache file share that format. CalculJoursGras answers from the file when it may and otherwise
 * queries the journal, adds the recurrences and writes the file. Once SuivreLeJournal has run, a
 * journal signal deletes the current user's files, so the next call computes afresh.
 */
#include "agenda/CalendrierAgenda.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Dates.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace Agenda {

namespace {

const QColor kNoir(0, 0, 0);
const QColor kGrisSansAction(153, 153, 153);
const QColor kRouge(255, 0, 0);
const QColor kFondJour(255, 192, 160);

// Number of the weekday counted from Sunday = 1, as the day words give it.
int NumeroJourSemaine(const QDate& jour) { return jour.dayOfWeek() % 7 + 1; }

// An unreadable text gives an invalid date, on which JoursRecurrents skips the line.
QDate JourDeTexte(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte.trimmed());
  return lue ? lue->date() : QDate();
}

// Day numbers of the login's planned rows of the month, done or not.
bool LireJours(Base& base, const QString& login, const QDate& debut, bool realises, QString& liste) {
  // The range is half open, from the first of the month to the first of the next. The strict
  // comparison with DateCreationEvt leaves out entries dated at their creation, and coalesce keeps
  // rows with a NULL Detail among the open ones, since NULL NOT LIKE would drop them. Days are
  // appended as " 5 12", without a closing blank, which CalculJoursGras adds.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT DISTINCT CAST(strftime('%d', DateEvenement) AS INTEGER) AS Jour FROM Evenements "
                     "WHERE DateEvenement >= ? AND DateEvenement < ? AND DateEvenement > DateCreationEvt "
                     "AND (Utilisateur = ? OR Utilisateur = ?) AND coalesce(Detail, '') ") +
          (realises ? QStringLiteral("LIKE ?") : QStringLiteral("NOT LIKE ?")) + QStringLiteral(" ORDER BY Jour"),
      {Dates::DateSQL(debut), Dates::DateSQL(debut.addMonths(1)), login, Evenements::kTous,
       QString(u'%' + Evenements::kTacheExecutee + u'%')});
  if (!lignes.EstOuvert()) return false;
  for (; !lignes.EstFin(); lignes.Suivant()) liste += u' ' + QString::number(lignes.Entier(QStringLiteral("Jour")));
  return !lignes.Erreur().EstErreur();
}

// Days of the month on which one of the login's recurrences falls; the
// weekday is the recurrence's own day word, so that "tous les lundis et
// chaque jeudi" marks both days.
QString JoursRecurrents(const QString& login, const QDate& premierJour, const QStringList& recurrents) {
  QString liste;
  for (int d = 1; d <= premierJour.daysInMonth(); ++d) {
    const QDate jour = premierJour.addDays(d - 1);
    for (const QString& ligne : recurrents) {
      const QStringList champs = ligne.split(u',');
      // Counted from 0, field 2 is the login, 4 the weekday (Sunday = 1, Monday = 2), 5 and 6 the
      // first and last day of the period, both included.
      if (champs.size() != 8 || champs.at(2) != login) continue;
      const QDate debut = JourDeTexte(champs.at(5));
      const QDate fin = JourDeTexte(champs.at(6));
      if (!debut.isValid() || !fin.isValid() || jour < debut || jour > fin) continue;
      // A day hit by two lines enters the list twice without harm: JourDansListe tests presence
      // and RetirerJour takes out repeats.
      if (champs.at(4).toInt() == NumeroJourSemaine(jour)) liste += u' ' + QString::number(d);
    }
  }
  return liste;
}

}  // namespace

// One shared instance, so a changed pause applies from the next computed month on.
ReglagesCalendrier& ReglagesCalendrier::Courants() {
  static ReglagesCalendrier reglages;
  return reglages;
}

// A Monday gives 2 - 3 = -1, brought to 6, so day 1 lands in cell 7; a Thursday gives 5 - 3 = 2
// and cell 3. With at most 6, day 31 reaches cell 37 and stays inside the 42 cells.
int DecalageMois(const QDate& premierJour) {
  int decalage = NumeroJourSemaine(premierJour) - 3;
  if (decalage < 0) decalage += 7;
  return decalage;
}

// The blanks on both sides keep day 5 from matching inside 15 or 25, so the list must begin and
// end with a blank.
bool JourDansListe(const QString& liste, int jour) {
  return liste.contains(u' ' + QString::number(jour) + u' ') || liste.contains(QStringLiteral(" 0%1 ").arg(jour));
}

QString RetirerJour(QString liste, int jour) {
  // Day 5 is removed as "5" and as "05". One replacement pass is not enough for neighbours that
  // share a blank: " 5 5 " first becomes " 5 ", and the next pass leaves " ".
  for (const QString& forme : {QString::number(jour), QStringLiteral("%1").arg(jour, 2, 10, QChar(u'0'))}) {
    const QString entree = u' ' + forme + u' ';
    // Each removal keeps one blank, so that the entries on both sides stay
    // framed by blanks.
    while (liste.contains(entree)) liste.replace(entree, QStringLiteral(" "));
  }
  return liste;
}

QString FichierCacheCal(const QString& login, const QDate& jour) {
  return Chemins::FichierTemporaire(QStringLiteral("CacheCal") + TraitementChaines::NormaliserTexte(login) +
                                    QString::number(jour.month()) + u'-' + QString::number(jour.year()) +
                                    QStringLiteral(".txt"));
}

void OublierCachesCal(const QString& login) {
  // The folder the cache files are written to.
  const QDir dossier = QFileInfo(FichierCacheCal(login, QDate(2000, 1, 1))).absoluteDir();
  const QString prefixe = QStringLiteral("CacheCal") + TraitementChaines::NormaliserTexte(login);
  // The month and year follow the login's key: "CacheCal<key><month>-<year>.txt".
  static const QRegularExpression suite(QStringLiteral("^[0-9]{1,2}-[0-9]{4}\\.txt$"));
  // The wildcard for the key "VENDEUR" also lists the files of "VENDEUR B"; their remainder "
  // B3-2026.txt" fails the pattern, so they are kept.
  for (const QString& nom : dossier.entryList({prefixe + QStringLiteral("*.txt")}, QDir::Files))
    if (suite.match(nom.mid(prefixe.size())).hasMatch()) QFile::remove(dossier.filePath(nom));
}

void SuivreLeJournal() {
  // The static is initialised once, so repeated calls do not connect the signals again. The login
  // is read when a signal arrives, not when the connection is made.
  static const bool relie = [] {
    QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, &Notificateur::Instance(),
                     [] { OublierCachesCal(Principale::Utilisateur()); });
    QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                     [] { OublierCachesCal(Principale::Utilisateur()); });
    return true;
  }();
  static_cast<void>(relie);
}

// The first line holds the bold days, the second the done days; CalculJoursGras splits on the same
// CR LF.
void EcrireCacheCal(const QString& fichier, const JoursDuMois& jours) {
  Fichiers::RemplacerTexte(fichier, jours.gras + QStringLiteral("\r\n") + jours.realises);
}

JoursDuMois CalculJoursGras(const QString& login, const QDate& jour, bool forcer, bool modeRapide, const QStringList& recurrents) {
  JoursDuMois jours;
  const QString fichier = FichierCacheCal(login, jour);
  // On a cache hit the recurrence lines passed in are not consulted; after a change to them, the
  // caller must force or have the file removed. Lines absent from the file read as empty lists.
  if (QFile::exists(fichier) && !forcer) {
    const QStringList lignes = Fichiers::LireFichier(fichier).split(QStringLiteral("\r\n"));
    jours.gras = lignes.value(0);
    jours.realises = lignes.value(1);
    return jours;
  }
  const QDate premierJour(jour.year(), jour.month(), 1);
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return jours;
  if (!LireJours(*base, login, premierJour, false, jours.gras)) {
    Logs::LogErreur(QStringLiteral("CalculJoursGras"), base->DerniereErreur().code, base->DerniereErreur().description);
    return jours;
  }
  if (!modeRapide) LireJours(*base, login, premierJour, true, jours.realises);
  // Blocks the calling thread, and is reached only when the month was really computed, not on a
  // cache hit.
  if (ReglagesCalendrier::Courants().pauseMs > 0) QThread::msleep(ReglagesCalendrier::Courants().pauseMs);
  jours.gras += JoursRecurrents(login, premierJour, recurrents);
  // The closing blank frames the last entry; without it JourDansListe would miss the last day of
  // the list.
  jours.gras += u' ';
  jours.realises += u' ';
  EcrireCacheCal(fichier, jours);
  return jours;
}

// Looks at the login's own rows alone, whereas the bold days of LireJours also take in the rows of
// kTous.
bool JourAUnePlanifiee(Base& base, const QString& login, const QDate& jour) {
  return base
      .Valeur(QStringLiteral("SELECT 1 FROM Evenements WHERE Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ? "
                             "AND DateEvenement > DateCreationEvt LIMIT 1"),
              {login, Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1))})
      .Trouvee();
}

// Cells without a day keep the defaults of Cellule, apart from the red Sunday column. A day with
// an open action is black and bold, one with done actions alone is bold but grey. *jourCourantGras
// is raised and never lowered, so the caller sets it to false first; the pointer may be null.
QList<Cellule> Grille(const QDate& jourAffiche, const JoursDuMois& jours, bool* jourCourantGras) {
  QList<Cellule> cellules(42);
  for (int n = 6; n < 42; n += 7) cellules[n].couleur = kRouge;
  const QDate premierJour(jourAffiche.year(), jourAffiche.month(), 1);
  const int decalage = DecalageMois(premierJour);
  for (int d = 1; d <= premierJour.daysInMonth(); ++d) {
    Cellule& cellule = cellules[d + decalage];
    cellule.texte = QString::number(d);
    if (JourDansListe(jours.gras, d)) {
      cellule.couleur = kNoir;
      cellule.gras = true;
    } else {
      cellule.couleur = kGrisSansAction;
    }
    if (JourDansListe(jours.realises, d)) cellule.gras = true;
    const QDate date = premierJour.addDays(d - 1);
    if (date == jourAffiche) {
      cellule.fond = kFondJour;
      // Tested before the Sunday colour below replaces black by red, so that a shown Sunday with
      // open actions also raises the flag.
      if (cellule.couleur == kNoir && jourCourantGras) *jourCourantGras = true;
    }
    if (date.dayOfWeek() == Qt::Sunday) cellule.couleur = kRouge;
  }
  return cellules;
}

QList<TacheSansDate> TachesSansDate(Base& base, const QString& login, const QDateTime& maintenant) {
  QList<TacheSansDate> taches;
  // A date at or after kJourSansDate marks a task as undated, and tasks created more than 90 days
  // ago are left out. The LEFT JOIN keeps tasks that have no company.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT e.Num, e.Detail, s.RaisonSociale, s.NomContact, e.NumSoc FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc > 0 "
                     "WHERE e.Utilisateur = ? AND e.DateEvenement >= ? AND e.DateCreationEvt > ?"),
      {login, Dates::DateSQL(Evenements::kJourSansDate), Horloge::TexteBase(maintenant.addDays(-90))});
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    const QString detail = lignes.Texte(QStringLiteral("Detail"));
    if (detail.contains(Evenements::kTacheExecutee)) continue;
    QString societe = lignes.Texte(QStringLiteral("RaisonSociale"));
    // Companies whose name begins with this word are listed under their contact's name, which
    // tells them apart once the label is cut to 10 characters.
    if (societe.left(11) == u"PARTICULIER") societe = lignes.Texte(QStringLiteral("NomContact"));
    taches.append({societe.left(10) + QStringLiteral(" - ") + TypeEvenement(detail), lignes.Entier(QStringLiteral("Num"))});
  }
  return taches;
}

}  // namespace Agenda
