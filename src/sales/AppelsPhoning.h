#pragma once
// The phoning calls of a campaign, without widgets: the walk through its
// recipient entries by number, what the pane shows of the entry in hand (the
// company block, the number, the names, the company's next event), the six
// call results and the quick notes. Every write goes through the journal
// writer.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class Base;

namespace AppelsPhoning {

// The captions of the result buttons, by index.
inline const QStringList kResultats{QStringLiteral("Pas de réponse"), QStringLiteral("Messagerie"),
                                    QStringLiteral("Absent"),         QStringLiteral("Pas intéressé"),
                                    QStringLiteral("Intéressé"),      QStringLiteral("Très intéressé")};
// The node colour a result gives: dark grey for no answer and absent.
QColor CouleurResultat(int index);
// The background of the node of the entry in hand, the others white.
inline const QColor kFondEnCours{255, 221, 187};

// The campaign in hand: its number and the base text of its date.
struct Campagne {
  qint64 num = 0;
  QString dateCampagne;
  bool Valide() const;
};

struct Entree {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString detail;
};

// The entry after numEvt on the campaign's day, and the one before it from
// that day on; nullopt at either end, or without a campaign (*erreur then
// says why when the base could not answer).
std::optional<Entree> Suivante(Base& base, const Campagne& campagne, qint64 numEvt, QString* erreur = nullptr);
std::optional<Entree> Precedente(Base& base, const Campagne& campagne, qint64 numEvt, QString* erreur = nullptr);

// What the pane shows of an entry.
struct Affichage {
  QString societe;  // the company block
  QString detail;   // the entry's text and the company's next event
  QString numero;   // NumeroCourant
  QString prenom;   // PrenomCourant
  QString nom;      // NomCourant
};
Affichage Afficher(Base& base, const Entree& entree);

// The recipient line (line 2) of an entry text.
QString LigneDestinataire(const QString& detail);
// The number of a recipient line: between the last "(" before its "[" and
// the next ")".
QString NumeroDeLigne(const QString& ligne);
// The company block: name, the address lines, CP + " " + town, then the
// recipient line with " (" turned into a line break; empty lines dropped.
QString BlocSociete(const QString& raisonSociale, const QString& adresse1, const QString& adresse2, const QString& cp,
                    const QString& ville, const QString& ligne);
// The first and last names as the line writes them: its name part (before
// its first ",", " (" or "["), the first word and the rest.
std::pair<QString, QString> Noms(const QString& ligne);
// The names of the contact the line's "[n]" numbers, as stored; the line's
// own names when it has no number or the contact is gone.
std::pair<QString, QString> NomsDuContact(Base& base, const QString& ligne);

// The line a quick note adds to the working text: "\r\n" + date + " " +
// time + " " + the note.
QString LigneNote(const QString& note, const QString& date, const QString& heure);

// A call result recorded on the stored entry, in one transaction: its text
// read again, "Etat : Initialisé" turned into "Etat : Appelé", the notes
// lines typed since the entry was shown and the result line appended, then
// written back through the journal writer. The text shown (with the next
// event) is never written. False when nothing was written.
bool EnregistrerResultat(Base& base, qint64 numEvt, const QStringList& lignesNotes, const QString& ligneResultat);
// "dd/mm/yyyy hh:mm:ss login : caption".
QString LigneResultat(const QDateTime& maintenant, const QString& utilisateur, int index);

// A quick note as an event of the company: dated at the note's date and
// time, the note with apostrophes as blanks, the login. The event's number,
// nullopt when it was not written.
std::optional<qint64> EcrireNote(Base& base, qint64 numSoc, const QString& note, const QString& date,
                                 const QString& heure, const QString& utilisateur);

}  // namespace AppelsPhoning
