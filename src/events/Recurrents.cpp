// The login's weekly recurring events ("tous les lundis", "chaque jeudi
// jusqu'au 30 juin"), one line per recurrence, kept in the main window's
// state and in a cache file of the login beside the database.

#include "core/Base.h"
#include "core/Dates.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "shell/NomsShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFinSansLimite = QStringLiteral("31/12/2030");
// The end date given when the text's end reads as today (no date found).
const QString kFinLueAujourdhui = QStringLiteral("31/12/2020");

void AfficherInfo(const QString& texte) { Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte); }

// The end of a recurrence: what the date reader finds after "JUSQU".
QString DateDeFin(const QString& t, const QDateTime& maintenant) {
  // Skips the five letters of the keyword and keeps the rest. A text without it has no stated end
  // and gets the far limit.
  const qsizetype p = t.indexOf(QStringLiteral("JUSQU"));
  if (p < 0) return kFinSansLimite;
  QString f = TraitementChaines::NormaliserTexte(t.mid(p + 5));
  // The patterns below begin and end with a blank, so one is added for a word at the very end to
  // match. " A FIN JUIN " becomes " LE 28 JUIN " and " A DEBUT JUIN " becomes " LE 5 JUIN ", forms
  // with a day number for the date reader.
  f += u' ';
  f.replace(QStringLiteral(" AU "), QStringLiteral(" LE "));
  f += u' ';
  f.replace(QStringLiteral(" A FIN "), QStringLiteral(" LE 28 "));
  f += u' ';
  f.replace(QStringLiteral(" A DEBUT "), QStringLiteral(" LE 5 "));
  const QString e = InterpreterDate(f, maintenant);
  const std::optional<QDateTime> lue = Dates::LireDate(e);
  // Today is taken as the sign that the reader found no date. A result that cannot be read as a
  // date is returned unchanged.
  if (lue && lue->date() == maintenant.date()) return kFinLueAujourdhui;
  return e;
}

}  // namespace

namespace Evenements {

QString FichierCacheRecurrents(const QString& login) {
  // Slashes are replaced so that a login cannot point into another folder. A normalised "POSTE 1"
  // gives Cache-recurrents-POSTE_1.txt.
  QString nom = TraitementChaines::NormaliserTexte(login);
  nom.replace(u'/', u'_');
  nom.replace(u' ', u'_');
  return Principale::Chemin + QStringLiteral("/PJ/Cache-recurrents-") + nom + QStringLiteral(".txt");
}

// Gives one line per day named after a keyword, hence none, one or several for the same event. The
// eight fields are joined by commas with the text last, so a comma inside it does not shift the
// fields before it.
QStringList LignesRecurrence(const LigneJournal& ligne, const QDateTime& maintenant) {
  QStringList lignes;
  if (ligne.detail.contains(QStringLiteral("Inscription de "))) return lignes;
  QString t = TraitementChaines::NormaliserTexte(NettoyerDetail(ligne.detail)) + QStringLiteral("  ");
  // Brings plural days to the singular, "LUNDIS " to "LUNDI ". The blanks added above let this
  // work on the last word too.
  t.replace(QStringLiteral("DIS "), QStringLiteral("DI "));
  // A blank word in front, so that a text starting with "CHAQUE" has its
  // keyword before the day word like any other.
  const QStringList w = QString(u' ' + t).split(u' ');
  // Looks at three words at a time with the day in third place. "TOUS LES LUNDI" after the leading
  // blank splits into "", TOUS, LES, LUNDI and matches at j = 1; in "LUNDI ET JEUDI" after it,
  // JEUDI has no keyword of its own and adds nothing.
  for (qsizetype j = 0; j + 2 < w.size(); ++j) {
    const short jour = TraitementChaines::EstNomDeJour(w.at(j + 2));
    if (jour <= 0) continue;
    const bool motCle = ((w.at(j) == u"TOUS" || w.at(j) == u"TOUT") && w.at(j + 1) == u"LES") || w.at(j + 1) == u"CHAQUE";
    if (!motCle) continue;
    // The end date is read from the whole text, so several days in one event share the same end.
    lignes << QStringList{QString::number(ligne.num),
                          QString::number(ligne.numSoc),
                          ligne.utilisateur,
                          TexteDateEtHeure(ligne.dateEvenement),
                          QString::number(jour),
                          TexteDateEtHeure(ligne.dateCreation),
                          DateDeFin(t, maintenant),
                          t}
                  .join(u',');
  }
  return lignes;
}

}  // namespace Evenements

// Fills the list from the cache file when there is one, otherwise from the database. The age of
// the cache is not looked at: forcer is what makes this function read the journal again.
void ChargerRecurrents(bool forcer) {
  using namespace Evenements;
  AfficherInfo(QStringLiteral("Chargement récurrents"));
  Principale::Recurrents.clear();
  const QString login = Principale::Utilisateur();
  const QString cache = FichierCacheRecurrents(login);
  if (QFile::exists(cache) && !forcer) {
    QStringList parties = Fichiers::LireFichier(cache).split(QStringLiteral("\r\n"));
    // Each line is written with a closing line break, so the split leaves an empty last part. A
    // cache of no recurrence is an empty file: it splits into one empty part, and removing it
    // gives an empty list.
    parties.removeLast();
    Principale::Recurrents = parties;
    AfficherInfo(QString());
    return;
  }
  // Removed before the query, so a read that fails leaves no old cache behind and the next call
  // goes to the database again.
  if (QFile::exists(cache)) QFile::remove(cache);
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QDateTime maintenant = Horloge::Maintenant();
  // A first, wide selection: the login's events created in the last 90 days and dated after their
  // creation, whose text holds a keyword. LignesRecurrence then checks that a day follows, so
  // "chaque fois" passes here but yields no line.
  Enregistrements lignes = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, Utilisateur, DateEvenement, DateCreationEvt, Detail FROM Evenements "
                     "WHERE Utilisateur = ? AND DateCreationEvt > ? AND DateEvenement > DateCreationEvt "
                     "AND (Detail LIKE '%tous les%' OR Detail LIKE '%tout les%' OR Detail LIKE '%chaque%')"),
      {login, Horloge::TexteBase(maintenant.addDays(-90))});
  if (!lignes.EstOuvert()) {
    Logs::LogErreur(QStringLiteral("ChargerRecurrents"), base->DerniereErreur().code, base->DerniereErreur().description);
    return;
  }
  QString texteCache;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    LigneJournal ligne;
    ligne.num = lignes.Entier(QStringLiteral("Num"));
    ligne.numSoc = lignes.Entier(QStringLiteral("NumSoc"));
    ligne.utilisateur = lignes.Texte(QStringLiteral("Utilisateur"));
    ligne.dateEvenement = DepuisTexteBase(lignes.Texte(QStringLiteral("DateEvenement")));
    ligne.dateCreation = DepuisTexteBase(lignes.Texte(QStringLiteral("DateCreationEvt")));
    ligne.detail = lignes.Texte(QStringLiteral("Detail"));
    // List and cache text grow together in the same order, so a later load from the file restores
    // the same list.
    for (const QString& recurrence : LignesRecurrence(ligne, maintenant)) {
      Principale::Recurrents << recurrence;
      texteCache += recurrence + QStringLiteral("\r\n");
    }
  }
  // An error during the walk returns before the file is written, so a partial list is not kept as
  // the cache.
  if (lignes.Erreur().EstErreur()) {
    Logs::LogErreur(QStringLiteral("ChargerRecurrents"), lignes.Erreur().code, lignes.Erreur().description);
    return;
  }
  lignes.Fermer();
  // The folder may not exist yet at the first write.
  QDir().mkpath(QFileInfo(cache).absolutePath());
  Fichiers::EcrireFichier(cache, texteCache, 2);
  AfficherInfo(QString());
}
