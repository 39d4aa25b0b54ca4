#pragma once
// The campaign record and its recipient entries, without widgets: the kinds
// and their codes, the campaign code written into every entry, the text of
// an entry, the creation of a campaign with its entries, the entry added by
// hand from the company card, the state shown from the counts and the
// deletion of a campaign with its entries. Entries go through the journal
// writer; creation and deletion are one transaction each.

#include <QList>
#include <QString>
#include <optional>

class Base;

namespace CampagnesStore {

// The kind words and codes.
inline const QString kMailing = QStringLiteral("Mailing");
inline const QString kEMailing = QStringLiteral("E-mailing");
inline const QString kPhoning = QStringLiteral("Phoning");
inline const QString kCourrier = QStringLiteral("Courrier");
inline const QString kCodeMailing = QStringLiteral("0");
inline const QString kCodeCourrier = QStringLiteral("1");
inline const QString kCodePhoning = QStringLiteral("3");

// "E-mailing" reads as "Mailing"; another word is answered unchanged.
QString MotNormalise(const QString& motCampagne);
bool EstMailing(const QString& motCampagne);
// The kind code of a kind word; "" for a word the system does not know.
QString CodeDeMot(const QString& motCampagne);
// The kind word of a kind code ("0", "1", "3"); "" for another code.
QString MotDeCode(const QString& code);

// "(CPG" + n + ")", as it stands in the first line of every entry.
QString Code(qint64 numCampagne);
// The campaign code without its opening parenthesis, what deletion matches.
QString CodeSansOuverture(qint64 numCampagne);

// The text of a new entry: "Campagne <kind> (CPG<n>)", the recipient line
// with "[<contact>]", "Etat : Initialisé" and "Modèle : <template>", joined
// by CR LF; apostrophes become blanks in the recipient line and the
// template name.
QString TexteEntree(const QString& motCampagne, qint64 numCampagne, const QString& ligneDestinataire,
                    qint64 numContact, const QString& modele);
// The text of an entry added by hand from the company card.
QString TexteEntreeManuelle(const QString& motCampagne, qint64 numCampagne, const QString& prenom, const QString& nom,
                            const QString& email, qint64 numContact);

// A checked leaf of the recipient tree of a campaign being set up.
struct Feuille {
  QString cle;    // " <company>n <contact>"
  QString texte;  // "First Last, function (coordinate)"
};

// The coordinate of a node text: between its first "(" and the next ")";
// "" when there is none.
QString CoordonneeDeTexte(const QString& texte);

// What a new campaign is made of.
struct NouvelleCampagne {
  QString motCampagne;      // TypeCampagne
  QString typeModele;       // the kind code
  QString nbDestinataires;  // the text of the field, read by its numeric value
  QString modele;           // the template name
  QString stats;
  QString utilisateur;
  QList<Feuille> feuilles;  // checked contact leaves of a tree built from the filter
};

// The answer of a write: the campaign number when written, else the message
// the user was shown (empty when the journal writer told them itself).
struct Issue {
  std::optional<qint64> num;
  QString message;
};

// Checks the count and the template (the two messages of the screen, shown
// through AfficherMessage), then writes the row and one entry per leaf whose
// text holds a coordinate, all or nothing. Each entry is dated when it is
// written.
Issue CreerCampagne(Base& base, const NouvelleCampagne& campagne);

// The row and every entry holding "CPG<n>)", all or nothing; the message of
// a failure was shown.
bool SupprimerCampagne(Base& base, qint64 numCampagne);

// A contact added by hand to the stored campaign: its entry, dated the
// campaign's date and signed by the login, and the recipient count raised by
// one, together. dateCampagne is the base text of the campaign's date.
struct ContactManuel {
  qint64 numSoc = 0;
  qint64 numContact = 0;
  QString prenom;
  QString nom;
  QString email;
};
Issue AjouterContactManuel(Base& base, qint64 numCampagne, const QString& motCampagne, const QString& dateCampagne,
                           const ContactManuel& contact);

// The state shown from the counts (the change rule of NbRealise): the done
// count's text rewritten as its numeric value, and the state it gives.
struct EtatCompte {
  QString nbRealise;
  QString etat;
};
EtatCompte EtatDepuisComptes(const QString& nbRealise, const QString& nbDestinataires, const QString& etatActuel);

// The numeric value of a count field: its leading number, 0 when none.
qint64 ValeurCompte(const QString& texte);

}  // namespace CampagnesStore
