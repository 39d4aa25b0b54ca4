#pragma once
// The records of a text file to integrate: read line by line (a record whose
// quotes are not balanced goes on with the next line, after a CR LF),
// cleaned of the separators inside quotes and of the quotes, split into
// cells, and the record's key values taken from its mapped columns.

#include "import/EtatReprise.h"
#include "import/LectureLignes.h"

#include <QString>
#include <QStringList>

namespace Reprise {

// The columns the integration of a text file uses, resolved from
// ChampColonne: the first RAISONSOCIALE column (the later ones lose their
// key) and the first EMAIL column; the last column of every other key.
struct ColonnesCles {
  int raisonSociale = -1, email = -1, nom = -1, prenom = -1, cp = -1, telephone = -1, mobile = -1,
      ligneDirecte = -1, emailContact = -1, detail = -1, nomContact = -1;
};
ColonnesCles ResoudreColonnes(EtatReprise& etat);

class LecteurEnregistrements {
 public:
  LecteurEnregistrements(const QString& chemin, Encodage encodage);
  bool Ouvert() const { return m_lignes.Ouvert(); }
  bool Fin() { return m_lignes.Fin(); }
  // The next record as read: one line, or several joined by CR LF while its
  // quote count is odd; the end of the file ends an open quote.
  QString Suivant();
  // How much of the file has been read, from 0 to 1.
  double Part() const;

 private:
  LecteurLignes m_lignes;
};

// The cells of a record: the separator dropped where the quotes seen so far
// are odd, every quote removed, runs of up to four blanks made one, then
// split at the separator.
QStringList Cellules(const QString& enregistrement, const QString& separateur);

// The key values of one record.
struct ValeursEnregistrement {
  QString cleSociete;  // normalised company name, 50 characters, or its fallbacks
  QString emailSociete, emailContact;
  QString nom, prenom, nomContact, telephone, mobile, ligneDirecte, detail, cp;
  // Every cell empty once trimmed: the record is passed over.
  bool vide = true;
};
ValeursEnregistrement Valeurs(const QStringList& cellules, const ColonnesCles& colonnes);

}  // namespace Reprise
