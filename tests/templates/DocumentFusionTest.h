#pragma once
// A small document for the merge tests: parts of plain text in which every
// "[name]" is a merge field. It keeps what the merge asked of it.

#include "templates/CibleFusion.h"

#include <QStringList>
#include <map>

class DocumentFusionTest : public CibleFusion {
 public:
  explicit DocumentFusionTest(const QString& corps, std::map<int, QString> autres = {});

  bool ContientChamp(const QString& motif) override;
  bool ContientTexte(const QString& mot) override;
  void MergeField(const QString& nom, const QString& valeur) override;
  void MergeFieldWithHtml(const QString& nom, const QString& html) override;
  void RemplacerTexte(const QRegularExpression& motif, const QString& par) override;
  void SupprimerChampsRestants() override;

  QString Corps() const { return parties.at(0); }

  std::map<int, QString> parties;  // 0 the main text
  QStringList remplis;             // names given to MergeField, in order
  QStringList html;                // names given to MergeFieldWithHtml
};
