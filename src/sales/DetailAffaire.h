#pragma once
// The deal detail (AfficherAffaire) without a widget: the company's fields,
// the newest deal document (not an invoice) with the deal's title, user,
// start date and outcome, the financial list since the start, the files of
// the company's attachment folder, the main contact. All values bound.

#include "sales/FormAffairesEtat.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace DetailAffaire {

struct LigneFinance {
  qint64 num = 0;
  QString texte;
};
struct LigneDocument {
  QString chemin;  // the full path, opened by a double click
  QString texte;
};

struct Detail {
  bool trouvee = false;  // no company row: everything empty, nothing to save
  QString raisonSociale, nomContact, adresse, cpVille, telephone, email, categorie, statut;
  // From the newest deal document; empty when the company has none.
  QString utilisateur, libAffaire, dateCreationFinance;
  qint64 numFinance = -1;
  qint64 numContact = -1;
  QString referenceAffaire;
  QString dateDebut;  // dd/mm/yyyy
  bool suivre = false;
  // The outcome the document's state gives (0 won, 1 postponed, 2 lost).
  std::optional<int> issue;
  QList<LigneFinance> finances;
  QList<LigneDocument> documents;
};

// "Suivre" is ticked when the marker line begins with "AFFAIRE" in any case.
bool Suivre(const QString& remarques);
// The outcome of a document's state: its key, framed by blanks, in one of
// the three word lists.
std::optional<int> IssueDeEtat(const QString& etat);
// "Client" when the text is a date, else "Prospect".
QString Statut(const QString& dateClient);
// A line of the financial list.
QString TexteFinance(const QString& dateCreation, const QString& type, const QString& etat);
// The files of the company's folder modified after the start less 180 days
// (at the bound too when borneIncluse), in name order, none whose path holds
// "image".
QList<LigneDocument> Documents(qint64 numSoc, const QDate& debut, bool borneIncluse = false);

// AfficherAffaire; dateDebutAppelant is what the list wrote ("01/01/1970").
Detail Lire(Base& base, qint64 numSoc, const QString& dateDebutAppelant = QStringLiteral("01/01/1970"));
// The shown deal's state: company, start, document, reference; the record
// and associated contact reset; nothing to save.
void Appliquer(const Detail& detail, qint64 numSoc, FormAffairesEtat& etat);

// ListeDoc's double click: the file handed to the desktop's opener of its
// type, by its full path (whatever part of the name the line shows).
bool OuvrirDocument(const LigneDocument& ligne);

// "+  Ajouter un document": the file copied into the company's folder (made
// when missing), replacing one of its name. "" when done, else the message.
QString AjouterDocument(qint64 numSoc, const QString& fichier);

}  // namespace DetailAffaire
