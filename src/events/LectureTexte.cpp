#include "events/LectureTexte.h"

#include "core/TraitementChaines.h"

namespace LectureTexte {

namespace {

// Decomposes the accented letters and drops their marks; ligatures and the
// letters the general key already handles stay as they are. Each character
// is decomposed on its own, so a long text costs its length (decomposing a
// whole text at once rewrites it for every accented letter); the marks are
// dropped, so the order canonical reordering would give them does not matter.
QString SansAccents(QStringView texte) {
  qsizetype premier = 0;
  while (premier < texte.size() && texte.at(premier).unicode() < 0xC0) ++premier;
  if (premier == texte.size()) return texte.toString();
  QString resultat;
  resultat.reserve(texte.size());
  resultat.append(texte.left(premier));
  for (qsizetype i = premier; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    if (c.unicode() < 0xC0) {
      resultat.append(c);
      continue;
    }
    const qsizetype longueur = c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QString decompose = texte.mid(i, longueur).toString().normalized(QString::NormalizationForm_D);
    for (QChar d : decompose)
      if (d.category() != QChar::Mark_NonSpacing) resultat.append(d);
    i += longueur - 1;
  }
  return resultat;
}

}  // namespace

QString Cle(const QString& texte) {
  return TraitementChaines::NormaliserTexte(SansAccents(QStringView(texte).left(TraitementChaines::kLongueurCle)));
}

QString TextePrepare(const QString& texte) { return u' ' + Cle(texte) + u' '; }

}  // namespace LectureTexte
