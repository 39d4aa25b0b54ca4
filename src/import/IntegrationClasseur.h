#pragma once
// The integration of a workbook's first sheet, row by row from the row after
// its headers: the company (created, or known, or updated under ForceMAJ), a
// contact, the creation and remarks events, the finance row of a finance
// sheet, and the report. Cells stay cells (a ";" inside one never moves the
// others); the key columns come from the mapping of the run; reading ends at
// the tenth short row or ten rows past the sheet's last used row. Records
// are written as the text integration writes them (IntegrationTexte): each
// row in its savepoint, transactions of at most 500 rows or 250 ms.

#include "core/Base.h"
#include "import/EtatReprise.h"
#include "import/IntegrationTexte.h"
#include "import/LectureFeuille.h"

namespace Reprise {

class FeuilleLue : public Feuille {
 public:
  virtual int DerniereLigne() const = 0;
};

// The run over an open sheet.
ResultatIntegration IntegrerFeuille(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages,
                                    const FeuilleLue& feuille);

// The run over the workbook named in Fic, read through the office suite;
// the reader's message when it cannot be read (nothing written).
ResultatIntegration IntegrerClasseur(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages);

}  // namespace Reprise
