#pragma once
// One financial document between the table Finance and the editor's fields:
// loading a row into the fields, and saving the fields into a row with the
// invoice numbering, the journal entry and the feed line of a creation.

#include "sales/EtatFinance.h"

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

// Validates and writes the fields. The invoice number is taken and the row
// written in one write transaction, so that two workstations saving at once
// get two numbers; a clash on the unique index of invoice numbers is tried
// once more. A company unknown by name is offered to the quick creation
// assistant; when it still is unknown the document is not saved and stays
// in the editor.
Enregistrement EnregistrerElementFinancier(EtatFinance& etat);

// The button "Valider": saves, then refreshes the company screen and the
// list, marks the company as a customer on its first invoice and closes the
// statistics. True when the editor may close: only after a successful save.
bool Valider(EtatFinance& etat);

}  // namespace DocumentFinance
