/*
 * Walks a campaign's call entries stored in Evenements, builds what the pane shows for one entry,
 * and writes call results and notes. Suivante and Precedente each run one query through Premiere
 * and give an Entree. Afficher takes its recipient line and derives from it the company block, the
 * number and the names. The text it shows also holds the company's next event, so
 * EnregistrerResultat reads the stored text again instead of taking the shown one. Nothing is
 * cached between calls: the caller keeps the current entry and the note lines typed.
 */
#include "sales/AppelsPhoning.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/TraitementChaines.h"
#include "sales/CampagnesStore.h"

#include <QDate>
#include <QDateTime>

namespace AppelsPhoning {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only the first ten characters count, so a time after the date is ignored; a text that is not
// yyyy-MM-dd gives an invalid date, which Valide refuses.
QDate Jour(const QString& dateCampagne) { return QDate::fromString(dateCampagne.left(10), Qt::ISODate); }

// The query must select Num, NumSoc and Detail in that order, as the columns are read by position.
// No row gives nullopt with *erreur untouched, while a failure gives nullopt with *erreur filled;
// that is how a caller tells the end of the walk from a base that did not answer.
std::optional<Entree> Premiere(Base& base, const QString& sql, const QVariantList& valeurs, QString* erreur) {
  Enregistrements r = base.OuvrirEnregistrements(sql, valeurs);
  std::optional<Entree> entree;
  if (r.EstOuvert() && !r.EstFin()) entree = Entree{r.Entier(0), r.Entier(1), r.Texte(2)};
  // Taken before Fermer, from the record set when it opened and from the base when it did not.
  const ErreurBase echec = r.EstOuvert() ? r.Erreur() : base.DerniereErreur();
  r.Fermer();
  if (echec.EstErreur()) {
    if (erreur) *erreur = TexteBaseIndisponible(echec);
    return std::nullopt;
  }
  return entree;
}

}  // namespace

QColor CouleurResultat(int index) {
  // Any other index, even one outside the captions, gets the light grey.
  return index == 0 || index == 2 ? QColor(96, 96, 96) : QColor(192, 192, 192);
}

bool Campagne::Valide() const { return num > 0 && Jour(dateCampagne).isValid(); }

std::optional<Entree> Suivante(Base& base, const Campagne& campagne, qint64 numEvt, QString* erreur) {
  if (!campagne.Valide()) return std::nullopt;
  const QDate jour = Jour(campagne.dateCampagne);
  // The day is a half-open range: for 2026-03-05 it runs from that date up to, but not including,
  // 2026-03-06, so entries with a time of day are kept. Since Num must be strictly greater,
  // passing 0 starts the walk at the first positive number.
  return Premiere(base,
                  QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? "
                                 "AND Num > ? AND instr(Detail, ?) > 0 ORDER BY Num LIMIT 1"),
                  {Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1)), numEvt, CampagnesStore::Code(campagne.num)},
                  erreur);
}

std::optional<Entree> Precedente(Base& base, const Campagne& campagne, qint64 numEvt, QString* erreur) {
  if (!campagne.Valide()) return std::nullopt;
  // From the campaign's day on, without an upper bound, as designed.
  return Premiere(base,
                  QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= ? AND Num < ? "
                                 "AND instr(Detail, ?) > 0 ORDER BY Num DESC LIMIT 1"),
                  {Dates::DateSQL(Jour(campagne.dateCampagne)), numEvt, CampagnesStore::Code(campagne.num)}, erreur);
}

QString LigneDestinataire(const QString& detail) {
  QString texte = detail;
  // Both kinds of line break are accepted; a text of a single line has no recipient and gives an
  // empty string, from which the number and names also come out empty.
  texte.replace(kCrLf, QStringLiteral("\n"));
  const QStringList lignes = texte.split(u'\n');
  return lignes.size() > 1 ? lignes.at(1) : QString();
}

QString NumeroDeLigne(const QString& ligne) {
  qsizetype crochet = ligne.indexOf(u'[');
  if (crochet < 0) crochet = ligne.size();
  // The search runs backwards from just before the "[". In "Jean Dupont (0102) [7]" the bracket is
  // at 19, the "(" is found at 12 and the ")" at 17, which gives "0102". The start is held at 0
  // because lastIndexOf takes -1 as the last character and would search the whole line.
  const qsizetype ouverture = ligne.lastIndexOf(u'(', crochet - 1 < 0 ? 0 : crochet - 1);
  if (ouverture < 0 || ouverture >= crochet) return QString();
  const qsizetype fermeture = ligne.indexOf(u')', ouverture);
  // A number whose ")" is absent or comes after the "[" ends at the bracket.
  const qsizetype fin = fermeture < 0 || fermeture > crochet ? crochet : fermeture;
  return ligne.mid(ouverture + 1, fin - ouverture - 1).trimmed();
}

QString BlocSociete(const QString& raisonSociale, const QString& adresse1, const QString& adresse2, const QString& cp,
                    const QString& ville, const QString& ligne) {
  // A company without postcode nor town gives no line of a lone blank.
  const QString ligneVille = QString(cp + u' ' + ville).trimmed().isEmpty() ? QString() : QString(cp + u' ' + ville);
  QString bloc = raisonSociale + kCrLf + adresse1 + kCrLf + adresse2 + kCrLf + ligneVille;
  bloc += kCrLf + QString(ligne).replace(QStringLiteral(" ("), kCrLf + u'(');
  const QString double_ = kCrLf + kCrLf;
  // Twice, as designed: empty address lines disappear.
  bloc.replace(double_, kCrLf);
  // One pass does not look again at what it has just replaced. With both address lines and the
  // town empty there are four breaks in a row: the first pass leaves two, this one leaves one.
  bloc.replace(double_, kCrLf);
  return bloc;
}

std::pair<QString, QString> Noms(const QString& ligne) {
  // The name part of the line as written: before its first "," (else its
  // first " (" or "["), the first word the first name, the rest the name.
  qsizetype fin = ligne.indexOf(u',');
  // The earliest of the three marks wins, whatever their order here. With none of them fin stays
  // -1, and left(-1) returns the whole line.
  for (const QString& borne : {QStringLiteral(" ("), QStringLiteral("[")})
    if (const qsizetype i = ligne.indexOf(borne); i >= 0 && (fin < 0 || i < fin)) fin = i;
  const QString noms = ligne.left(fin).simplified();
  const qsizetype blanc = noms.indexOf(u' ');
  // A single word counts as the first name and leaves the last name empty.
  if (blanc < 0) return {noms, QString()};
  return {noms.left(blanc), noms.mid(blanc + 1)};
}

std::pair<QString, QString> NomsDuContact(Base& base, const QString& ligne) {
  // The contact of the line's "[n]", with the names it stores.
  const qsizetype ouverture = ligne.lastIndexOf(u'[');
  const qsizetype fermeture = ouverture < 0 ? -1 : ligne.indexOf(u']', ouverture);
  bool nombre = false;
  // nombre stays false when the text between the brackets is not a number or is too large, and the
  // line's own names are then used.
  const qint64 num = fermeture < 0 ? 0 : ligne.mid(ouverture + 1, fermeture - ouverture - 1).trimmed().toLongLong(&nombre);
  if (nombre && num > 0) {
    Enregistrements c = base.OuvrirEnregistrements(QStringLiteral("SELECT Prenom, Nom FROM Contacts WHERE Num = ?"), {num});
    if (c.EstOuvert() && !c.EstFin()) {
      std::pair<QString, QString> noms{c.Texte(0).trimmed(), c.Texte(1).trimmed()};
      c.Fermer();
      // A stored contact with both names blank falls through to the names of the line.
      if (!noms.first.isEmpty() || !noms.second.isEmpty()) return noms;
    }
    c.Fermer();
  }
  return Noms(ligne);
}

Affichage Afficher(Base& base, const Entree& entree) {
  Affichage a;
  a.detail = entree.detail;
  const QString ligne = LigneDestinataire(entree.detail);
  Enregistrements s = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM Societes WHERE Num = ?"), {entree.numSoc});
  if (s.EstOuvert() && !s.EstFin()) {
    a.societe = BlocSociete(s.Texte(0), s.Texte(1), s.Texte(2), s.Texte(3), s.Texte(4), ligne);
  } else {
    // The company is gone: the recipient line alone.
    a.societe = QString(ligne).replace(QStringLiteral(" ("), kCrLf + u'(');
  }
  s.Fermer();
  a.numero = NumeroDeLigne(ligne);
  std::tie(a.prenom, a.nom) = NomsDuContact(base, ligne);
  // Only the company's first event after the entry is shown.
  Enregistrements suite = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Detail, DateEvenement FROM Evenements WHERE NumSoc = ? AND Num > ? ORDER BY Num LIMIT 1"),
      {entree.numSoc, entree.num});
  if (suite.EstOuvert() && !suite.EstFin()) {
    // A stored date that does not parse is shown as its first ten characters.
    const QDate jour = QDate::fromString(suite.Texte(1).left(10), Qt::ISODate);
    a.detail += kCrLf + suite.Texte(0) + QStringLiteral(" (") +
                (jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : suite.Texte(1).left(10)) + u')';
  }
  suite.Fermer();
  return a;
}

QString LigneNote(const QString& note, const QString& date, const QString& heure) {
  return kCrLf + date + u' ' + heure + u' ' + note;
}

QString LigneResultat(const QDateTime& maintenant, const QString& utilisateur, int index) {
  // An index outside the captions gives an empty caption here, with the time and login still
  // written.
  return maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' ' + utilisateur + QStringLiteral(" : ") +
         kResultats.value(index);
}

bool EnregistrerResultat(Base& base, qint64 numEvt, const QStringList& lignesNotes, const QString& ligneResultat) {
  if (numEvt <= 0) return false;
  if (!base.Debuter()) return false;
  // Read inside the transaction, so that the text changed and the text written back belong to the
  // same unit of work. From here on each failing exit must call Annuler, or the transaction would
  // stay open.
  const ValeurLue lu = base.Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {numEvt});
  if (!lu.Trouvee()) {
    base.Annuler();
    return false;
  }
  QString detail = lu.valeur.toString();
  // Without the initial mark nothing is replaced, so a second result on the same entry simply adds
  // its line below the first.
  detail.replace(QStringLiteral("Etat : Initialisé"), QStringLiteral("Etat : Appelé"));
  // The lines from LigneNote start with their own line break, so they are joined as they are; the
  // result line has none and gets one below.
  for (const QString& note : lignesNotes) detail += note;
  detail += kCrLf + ligneResultat;
  // Valider runs only when the text was written; a failure of either cancels the whole change.
  if (!JournalEvenements::RemplacerTexte(base, numEvt, detail) || !base.Valider()) {
    base.Annuler();
    return false;
  }
  return true;
}

std::optional<qint64> EcrireNote(Base& base, qint64 numSoc, const QString& note, const QString& date,
                                 const QString& heure, const QString& utilisateur) {
  // A date and time that cannot be read does not stop the note: the event is then dated now. The
  // creation date is the current time in both cases.
  const std::optional<QDateTime> quand = Dates::LireDate(QString(date + u' ' + heure));
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = quand ? Horloge::TexteBase(*quand) : Horloge::MaintenantTexteBase();
  entree.dateCreation = Horloge::MaintenantTexteBase();
  entree.utilisateur = utilisateur;
  entree.detail = QString(note).replace(u'\'', u' ');
  return JournalEvenements::Ajouter(base, entree);
}

}  // namespace AppelsPhoning
