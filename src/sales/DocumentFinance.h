#pragma once
// One financial document between the table Finance and the editor's fields:
// loading a row into the fields, and saving the fields into a row with the
// invoice numbering, the journal entry and the feed line of a creation.

#include "sales/EtatFinance.h"

#include <QDate>
#include <QString>

namespace DocumentFinance {

struct Chargement {
  bool trouve = false;
  // The entry "Imprimer toutes les factures" is offered for an invoice.
  bool imprimerToutesFactures = false;
};

// Loads the row of that number into the fields (a field whose value is Null,
// 0 or "0" is left as it is). The company and the internal reference Ref are
// those of the document itself.
Chargement Charger(EtatFinance& etat, qint64 num);

enum class Resultat {
  Enregistre,  // written; for a new document the field Num now holds its key
  Refuse,      // nothing written, the user was told; the editor stays open
};

struct Enregistrement {
  Resultat resultat = Resultat::Refuse;
  // The field the editor puts the focus on after a refusal.
  QString champ;
};

// Validates and writes the fields through the Finance writer, which gives
// a new invoice its number in the transaction that writes it, so that two
// workstations saving at once get two numbers; a number the unique index
// refuses (typed by the user) is told as such. A company unknown by name is offered to the quick creation
// assistant; when it still is unknown the document is not saved and stays
// in the editor.
// sourceAcceptee: the quote, order or proposal a new invoice is made from;
// it is marked "Accepté" in the same transaction as the insert, so that a
// refused save leaves it as it was.
Enregistrement EnregistrerElementFinancier(EtatFinance& etat, qint64 sourceAcceptee = 0);

// The button "Valider": saves, then refreshes the company screen and the
// list, marks the company as a customer on its first invoice and closes the
// statistics. True when the editor may close: only after a successful save.
bool Valider(EtatFinance& etat, qint64 sourceAcceptee = 0);

// The entries of the actions menu that a type enables.
struct EntreesActions {
  bool creerFacture = false;
  bool creerAvoir = false;
};
EntreesActions EntreesPourType(const QString& type);

// The conversions turn the fields into a new document and save it (Valider);
// true when the editor may close.
// "Créer la facture correspondante": the source (when it was saved) is
// marked "Accepté" with the insert of the invoice, which gets the next number.
bool CreerFacture(EtatFinance& etat, const QDate& aujourdhui);
// "Créer l'avoir correspondant": terms "Avoir relatif à facture " + Ref, no
// number; the lines and amounts stay as they are.
bool CreerAvoir(EtatFinance& etat, const QDate& aujourdhui);
// "Annuler l'élément financier": saved with the state "Annulée".
bool AnnulerElement(EtatFinance& etat);
// "Supprimer": a numbered invoice or credit note is refused (the user is
// told to make a credit note); any other document is deleted after one
// question (two when it holds a number).
enum class Suppression {
  Supprimee,
  Abandonnee,        // not saved yet, an answer other than yes, or a failure told to the user
  RefuseeNumerotee,  // a numbered invoice or credit note: the credit note is the way to cancel it
};
Suppression SupprimerElement(const EtatFinance& etat);

}  // namespace DocumentFinance
