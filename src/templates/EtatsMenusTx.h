#pragma once
// The enabled and ticked states of the word-processor menus and of the
// editing tool bar, as pure functions of what the control reports at one
// moment. Both word-processor screens apply them to their own menus.

#include <QString>
#include <vector>

class DocumentTx;
class EditeurTx;

namespace EtatsMenusTx {

// What the control reports at one moment.
struct Instantane {
  bool CanUndo = false;
  bool CanRedo = false;
  bool CanCopy = false;
  bool CanPaste = false;
  bool TableGridLines = true;
  bool TableCanInsert = false;
  bool TableCanInsertColumn = false;
  bool TableCanInsertLines = false;
  bool TableCanDeleteLines = false;
  bool TableCanDeleteColumn = false;
  bool TableCanMergeCells = false;
  bool TableCanSplitCells = false;
  bool TableCanSplit = false;
  int TableAtInputPos = 0;
};

Instantane Lire(const EditeurTx& editeur, const DocumentTx& document);
// The editing states alone (undo, redo, copy, paste): what the tool bar
// reads on every caret move, without the tables.
Instantane LireEdition(const EditeurTx& editeur);

// One state set on one menu entry (by object name) or one tool-bar button
// (by key).
struct Etat {
  QString nom;
  bool valeur = false;
  bool operator==(const Etat&) const = default;
};

// Enabled states of the Edition entries.
std::vector<Etat> EtatMenuEdition(const Instantane& tx);
// The tick of "Afficher lignes" (first) then the enabled states of the
// Tableau entries, in the order they are set.
std::vector<Etat> EtatMenuTableau(const Instantane& tx);
// Enabled states of the tool-bar buttons, by key.
std::vector<Etat> EtatBarreOutils(const Instantane& tx);

}  // namespace EtatsMenusTx
