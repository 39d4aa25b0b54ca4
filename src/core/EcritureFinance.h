#pragma once
// The one writer of Finance rows: the quick entry of the follow-up pane and
// the document editor both write through it. A new invoice receives its
// number inside the write transaction that inserts it (the highest number
// plus one), so two workstations never give the same number; the unique
// index of invoice numbers stays the last guard and its refusal is told as
// such. A numbered invoice or credit note is never deleted. After a write
// the notifier's FinanceModifiee is emitted for the document's company.
// No widget here.

#include "core/Base.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace EcritureFinance {

// The unique index of invoice numbers: only numbers above 0 of exact
// "Facture" and "Avoir" rows, which share one sequence (an entry without a
// number stores Null or 0).
inline const QString kIndexNumeros = QStringLiteral("IdxFinanceNumeroFacture");
QString InstructionIndexNumeros();

struct Document {
  qint64 num = 0;     // 0: a new row
  qint64 numSoc = 0;  // the company, for the journal line and the notifier
  // Columns other than Num and DtMAJ, with their values (names from the
  // table itself).
  QList<std::pair<QString, QVariant>> valeurs;
  // A new invoice or credit note without a number: the writer gives it the
  // next one.
  bool numeroter = false;
  // A new document: the journal entry's text (nothing written when empty).
  QString ligneJournal;
  QString utilisateur;
  // A quote, order or proposal marked "Accepté" with its invoice.
  qint64 sourceAcceptee = 0;
};

struct Resultat {
  bool ecrit = false;
  qint64 num = 0;
  qint64 numero = 0;  // the number given, 0 when none was
  qint64 numEvenement = 0;
  ErreurBase erreur;
  // The unique index refused the invoice number (typed, or a copy of the
  // database merged from elsewhere).
  bool numeroEnDouble = false;
};

// Writes the row (and for a new one its journal entry and the source's
// acceptance) in one immediate transaction; nothing is left half-written.
Resultat Ecrire(Base& base, const Document& document);

// The text told to the user for a write that did not happen.
QString TexteEchec(const Resultat& resultat);

// Whether a document of this type and number holds an invoice or
// credit-note number (such a document is never deleted).
bool EstNumerote(const QString& typeDocument, const QVariant& numero);

enum class IssueSuppression {
  Supprime,
  Numerote,    // an invoice or credit note with its number: refused
  Introuvable, // no such row (already deleted elsewhere)
  Echec,       // the database refused; the reason in erreur
};

inline const QString kTexteSuppressionNumerote = QStringLiteral(
    "Une facture ou un avoir numéroté ne peut pas être supprimé : établissez un avoir pour l'annuler.");

// Deletes the row of key num unless it holds a number, read in the same
// transaction as the deletion.
IssueSuppression Supprimer(Base& base, qint64 num, ErreurBase* erreur = nullptr);

// On a database made before the index held only numbers above 0, or before
// it existed: the index as it is now, once per file. Rows are kept; on a
// file that already holds two invoices of one number the former index stays.
void PreparerTable(Base& base);

}  // namespace EcritureFinance
