#pragma once
// The analysis of a file named for import: its encoding, its preview, the
// separator, the header
// line, the column count, the recognition of each column's field completed
// by rules on neighbouring columns, the grid preview and the mapping list.
// Reads only the head of the file, whatever its size.

#include "import/EtatReprise.h"
#include "import/ReconnaissanceChamp.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Reprise {

// Fills the preview of a workbook's first sheet (Previsu, with ";" between
// cells), may set NbCols and LigneEnteteExcel, and sets Separateur to ";".
// Returns the message for the user when the workbook cannot be read (the
// analysis then changes nothing), empty otherwise.
using LecteurClasseur = std::function<QString(EtatReprise&)>;

// The preview of a text file: its first records, each ended by CR LF (a
// record whose quotes are not balanced goes on with the next physical line,
// joined without a break, until its quote count passes 10), at most 27 of
// them. The first line is read whole up to 4 MB, so that the columns of a
// wide header are all counted; the records after it stop at about 20000
// characters, or at one line longer than that (a file without line ends is
// never read whole). Nothing when the file cannot be read.
struct Apercu {
  QString texte;
};
std::optional<Apercu> ApercuFichier(const QString& chemin, Encodage encodage);

// The text split at the separator; an empty separator gives the text whole.
QStringList Decouper(const QString& texte, const QString& separateur);

// What AnalyseFichierCSV does, on the screen's state. Returns the message
// for the user (style 0) when the file cannot be read or is neither text nor
// a workbook; the state is then left as it was. Empty when all went well.
class AnalyseFichier {
 public:
  explicit AnalyseFichier(LecteurClasseur lecteurClasseur = {}, const QSet<QString>& prenoms = PrenomsConnus())
      : m_lecteurClasseur(std::move(lecteurClasseur)), m_prenoms(prenoms) {}
  // avis receives the notice of a file wider than the columns looked at.
  QString Analyser(EtatReprise& etat, QString* avis = nullptr) const;

 private:
  LecteurClasseur m_lecteurClasseur;
  const QSet<QString>& m_prenoms;
};

// Refills Mappage: one line per column, its label (header cell or "Colonne
// <i>") padded or cut to 28 characters and then its field key; then 5 empty
// lines.
void RemplirMappage(EtatReprise& etat);

// Messages of the analysis.
QString MessageFichierIllisible(const QString& chemin);
QString MessageFichierNonTexte(const QString& chemin);

// A workbook by its extension (.ods, .xls, .xlsx, .xlsm, any case), read
// through the workbook reader; any other file is read as text.
bool EstClasseur(const QString& chemin);

}  // namespace Reprise
