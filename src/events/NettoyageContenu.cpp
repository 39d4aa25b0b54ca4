#include "events/NettoyageContenu.h"

#include "core/TraitementChaines.h"
#include "events/ExtracteursLignes.h"

namespace AnalyseDesContenus {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

struct Remplacement {
  QStringView cherche;
  QStringView remplace;
};

void Appliquer(QString& texte, std::initializer_list<Remplacement> remplacements) {
  for (const Remplacement& r : remplacements) texte.replace(r.cherche.toString(), r.remplace.toString());
}

bool EstMajuscule(QChar c) { return c >= u'A' && c <= u'Z'; }
bool EstMinuscule(QChar c) { return c >= u'a' && c <= u'z'; }
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Line breaks where a capital is glued to a number (from the sixth character
// on, never inside an e-mail address) and where a lower-case letter is glued
// to a capital A to Y; a decimal point becomes a blank. The last character,
// which belongs to the end marker, is not copied.
QString PasseCaracteres(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 4);
  for (qsizetype p = 0; p + 1 < texte.size(); ++p) {
    const QChar ecrit = texte.at(p);
    const QChar c = ecrit.toUpper();
    const QChar d = texte.at(p + 1);
    resultat += c;
    if (EstMajuscule(c) && (EstChiffre(d) || d == u'+') && !QStringView(texte).mid(p, 10).contains(u'@') && p + 1 > 5) {
      resultat += kCRLF;
    } else if (EstMinuscule(ecrit) && d >= u'A' && d <= u'Y') {
      resultat += kCRLF;
    } else if (c == u'.' && EstChiffre(d)) {
      resultat[resultat.size() - 1] = u' ';
    }
  }
  return resultat;
}

// Every line break, colon, full stop ending a phrase and " - " becomes the
// " RC " marker; the characters addresses need are protected from the key.
QString EnLignes(QString texte) {
  Appliquer(texte, {
                       {u"@", u"AROBABX"},
                       {u":", u"\r\n"},
                       {u". ", u"\r\n"},
                       {u" . ", u"\r\n"},
                       {u" .", u"\r\n"},
                       {u"\r\n.", u"\r\n"},
                       {u".\r\n", u"\r\n"},
                       {u".\t", u"\r\n"},
                       {u" - ", u"\r\n"},
                       {u".", u"POINTBX"},
                       {u"-", u"TIRETBX"},
                       {u"\r", u"\r\n"},
                       {u"\n", u"\r\n"},
                       {u"\t", u"\r\n"},
                       {u"\r\n\r\n", u"\r\n"},
                       {u"\r\n\r\n", u"\r\n"},
                       {u"\r\n", u" RC "},
                       {u"  ", u" "},
                   });
  texte = TraitementChaines::NormaliserTexte(texte);
  Appliquer(texte, {
                       {u"TIRETBX", u"-"},
                       {u" .", u""},
                       {u"POINTBX", u"."},
                       {u"AROBABX", u"@"},
                       {u" RC RC ", u" RC "},
                       {u"EMAIL", u"EMAIL "},
                   });
  return texte;
}

// The labels of company-register and domain-registry extracts; the longer
// label of a pair comes first ("FORME JURIDIQUE" before "FORME").
void CouperLibelles(QString& texte) {
  static const QStringView kLibelles[] = {u"TELEPHONE",       u"DENOMINATION", u"REPRESENTANT", u"SIEGE SOCIAL",
                                          u"FORME JURIDIQUE", u"FORME",        u"SIGLE",        u"NOM COMMERCIALE",
                                          u"ADDRESS",         u"ADMIN-C",      u"E-MAIL",       u"COUNTRY"};
  for (QStringView libelle : kLibelles) texte.replace(libelle.toString(), QStringLiteral(" RC "));
  Appliquer(texte, {{u" RC BAT", u" BAT"}, {u"  ", u" "}, {u" RC RC ", u" RC "}, {u" RC RC ", u" RC "}, {u" RC RC ", u" RC "}});
}

bool NeCoupePasAvantNombre(const QString& mot) {
  return mot == u"RN" || mot == u"CEDEX" || mot == u"BP";
}

// A number that follows a word starts a new line ("... RUE DE LA PAIX 75001
// PARIS"), except after a short word, CEDEX, BP or RN. The last word, what is
// left of the end marker, is dropped.
QString PasseMots(const QString& texte) {
  const QStringList mots = Mots(texte);
  QString resultat = mots.at(0) + u' ';
  for (qsizetype i = 1; i + 1 < mots.size(); ++i) {
    const QString& mot = mots.at(i);
    const QString& avant = mots.at(i - 1);
    if (EstNumerique(mot) && !EstNumerique(avant) && avant.size() > 2 && !NeCoupePasAvantNombre(avant) &&
        mots.at(i + 1) != u"RC")
      resultat += QStringLiteral("RC ");
    resultat += mot + u' ';
  }
  return resultat;
}

}  // namespace

QString NettoyerContenu(const QString& texte) {
  if (texte.isEmpty()) return QString();
  QString entree = texte;
  entree.replace(QStringLiteral("(at)"), QStringLiteral("@"));
  entree += QStringLiteral(" rien");
  Appliquer(entree, {
                        {u"Bât.", u"BAT "},
                        {u"Av.", u"Av"},
                        {u"av.", u"av"},
                        {u"[arobase]", u"@"},
                        {u"PDG", u"PDG\r\n"},
                        {u"S.A.S.", u"SAS"},
                        {u"B.P.", u"BP "},
                        {u" RN", u" RN "},
                    });
  QString lignes = EnLignes(PasseCaracteres(entree));
  CouperLibelles(lignes);
  return PasseMots(lignes) + QStringLiteral(" RIEN");
}

}  // namespace AnalyseDesContenus
