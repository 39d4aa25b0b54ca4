#include "events/LectureTexte.h"

#include "core/TraitementChaines.h"

namespace LectureTexte {

namespace {

// Decomposes the accented letters and drops their marks; ligatures and the
// letters the general key already handles stay as they are.
QString SansAccents(const QString& texte) {
  bool accent = false;
  for (QChar c : texte) {
    if (c.unicode() >= 0xC0) {
      accent = true;
      break;
    }
  }
  if (!accent) return texte;
  const QString decompose = texte.normalized(QString::NormalizationForm_D);
  QString resultat;
  resultat.reserve(decompose.size());
  for (QChar c : decompose) {
    if (c.category() != QChar::Mark_NonSpacing) resultat.append(c);
  }
  return resultat;
}

}  // namespace

QString Cle(const QString& texte) { return TraitementChaines::NormaliserTexte(SansAccents(texte)); }

QString TextePrepare(const QString& texte) { return u' ' + Cle(texte) + u' '; }

}  // namespace LectureTexte
