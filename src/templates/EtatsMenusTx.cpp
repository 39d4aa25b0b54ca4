/*
 * Turns the state of the word processor into item states for the edit menu, the table menu and the
 * toolbar. LireEdition and Lire take a snapshot, and the three Etat functions compute from that
 * snapshot alone, pairing each item name with its state, so they need neither editor nor document.
 */
#include "templates/EtatsMenusTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

namespace EtatsMenusTx {

// Needs no document: the table fields, apart from the grid lines, keep their initial values, which
// is enough for the edit menu and the toolbar.
Instantane LireEdition(const EditeurTx& editeur) {
  Instantane tx;
  tx.CanUndo = editeur.CanUndo();
  tx.CanRedo = editeur.CanRedo();
  tx.CanCopy = editeur.CanCopy();
  tx.CanPaste = editeur.CanPaste();
  tx.TableGridLines = editeur.TableGridLines();
  return tx;
}

// Starts from LireEdition, so a value added there reaches the full snapshot too.
Instantane Lire(const EditeurTx& editeur, const DocumentTx& document) {
  Instantane tx = LireEdition(editeur);
  tx.TableCanInsert = document.TableCanInsert();
  tx.TableCanInsertColumn = document.TableCanInsertColumn();
  tx.TableCanInsertLines = document.TableCanInsertLines();
  tx.TableCanDeleteLines = document.TableCanDeleteLines();
  tx.TableCanDeleteColumn = document.TableCanDeleteColumn();
  tx.TableCanMergeCells = document.TableCanMergeCells();
  tx.TableCanSplitCells = document.TableCanSplitCells();
  tx.TableCanSplit = document.TableCanSplit();
  tx.TableAtInputPos = document.TableAtInputPos();
  return tx;
}

// Cut has no value of its own in the snapshot and follows CanCopy, since both need something to
// act on.
std::vector<Etat> EtatMenuEdition(const Instantane& tx) {
  return {{QStringLiteral("mUndo"), tx.CanUndo},
          {QStringLiteral("mRedo"), tx.CanRedo},
          {QStringLiteral("mCut"), tx.CanCopy},
          {QStringLiteral("mCopy"), tx.CanCopy},
          {QStringLiteral("mPaste"), tx.CanPaste}};
}

std::vector<Etat> EtatMenuTableau(const Instantane& tx) {
  // TableAtInputPos is a number, not a flag: 0 means outside a table and disables the selection
  // items, while 3, for example, enables them. Unlike its neighbours, mShowGrid reports whether
  // the grid is shown, not whether a command is possible.
  const bool dansTableau = tx.TableAtInputPos != 0;
  // "Supprimer > Tableau" and "Propriétés..." follow TableCanDeleteLines.
  return {{QStringLiteral("mShowGrid"), tx.TableGridLines},
          {QStringLiteral("mInsTab"), tx.TableCanInsert},
          {QStringLiteral("mInsColLeft"), tx.TableCanInsertColumn},
          {QStringLiteral("mInsColRight"), tx.TableCanInsertColumn},
          {QStringLiteral("mInsRowAbove"), tx.TableCanInsertLines},
          {QStringLiteral("mInsRowUnder"), tx.TableCanInsertLines},
          {QStringLiteral("mDelT"), tx.TableCanDeleteLines},
          {QStringLiteral("mDelTab"), tx.TableCanDeleteLines},
          {QStringLiteral("mDelCol"), tx.TableCanDeleteColumn},
          {QStringLiteral("mDelRows"), tx.TableCanDeleteLines},
          {QStringLiteral("mSelectT"), dansTableau},
          {QStringLiteral("mSelTable"), dansTableau},
          {QStringLiteral("mSelRow"), dansTableau},
          {QStringLiteral("mSelCell"), dansTableau},
          {QStringLiteral("mMergeCell"), tx.TableCanMergeCells},
          {QStringLiteral("mSplitCell"), tx.TableCanSplitCells},
          {QStringLiteral("mSpliT"), tx.TableCanSplit},
          {QStringLiteral("mTabProp"), tx.TableCanDeleteLines}};
}

// Uses its own item names, without the menu's "m" prefix. Delete follows CanCopy as Cut does, and
// Find is available whatever the snapshot says.
std::vector<Etat> EtatBarreOutils(const Instantane& tx) {
  return {{QStringLiteral("Cut"), tx.CanCopy},    {QStringLiteral("Copy"), tx.CanCopy},
          {QStringLiteral("Paste"), tx.CanPaste}, {QStringLiteral("Delete"), tx.CanCopy},
          {QStringLiteral("Find"), true},         {QStringLiteral("Undo"), tx.CanUndo},
          {QStringLiteral("Redo"), tx.CanRedo}};
}

}  // namespace EtatsMenusTx
