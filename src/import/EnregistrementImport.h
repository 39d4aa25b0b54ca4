#pragma once
// What the writers of one integration of a file (text or workbook) share: the
// run's settings read once (the mapped columns, the options, the tables' columns)
// and the values of the record being written.

#include "core/Base.h"
#include "core/IndexNomsSocietes.h"
#include "import/EnregistrementsTexte.h"
#include "import/EtatReprise.h"
#include "import/IntegrationTexte.h"
#include "import/LigneImport.h"
#include "import/LignesVierges.h"
#include "import/ValeursColonnes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Reprise {

struct ContexteIntegration {
  Base& base;
  const EtatReprise& etat;
  ColonnesCles colonnes;
  int derniere = -1;  // the last column of every column pass (NbCols)
  bool forceMAJ = false;
  bool autoriserDoublons = false;
  QString categorie;  // the box Categorie, normalised
  QString utilisateur;
  ValeursColonnes societes;
  ValeursColonnes contacts;
  // The blank new rows, copied for each record.
  LigneImport societeVierge;
  LigneImport contactVierge;
  // For each column of the file, the column of Societes and of Contacts
  // whose name in capitals is its field; empty when none.
  std::array<QString, kNbColonnesMax> colonneSociete;
  std::array<QString, kNbColonnesMax> colonneContact;
  QString maintenant;  // the time of the record, as the base writes it

  // The mapped field of column i, empty when the column is not imported.
  const QString& Champ(int i) const { return etat.ChampColonne[static_cast<size_t>(i)]; }
};

// The run's settings read once for an integration of a file: the category
// checked and normalised, the tables' columns, the options, the blank new rows
// and the columns of Societes and Contacts each field of the file goes to.
// Nothing when the run cannot start, with its outcome and message in resultat.
std::optional<ContexteIntegration> PreparerIntegration(Base& base, EtatReprise& etat,
                                                       const ReglagesIntegration& reglages,
                                                       ResultatIntegration& resultat);

struct EnregistrementImport {
  QStringList cellules;
  ValeursEnregistrement v;
  QString texte;  // cleaned, as split into cells
  qint64 numSoc = -1;
  bool touche = false;
  bool societeCreee = false;
  QString issues;  // the outcome texts of the report line
  // A look-up or a write failed: the record is rolled back whole.
  bool echec = false;

  QString Cellule(int i) const { return i >= 0 && i < cellules.size() ? cellules.at(i) : QString(); }
  bool Existe(int i) const { return i >= 0 && i < cellules.size(); }
};

// The transactions of a run, one at a time: each is an
// IndexNomsSocietes::TransactionGroupee, so that the keys of the companies
// its records add are indexed once, when it commits.
class Lots {
 public:
  explicit Lots(Base& base) : m_base(base) {}
  bool Ouvert() const { return m_lot.has_value(); }
  // A new transaction; false when the engine refuses it.
  bool Ouvrir() {
    m_lot.emplace(m_base);
    if (m_lot->EstOuverte()) return true;
    m_lot.reset();
    return false;
  }
  // Commits the open one (true when none is open); not committed, it is
  // rolled back whole.
  bool Valider() {
    if (!m_lot) return true;
    const bool ok = m_lot->Valider();
    m_lot.reset();
    return ok;
  }

 private:
  Base& m_base;
  std::optional<IndexNomsSocietes::TransactionGroupee> m_lot;
};

}  // namespace Reprise
