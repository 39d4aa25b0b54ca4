#include "events/LectureTexte.h"

#include "core/TraitementChaines.h"

#include <cmath>

namespace LectureTexte {

namespace {

bool EstBlanc(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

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

double NombreEnTete(QStringView texte) {
  qsizetype i = 0;
  const qsizetype fin = texte.size();
  auto passerBlancs = [&] {
    while (i < fin && EstBlanc(texte.at(i))) ++i;
  };
  auto chiffre = [&](qsizetype j) { return j < fin && texte.at(j) >= u'0' && texte.at(j) <= u'9'; };
  passerBlancs();
  double signe = 1;
  if (i < fin && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
    if (texte.at(i) == u'-') signe = -1;
    ++i;
  }
  double valeur = 0;
  double echelle = 0;  // 0 before the decimal point, then 0.1, 0.01...
  for (; i < fin; ++i) {
    const QChar c = texte.at(i);
    if (EstBlanc(c)) continue;
    if (c == u'.' && echelle == 0) {
      echelle = 0.1;
      continue;
    }
    if (!chiffre(i)) break;
    const int n = c.unicode() - u'0';
    if (echelle == 0) {
      valeur = valeur * 10 + n;
    } else {
      valeur += n * echelle;
      echelle /= 10;
    }
  }
  if (i < fin) {
    const QChar e = texte.at(i).toUpper();
    if (e == u'E' || e == u'D') {
      qsizetype j = i + 1;
      while (j < fin && EstBlanc(texte.at(j))) ++j;
      double signeExposant = 1;
      if (j < fin && (texte.at(j) == u'-' || texte.at(j) == u'+')) {
        if (texte.at(j) == u'-') signeExposant = -1;
        ++j;
      }
      double exposant = 0;
      bool lu = false;
      for (; j < fin; ++j) {
        if (EstBlanc(texte.at(j))) continue;
        if (!chiffre(j)) break;
        exposant = exposant * 10 + (texte.at(j).unicode() - u'0');
        lu = true;
      }
      if (lu) valeur *= std::pow(10.0, signeExposant * exposant);
    }
  }
  return signe * valeur;
}

}  // namespace LectureTexte
