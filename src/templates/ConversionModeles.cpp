#include "templates/ConversionModeles.h"

#include "core/Logs.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/ModelesManager.h"

#include <QRegularExpression>

namespace ConversionModeles {

namespace {

const QString kLieu = QStringLiteral("FormNewModeles.TxReplaceOldFields");
const QString kSuffixe = QStringLiteral(" (sav)");

// Replaces every occurrence of the token, searching again from the start
// after each field; answers false when one could not be replaced.
bool RemplacerJeton(DocumentTx& document, const QString& jeton) {
  const QString nom = NomChamp(jeton);
  // Each pass takes one occurrence out: the passes are bounded by what the
  // text held, so that a refused edit cannot loop.
  const qsizetype passes = document.Text().count(jeton, Qt::CaseInsensitive);
  int position = document.Find(jeton, 0);
  for (qsizetype pass = 0; position != -1; ++pass) {
    if (pass >= passes) return false;
    const size_t champs = document.Champs().size();
    document.SetSelStart(position);
    document.SetSelLength(int(jeton.size()));
    document.SetSelText(QString());
    Logs::LogDebug(kLieu, jeton, nom);
    ModelesManager::InsertFieldTo(document, nom, false);
    if (document.Champs().size() != champs + 1) return false;
    position = document.Find(jeton, 0);
  }
  return true;
}

}  // namespace

QString NomChamp(const QString& jeton) {
  QString nom = jeton.mid(1, jeton.size() - 2);
  const QString minuscules = nom.toLower();
  if (minuscules == u"statutjuridique" || minuscules == u"situation" || minuscules == u"nbenfants") nom += QStringLiteral("cv");
  return nom.toLower();
}

QString NomSauvegarde(const QString& nom) {
  const QString sauvegarde = nom.left(kLongueurNomModele - kSuffixe.size()) + kSuffixe;
  if (sauvegarde.compare(nom, Qt::CaseInsensitive) != 0) return sauvegarde;
  // The old name is itself a full-length backup name.
  return nom.left(kLongueurNomModele - kSuffixe.size() - 1) + kSuffixe;
}

void TxReplaceOldFields(DocumentTx& document) {
  static const QRegularExpression motif(MotifJeton, QRegularExpression::CaseInsensitiveOption);
  if (!motif.isValid()) {
    Logs::LogErreur(kLieu, 5017, motif.errorString());
    return;
  }
  QStringList jetons;
  for (QRegularExpressionMatchIterator it = motif.globalMatch(document.Text()); it.hasNext();)
    jetons << it.next().captured(0);
  for (const QString& jeton : jetons) {
    if (!RemplacerJeton(document, jeton))
      Logs::LogErreur(kLieu, 5, QStringLiteral("Le champ %1 n'a pas pu être remplacé").arg(jeton));
  }
}

}  // namespace ConversionModeles
