/*
 * Gathers what is shown of one company's deal and handles the files of its folder. Lire queries
 * the company, its latest document that is not an invoice, and its finance rows, then lists the
 * folder and looks up the main contact. The start date is settled along the way and bounds the
 * last two lists, so the order of those steps matters. Appliquer then carries the result into the
 * shared form state.
 */
#include "sales/DetailAffaire.h"

#include "core/Base.h"
#include "core/Chemins.h"
#include "core/Dates.h"
#include "core/Lanceur.h"
#include "core/TraitementChaines.h"
#include "sales/MarqueurAffaire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace DetailAffaire {

namespace {

// An unreadable text gives an invalid date, which callers test with isValid().
QDate Jour(const QString& texte) {
  const std::optional<QDateTime> date = Dates::LireDate(texte);
  return date ? date->date() : QDate();
}

QString TexteJour(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

// Tries the first two words of the name in turn, each as last name or first name. For "Marie
// Durand", a contact matching "Marie" is answered before "Durand" is tried. The lowest number wins
// among several, and -1 means nobody. NOCASE folds ASCII letters only, so "é" and "É" stay
// different.
qint64 ContactPrincipal(Base& base, qint64 numSoc, const QString& nomContact) {
  const QStringList mots = nomContact.split(u' ');
  for (int i = 0; i < 2 && i < mots.size(); ++i) {
    // An empty name splits into one empty word and ends the search; a leading blank only moves it
    // on to the second word.
    if (mots[i].isEmpty()) {
      if (i == 0 && mots.size() < 2) break;
      if (mots[i].isEmpty()) continue;
    }
    const ValeurLue num = base.Valeur(
        QStringLiteral("SELECT Num FROM Contacts WHERE NumSoc = ? AND (Nom = ? COLLATE NOCASE OR Prenom = ? COLLATE NOCASE) "
                       "ORDER BY Num LIMIT 1"),
        {numSoc, mots[i], mots[i]});
    if (num.Trouvee()) return num.valeur.toLongLong();
    if (mots.size() < 2) break;
  }
  return -1;
}

}  // namespace

bool Suivre(const QString& remarques) {
  return MarqueurAffaire::Marqueur(remarques).startsWith(u"AFFAIRE", Qt::CaseInsensitive);
}

// The blanks on both sides make the search match whole words: " OK " is found, " O " is not. Won
// gives 0, postponed 1, lost 2; an unknown state gives no value.
std::optional<int> IssueDeEtat(const QString& etat) {
  const QString cle = u' ' + TraitementChaines::NormaliserTexte(etat) + u' ';
  std::optional<int> issue;
  if (QStringLiteral(" ACCEPTE OK GAGNE GAGNEE ").contains(cle)) issue = 0;
  if (QStringLiteral(" REFUSE KO PERDU PERDUE REFUSEE ").contains(cle)) issue = 2;
  if (QStringLiteral(" REPORTEE REPORTE ").contains(cle)) issue = 1;
  return issue;
}

// Anything shorter than 6 characters once trimmed, or unreadable as a date, means "Prospect".
QString Statut(const QString& dateClient) {
  const QString texte = dateClient.trimmed();
  const std::optional<QDateTime> date = texte.size() >= 6 ? Dates::LireDate(texte) : std::nullopt;
  return date && date->date().isValid() ? QStringLiteral("Client") : QStringLiteral("Prospect");
}

QString TexteFinance(const QString& dateCreation, const QString& type, const QString& etat) {
  const std::optional<QDateTime> date = Dates::LireDate(dateCreation);
  QString texte;
  if (date && date->date().isValid()) {
    texte = TexteJour(date->date());
    // Midnight is taken as a date without a time, so no hour is shown.
    if (date->time() != QTime(0, 0)) texte += u' ' + date->time().toString(QStringLiteral("HH:mm:ss"));
  }
  return texte + u' ' + type + QStringLiteral(" (") + (etat.isEmpty() ? QStringLiteral("En cours") : etat) + u')';
}

// A file is kept when modified after midnight 180 days before the start date; borneIncluse also
// admits that exact instant. A missing folder gives an empty list.
QList<LigneDocument> Documents(qint64 numSoc, const QDate& debut, bool borneIncluse) {
  QList<LigneDocument> lignes;
  const QDir dossier(Chemins::DossierSociete(numSoc));
  if (!dossier.exists()) return lignes;
  const QDateTime borne(debut.addDays(-180), QTime(0, 0));
  for (const QFileInfo& info : dossier.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString chemin = info.absoluteFilePath();
    if (chemin.contains(u"image")) continue;
    const QDateTime modifie = info.lastModified();
    if (!modifie.isValid() || !(modifie > borne || (borneIncluse && modifie == borne))) continue;
    // Halves round to the even number in the default mode: 1536 bytes give 2, but 2560 also give 2
    // and 512 give 0.
    const qint64 ko = qint64(std::nearbyint(double(info.size()) / 1024.0));
    lignes.append({chemin, TexteJour(modifie.date()) + u' ' + info.fileName().left(30) + u' ' + QString::number(ko) +
                               QStringLiteral(" Ko")});
  }
  return lignes;
}

// A company that can't be read is answered with trouvee false and the caller's start date.
// Otherwise that date is replaced by the company's creation less 4 days, then by the latest
// document's date less 20 days, each only when readable.
Detail Lire(Base& base, qint64 numSoc, const QString& dateDebutAppelant) {
  Detail d;
  d.dateDebut = dateDebutAppelant;
  Enregistrements societe = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, NomContact, Adresse1, CP, Ville, Telephone, Email, Categorie, Remarques, "
                     "DateClient, DateCreation FROM Societes WHERE Num = ?"),
      {numSoc});
  if (!societe.EstOuvert() || societe.EstFin()) return d;
  d.trouvee = true;
  d.raisonSociale = societe.Texte(0);
  d.nomContact = societe.Texte(1);
  d.adresse = societe.Texte(2);
  d.cpVille = societe.Texte(3) + u' ' + societe.Texte(4);
  d.telephone = societe.Texte(5);
  d.email = societe.Texte(6);
  d.categorie = societe.Texte(7);
  d.suivre = Suivre(societe.Texte(8));
  d.statut = Statut(societe.Texte(9));
  const QDate creation = Jour(societe.Texte(10));
  societe.Fermer();
  if (creation.isValid()) d.dateDebut = TexteJour(creation.addDays(-4));

  // Ties on the date go to the highest number. LIKE ignores ASCII case, so "FACTURE" is excluded
  // as well.
  Enregistrements document = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateCreation, Etat, Article1, Utilisateur FROM Finance WHERE NumSoc = ? AND "
                     "TypeDocument NOT LIKE 'Fact%' ORDER BY DateCreation DESC, Num DESC LIMIT 1"),
      {numSoc});
  if (document.EstOuvert() && !document.EstFin()) {
    d.numFinance = document.Entier(0);
    d.dateCreationFinance = document.Texte(1);
    d.libAffaire = document.Texte(3);
    d.utilisateur = document.Texte(4);
    const QDate jour = Jour(d.dateCreationFinance);
    // A zero date counts as no date and leaves the earlier start date standing.
    if (jour.isValid() && !Dates::EstDateZero(QDateTime(jour, QTime(0, 0)))) d.dateDebut = TexteJour(jour.addDays(-20));
    d.issue = IssueDeEtat(document.Texte(2));
  }
  document.Fermer();
  d.referenceAffaire = QStringLiteral("AF") + QString::number(numSoc);

  const std::optional<QString> debut = Dates::DateSQL(d.dateDebut);
  Enregistrements finances = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateCreation, TypeDocument, Etat FROM Finance WHERE NumSoc = ? AND DateCreation > ?"),
      {numSoc, debut.value_or(QString())});
  for (; finances.EstOuvert() && !finances.EstFin(); finances.Suivant())
    d.finances.append({finances.Entier(0), TexteFinance(finances.Texte(1), finances.Texte(2), finances.Texte(3))});
  finances.Fermer();
  // Uses the final start date and goes back 180 days more: with a latest document of day D,
  // finance rows begin after D-20 and files after D-200.
  d.documents = Documents(numSoc, Jour(d.dateDebut));
  d.numContact = ContactPrincipal(base, numSoc, d.nomContact);
  return d;
}

// A company not found sets NumSoc to 0, yet the other fields are still overwritten, so nothing of
// the previous deal lingers in them. The changed mark is cleared because the state now equals what
// was read.
void Appliquer(const Detail& detail, qint64 numSoc, FormAffairesEtat& etat) {
  etat.NumSoc = detail.trouvee ? numSoc : 0;
  etat.NumEvtAff = -1;
  etat.NumFinance = detail.numFinance;
  etat.NomContactAss.clear();
  etat.RaisonSocialeAss.clear();
  etat.DateDebut = detail.dateDebut;
  etat.ReferenceAffaire = detail.referenceAffaire;
  etat.EtapeSurvolee = -1;
  etat.AffaireModifiee = false;
}

bool OuvrirDocument(const LigneDocument& ligne) {
  if (ligne.chemin.isEmpty()) return false;
  return LanceurCourant().OuvrirAvecBureau(ligne.chemin);
}

// An empty answer means success; otherwise it is the text to show. A file already in the folder
// under the same name is replaced.
QString AjouterDocument(qint64 numSoc, const QString& fichier) {
  const QString dossier = Chemins::DossierSociete(numSoc);
  const QString cible = dossier + u'/' + QFileInfo(fichier).fileName();
  QString raison;
  if (!QDir().mkpath(dossier)) {
    raison = QStringLiteral("le dossier n'a pas pu être créé.");
  } else {
    // Compared before anything is removed: a file picked from the company's own folder is its own
    // target, and the removal below would delete it.
    const bool memeFichier = QFileInfo(cible).absoluteFilePath() == QFileInfo(fichier).absoluteFilePath();
    QFile source(fichier);
    if (!memeFichier) {
      // Tested ahead of the removal, so a missing source leaves the existing target in place.
      if (!source.exists()) {
        raison = QStringLiteral("le fichier n'existe pas.");
      } else {
        // QFile::copy refuses to overwrite, hence the removal first.
        if (QFileInfo::exists(cible)) QFile::remove(cible);
        if (!source.copy(cible)) raison = source.errorString();
      }
    }
  }
  if (raison.isEmpty()) return QString();
  return QStringLiteral("Le document n'a pas pu être copié dans le dossier de la société : ") + raison;
}

}  // namespace DetailAffaire
