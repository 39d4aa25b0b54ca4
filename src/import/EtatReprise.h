#pragma once
// The state of the import screen FormRepriseCSV, kept apart from its widgets:
// what the file analysis found (the column-field table, the separator, the
// first line, the field-column table), the texts of the boxes it fills and
// the flags of the user's hand choices. The analysis, the mapping and the
// integrations read and write it; the window only shows it.

#include "import/LectureLignes.h"

#include <QString>
#include <QStringList>

#include <array>

namespace Reprise {

// Columns of a file that the import looks at: 0 to 250.
inline constexpr int kNbColonnesMax = 251;

// The fields of the field-column table, in its order.
inline constexpr std::array<const char*, 37> kChamps = {
    "RAISONSOCIALE", "EMAIL",      "NOM",          "PRENOM",        "CP",       "CATEGORIE", "STATUTJURIDIQUE",
    "ADRESSE1",      "ADRESSE2",   "VILLE",        "PAYS",          "APE",      "SIRET",     "MAISONMERE",
    "TELEPHONE",     "FAX",        "SITEWEB",      "EFFECTIF",      "CA",       "DATECREATION", "DATECLIENT",
    "FREE1",         "FREE2",      "FREE3",        "FREE4",         "FREE5",    "FREE6",     "IP",
    "PROPRIETAIRE",  "EMAIL CONTACT", "LIGNE DIRECTE", "MOBILE",    "FONCTION", "SERVICE",   "TITRE",
    "DATEEVENEMENT", "DETAIL"};

// The four fields offered for a file of financial lines.
inline const QStringList kChampsFinance = {QStringLiteral("Article"), QStringLiteral("TypeDocument"),
                                           QStringLiteral("TotalTTC"), QStringLiteral("DateFinance")};

// The one spelling of a field key: the other spellings of a field
// ("RAISON SOCIALE", "CODE POSTAL", "LigneDirecte"...) give the key of the
// table, mixed-case names are taken in capitals; any other key comes back
// in capitals.
QString CleUnique(const QString& cle);

// Position of a key (any of its spellings) in kChamps, -1 when the table
// does not hold it.
int IndexChamp(const QString& cle);

struct EtatReprise {
  // The field key of each column, empty when the column is not imported.
  std::array<QString, kNbColonnesMax> ChampColonne;
  // The column that feeds each field of kChamps, -1 when none.
  std::array<short, kChamps.size()> ColonneChamp;
  short ColonneNomContact = -1;
  // Sheet row (from 1) of a workbook's headers; 0 when none was found.
  short LigneEnteteExcel = 0;
  QString Separateur = QStringLiteral(";");
  QString PremiereLigne;

  bool Interruption = false;
  bool FichierFinance = false;
  bool SeparateurModifie = false;
  bool NbColsModifie = false;
  bool EnteteModifiee = false;
  // The encoding a text file is read in: found by the analysis unless the
  // user chose it (EncodageModifie).
  Encodage EncodageFic = Encodage::Windows1252;
  bool EncodageModifie = false;
  QString FicAnalyse;  // the text file the encoding was found for

  // The boxes of the screen.
  QString Fic;
  QString SepCols;
  QString NbCols;
  QString EnteteCols;
  QString Previsu;  // lines ended by CR LF
  QString Categorie;
  QString CategorieTrouvee;
  QStringList ListeChamps;
  QStringList Mappage;
  bool ValideSPVisible = false;
  bool ReglagesTexte = true;  // SepCols, Encodage and Image4 enabled

  EtatReprise() { ColonneChamp.fill(-1); }

  short& Colonne(const char* cle) { return ColonneChamp[static_cast<size_t>(IndexChamp(QLatin1String(cle)))]; }
  short Colonne(const char* cle) const { return ColonneChamp[static_cast<size_t>(IndexChamp(QLatin1String(cle)))]; }
  // The number written in NbCols (the index of the last column), bounded to
  // the columns the import looks at; -1 when the box holds no number.
  int DerniereColonne() const;
};

}  // namespace Reprise
