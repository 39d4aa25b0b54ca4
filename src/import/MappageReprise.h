#pragma once
// The hand choices of the import screen on its state: the separator typed
// in SepCols, the header choice, the field chosen for one column, and the
// line of the mapping list under the pointer.

#include "import/EtatReprise.h"

#include <QString>
#include <optional>

namespace Reprise {

class MappageReprise {
 public:
  explicit MappageReprise(EtatReprise& etat) : m_etat(etat) {}

  // "Remapper": the separator of SepCols ("virgule" and "point-virgule" in
  // any case become "," and ";", "TAB" and "TABULATION" the tab, "RC" CR
  // LF, any single character or nothing itself). Returns the message when
  // the text is refused; the state is then unchanged. On success ValideSP is
  // hidden and the caller runs the analysis again.
  std::optional<QString> ValiderSeparateur();

  // A typed change of SepCols or NbCols, and a choice in ListeEntete.
  void SeparateurSaisi();
  void NbColsSaisi();
  void EnteteChoisie(const QString& ouiNon);

  // The key of an item of ListeChamps: in capitals, without the blank and
  // all from its first "(" on ("Free1 (Secteur)" gives "FREE1").
  static QString CleDuChamp(const QString& element);

  // The field chosen for the column of line ligne of Mappage (-1: none
  // selected, nothing changes; a line that is no column changes nothing).
  // Rebuilds Mappage. False when nothing changed.
  bool ChoisirChamp(int ligne, const QString& element);

  // The field part of a line of Mappage (from its 29th character on).
  static QString ChampDeLaLigne(const QString& ligne);

 private:
  EtatReprise& m_etat;
};

// The line of a list under a point: y in pixels from the list's top, a
// line being 210 twips high, plus the first visible line.
int LigneSousPointeur(int yPixels, int premiereVisible);

}  // namespace Reprise
