#include "core/TraitementChaines.h"

namespace TraitementChaines {

namespace {

constexpr qsizetype kLongueurMax = 30000;
constexpr qsizetype kSeuilMarquePhrase = 50;

bool EstGarde(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/' || c == u'+' || c == u' ';
}

// The folding table, applied to an upper-case letter; 0 when not folded.
char16_t Replie(char16_t c) {
  switch (c) {
    case u'É': case u'È': case u'Ê': case u'Ë': return u'E';
    case u'À': case u'Â': return u'A';
    case u'Ï': return u'I';
    case u'Û': return u'U';
    case u'Ô': return u'O';
    case u'Ç': return u'C';
    default: return 0;
  }
}

char16_t Majuscule(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  if (c < 0x80) return c;
  return QChar(c).toUpper().unicode();
}

}  // namespace

QString NormaliserTexte(const QString& texte) {
  const QStringView source = QStringView(texte).left(kLongueurMax);

  qsizetype longueurRepliee = source.size();
  for (QChar c : source) {
    if (Majuscule(c.unicode()) == u'Œ') ++longueurRepliee;
  }
  const bool marquerPhrases = longueurRepliee > kSeuilMarquePhrase;

  // One pass builds the key; a run of n blanks is written as the five
  // pair-collapsing passes of the design leave it: ceil(n / 32) blanks.
  QString cle;
  cle.reserve(source.size() + 8);
  qsizetype blancs = 0;
  auto ecrireBlancs = [&] {
    for (qsizetype i = 0, n = (blancs + 31) / 32; i < n; ++i) cle.append(u' ');
    blancs = 0;
  };
  auto ajouter = [&](char16_t c) {
    if (c == u' ') {
      ++blancs;
      return;
    }
    if (blancs) ecrireBlancs();
    cle.append(QChar(c));
  };

  for (QChar caractere : source) {
    const char16_t majuscule = Majuscule(caractere.unicode());
    if (majuscule == u'Œ') {
      ajouter(u'O');
      ajouter(u'E');
      continue;
    }
    const char16_t replie = Replie(majuscule);
    const char16_t c = replie ? replie : majuscule;
    if (EstGarde(c)) {
      ajouter(c);
      continue;
    }
    ajouter(u' ');
    if (caractere == u'\r' && marquerPhrases) {
      ajouter(u' ');
      ajouter(u'.');
      ajouter(u' ');
    }
  }
  if (blancs) ecrireBlancs();

  qsizetype debut = 0, fin = cle.size();
  while (debut < fin && cle.at(debut) == u' ') ++debut;
  while (fin > debut && cle.at(fin - 1) == u' ') --fin;
  return cle.mid(debut, fin - debut);
}

QString NomPropre(const QString& texte) {
  QString resultat = texte;
  for (qsizetype i = 0; i < resultat.size(); ++i) {
    const bool capitale = i == 0 || resultat.at(i - 1) == u' ' || resultat.at(i - 1) == u'-';
    resultat[i] = capitale ? resultat.at(i).toUpper() : resultat.at(i).toLower();
  }
  return resultat;
}

}  // namespace TraitementChaines
