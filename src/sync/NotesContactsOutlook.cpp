/*
 * Turns the free text of a contact's notes into rows, along two separate paths. The diary path
 * opens an event at a line that begins with a date, gathers the undated lines behind it and writes
 * the event once the next date or the end arrives. The contact path widens the text around each
 * "@" into an address, makes a name of its local part and inserts a contact; dernierEmail, kept by
 * the caller, links one call to the next.
 */
#include "sync/NotesContactsOutlook.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/TraitementChaines.h"

#include <QList>
#include <optional>

namespace NotesOutlook {
namespace {

const QString kFinLigne = QStringLiteral("\r\n");

struct EvenementNotes {
  QDateTime date;
  QString detail;
};

// The date of the first ten characters, with the time the rest of the line
// names (none: the date alone).
std::optional<EvenementNotes> DebutEvenement(const QString& ligne) {
  const QString tete = ligne.left(10);
  if (!TraitementChaines::EstUneDate(tete)) return std::nullopt;
  const std::optional<QDateTime> lue = Dates::LireDate(tete);
  if (!lue || !lue->isValid()) return std::nullopt;
  EvenementNotes evenement;
  evenement.detail = TraitementChaines::SansBlancs(ligne.mid(10));
  QDateTime date(lue->date(), QTime(0, 0));
  // The reader answers the current time for a text that names none: the
  // same answer as for an empty text means none.
  const QString heureTexte = JournalEvenements::InterpreterHeure(evenement.detail);
  const QTime heure = QTime::fromString(heureTexte, QStringLiteral("hh:mm"));
  if (heure.isValid() && heureTexte != JournalEvenements::InterpreterHeure(QString())) date.setTime(heure);
  evenement.date = date;
  return evenement;
}

// Creation is dated now, the event when it happened: a past diary line is thus older than its
// creation, and the calendar synchronisations, which take events dated after their creation, leave
// it out.
void Enregistrer(Base& base, const EvenementNotes& evenement, qint64 numSoc) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateCreation = maintenant;
  entree.dateEvenement = Horloge::TexteBase(evenement.date);
  entree.utilisateur = QStringLiteral("Reprise");
  entree.detail = evenement.detail;
  entree.dtMAJ = maintenant;
  JournalEvenements::Ajouter(base, entree);
}

// The characters an address is made of: "-" to "z" in code, but ":".
bool CaractereAdresse(QChar c) { return c.unicode() >= 0x2D && c.unicode() <= 0x7A && c != u':'; }

}  // namespace

void ImporterHistoriqueNotes(Base& base, const QString& notes, qint64 numSoc) {
  // The added date makes the first line open an event, so that text before the first real date is
  // not lost: "Appelé hier" becomes "01/01/1970 Appelé hier". Empty notes give the date alone,
  // hence an event without detail.
  const QString texte = TraitementChaines::EstUneDate(notes) ? notes : QStringLiteral("01/01/1970 ") + notes;
  std::optional<EvenementNotes> enCours;
  for (QString ligne : texte.split(kFinLigne)) {
    ligne.remove(u':');
    if (ligne.left(3).toUpper() == u"LE ") ligne = ligne.mid(3);
    ligne = TraitementChaines::SansBlancs(ligne);
    if (TraitementChaines::NormaliserTexte(ligne).isEmpty()) continue;
    if (std::optional<EvenementNotes> debut = DebutEvenement(ligne)) {
      if (enCours) Enregistrer(base, *enCours, numSoc);
      enCours = std::move(debut);
    } else if (enCours) {
      enCours->detail += kFinLigne + ligne;
    }
  }
  if (enCours) Enregistrer(base, *enCours, numSoc);
}

// Expects a capitalised local part, as AdressesDuTexte passes it. "Jdupont" gives "J. Dupont",
// since "d" is outside the second list; "Bruno" stays whole because "r" is in it.
QString NomDepuisAdresse(const QString& local) {
  if (local.size() < 2) return local;
  if (!QStringLiteral("AEIOUY").contains(local.at(0)) && !QStringLiteral("aeiouyhrl").contains(local.at(1)))
    return local.left(1) + QStringLiteral(". ") + TraitementChaines::NomPropre(local.mid(1));
  return local;
}

QList<AdresseTrouvee> AdressesDuTexte(const QString& texte) {
  QList<AdresseTrouvee> adresses;
  qsizetype debutReste = 0;
  qsizetype arobase = texte.indexOf(u'@');
  while (arobase >= 0) {
    qsizetype fin = arobase;
    while (fin < texte.size() && (fin == arobase || CaractereAdresse(texte.at(fin)))) ++fin;
    // debutReste, just after the previous "@", stops the walk back, so that a local part never
    // reaches into the one before.
    qsizetype debut = arobase;
    while (debut > debutReste && CaractereAdresse(texte.at(debut - 1))) --debut;
    QString adresse = texte.mid(debut, fin - debut);
    QString local = texte.mid(debut, arobase - debut);
    // These three lie inside the range CaractereAdresse accepts, so an address written between
    // angle brackets still carries them here.
    for (const QChar c : {u'<', u'>', u']'}) {
      adresse.remove(c);
      local.remove(c);
    }
    local = TraitementChaines::NomPropre(TraitementChaines::NormaliserTexte(local));
    adresses.append({adresse, NomDepuisAdresse(local)});
    debutReste = arobase + 1;
    arobase = texte.indexOf(u'@', debutReste);
  }
  return adresses;
}

void ExtraireContactsNotes(Base& base, const QString& notes, qint64 numSoc, QString& dernierEmail) {
  if (notes.size() <= 100) return;
  for (const AdresseTrouvee& trouvee : AdressesDuTexte(notes)) {
    if (trouvee.adresse == dernierEmail) continue;
    // Nothing before the "@": no person to name.
    if (trouvee.local.isEmpty()) continue;
    QString prenom;
    QString nom = trouvee.local;
    const qsizetype blanc = trouvee.local.indexOf(u' ');
    if (blanc >= 0) {
      const QString premier = trouvee.local.left(blanc);
      const QString second = TraitementChaines::SansBlancs(trouvee.local.mid(blanc + 1));
      // "Jean Dupont" starts with a known first name and keeps its order; in "Dupont Jean" the
      // first word is not one and becomes the surname.
      const bool estPrenom = TraitementChaines::EstPrenom(premier);
      prenom = estPrenom ? premier : second;
      nom = estPrenom ? second : premier;
    }
    // The row takes 50 characters at most, dernierEmail the whole address, as the comparison above
    // needs it. A failed insert leaves dernierEmail unchanged.
    if (base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Mobile, Fonction, Remarques, Email, "
                                     "DtMAJ) VALUES (?, ?, ?, '', '', '', '', ?, ?)"),
                      {numSoc, prenom, nom, trouvee.adresse.left(50), Horloge::MaintenantTexteBase()}))
      dernierEmail = trouvee.adresse;
  }
}

}  // namespace NotesOutlook
