#pragma once
// What the word-processor merge asks of the document it fills. The merge
// steps (ModelBinder, VariablesFinance) speak only to this, so that they
// are the same over the word-processor layer, whose adapter routes each call
// to the field routines, and over the small text document of the tests.

#include <QRegularExpression>
#include <QString>

class CibleFusion {
 public:
  virtual ~CibleFusion() = default;

  // Whether a field of the main text has a name matching motif (a regular
  // expression, case ignored).
  virtual bool ContientChamp(const QString& motif) = 0;
  // Whether the plain text of the main text holds mot, case ignored.
  virtual bool ContientTexte(const QString& mot) = 0;
  // Fills every field of nom, in the main text and every header and footer,
  // with valeur as plain text; the main text is active again afterwards.
  virtual void MergeField(const QString& nom, const QString& valeur) = 0;
  // The same with a formatted HTML value.
  virtual void MergeFieldWithHtml(const QString& nom, const QString& html) = 0;
  // Replaces every match of motif in the plain text of every part (fields
  // excepted) by par.
  virtual void RemplacerTexte(const QRegularExpression& motif, const QString& par) = 0;
  // End of a merge: the fields left in every part go, with their empty lines.
  virtual void SupprimerChampsRestants() = 0;
};
