/*
 * Turns a typed telephone number into digits that start with 00 and a country code, then writes
 * them in the form asked. FormaterNumero runs its steps in a fixed order: clean the text, find the
 * country, apply the leading-digit rules, drop the trunk 0, add the country prefix to short
 * numbers. Later steps count on earlier ones: the rules need text without separators, and the
 * display forms look for the 00 prefix. For France, "06 12 34 56 78" becomes "0612345678",
 * "612345678", then "0033612345678". FormateurDeNumeros skips this path for plain French numbers.
 */
#include "core/ModTelephone.h"

#include "core/ContexteEcrans.h"

namespace {

struct Pays {
  QStringView code;
  std::initializer_list<QStringView> noms;
  QStringView prefixe;
};

// The codes are not all ISO ones: here MO is Morocco, TU Tunisia and AL Algeria. Names must be in
// upper case, since CodePays compares them with upper-cased text.
const Pays kPays[] = {
    {u"FR", {u"FRANCE"}, u"0033"},       {u"LU", {u"LUXEMBOURG"}, u"00352"},
    {u"CH", {u"SUISSE"}, u"0041"},       {u"BE", {u"BELGIQUE"}, u"0032"},
    {u"MC", {u"MONACO"}, u"00377"},      {u"CA", {u"CANADA"}, u"001"},
    {u"MO", {u"MAROC"}, u"00212"},       {u"TU", {u"TUNISIE"}, u"00216"},
    {u"AL", {u"ALGERIE"}, u"00213"},     {u"CN", {u"CHINE"}, u"0086"},
    {u"GB", {u"ANGLETERRE", u"UK"}, u"0044"}, {u"US", {u"ETATS-UNIS", u"USA", u"US"}, u"001"},
    {u"DE", {u"ALLEMAGNE"}, u"0049"},    {u"ES", {u"ESPAGNE"}, u"0034"},
    {u"IT", {u"ITALIE"}, u"0039"},
};

// The blanks keep the end of one code and the start of the next from matching together: "RL" is
// not found.
constexpr QStringView kCodes = u" FR LU CH BE MC CA MO TU AL CN GB US DE ES IT ";

// A prefix in digits and its display form. A number whose prefix is not in the table below, such
// as 0039 or 001, gets its + in Grouper and no (0).
struct Prefixe {
  QStringView international;
  QStringView affichage;
};

// Display prefixes of mode 0; mode 5 writes French numbers nationally.
const Prefixe kAffichage[] = {
    {u"0033", u"+33(0)"},   {u"0034", u"+34(0)"},   {u"0032", u"+32(0)"},   {u"0041", u"+41(0)"},
    {u"0044", u"+44(0)"},   {u"0049", u"+49(0)"},   {u"0086", u"+86(0)"},   {u"00212", u"+212(0)"},
    {u"00213", u"+213(0)"}, {u"00216", u"+216(0)"}, {u"00352", u"+352(0)"},
};

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }
bool EstLettre(QChar c) { return c.isLetter(); }

// Cleaning: separators and the "(0)" of display forms go, "+" becomes "00".
// What comes before the first digit (a label such as "Tél") and from the
// first letter after the digits on (an extension) is not part of the number.
QString Nettoyer(const QString& numero) {
  qsizetype debut = 0;
  while (debut < numero.size() && !EstChiffre(numero.at(debut)) && numero.at(debut) != u'+') ++debut;
  qsizetype fin = debut;
  while (fin < numero.size() && !EstLettre(numero.at(fin))) ++fin;
  QString n = numero.mid(debut, fin - debut);
  // "(0)" must go before the single parentheses, or its 0 would stay in the number: "+33(0)6 12 34
  // 56 78" has to end as "0033612345678". Blanks go first, so "( 0 )" is caught too.
  n.remove(u' ').remove(u'.').remove(u'-').remove(QStringLiteral("(0)")).remove(u'(').remove(u')');
  n.replace(u'+', QStringLiteral("00"));
  return n;
}

QString CodePays(const QString& paysCourant, const QLocale& langueSysteme) {
  QString code;
  const QString pays = paysCourant.trimmed().toUpper();
  if (!pays.isEmpty()) {
    code = pays;
    for (const Pays& p : kPays) {
      for (QStringView nom : p.noms) {
        if (pays == nom) code = p.code.toString();
      }
    }
  } else {
    code = PaysDeLaLangue(langueSysteme);
  }
  // A country that was typed but is not known becomes FR without a look at the system language:
  // "Portugal" gives FR on a Belgian system too.
  if (code.isEmpty() || !kCodes.contains(code)) code = QStringLiteral("FR");
  return code;
}

QStringView PrefixeDuPays(const QString& code) {
  for (const Pays& p : kPays) {
    if (p.code == code) return p.prefixe;
  }
  return {};
}

// The leading-digit rules. A Brussels number (02...) is not Moroccan and a
// New York one (212...) not either when the company is in that country.
void ReglesDesChiffres(QString& n, const QString& code) {
  static const std::pair<QStringView, QStringView> kSansPrefixe[] = {
      {u"330", u"0033"}, {u"340", u"0034"}, {u"320", u"0032"}, {u"490", u"0049"},
      {u"860", u"0086"}, {u"440", u"0044"}, {u"410", u"0041"}};
  for (const auto& [debut, remplacement] : kSansPrefixe) {
    // A country code typed without 00 but with the trunk 0: "330612345678" becomes
    // "0033612345678". The result starts with 00, so no later entry matches it.
    if (n.startsWith(debut)) n = remplacement + n.mid(3);
  }
  if (n.startsWith(u"352")) n.prepend(QStringLiteral("00"));
  if (n.startsWith(u"212") && code != u"US") n.prepend(QStringLiteral("00"));
  if (n.startsWith(u"0212") && code != u"BE") n.prepend(u'0');
  if (n.startsWith(u"213")) n.prepend(QStringLiteral("00"));
  if (n.startsWith(u"216")) n.prepend(QStringLiteral("00"));
  // The trunk 0 after a three-digit code stands at index 5: "002120612345678" becomes
  // "00212612345678".
  if (n.startsWith(u"0021") && n.size() > 5 && n.at(5) == u'0') n.remove(5, 1);
  // After a two-digit code it stands at index 4: "00330612345678" becomes "0033612345678".
  if (n.startsWith(u"00") && n.size() > 4 && n.at(4) == u'0') n.remove(4, 1);
  // Eleven digits or more without a leading 0 are taken to include the country code: "33612345678"
  // becomes "0033612345678".
  if (!n.startsWith(u'0') && n.size() >= 11) n.prepend(QStringLiteral("00"));
}

// Each group gets a blank before it, the first one too: "123456" by {2, 2, 2} gives " 12 34 56".
// Callers put it after a head or drop the first character.
QString Groupes(QStringView texte, const QList<qsizetype>& tailles) {
  QString resultat;
  qsizetype position = 0;
  for (qsizetype taille : tailles) {
    resultat += u' ';
    resultat += texte.mid(position, taille);
    position += taille;
  }
  return resultat;
}

// The grouping of the display forms; the number unchanged when it is
// shorter than its pattern.
QString Grouper(const QString& texte, const QString& international) {
  struct Motif {
    QStringView debut;
    qsizetype reste;  // characters after the head
    QList<qsizetype> groupes;
  };
  // reste must equal the sum of the groups, as Grouper cuts that many characters from the end and
  // Groupes shares them out.
  static const Motif kMotifs[] = {
      {u"+41", 7, {3, 2, 2}}, {u"+33", 8, {2, 2, 2, 2}}, {u"+44", 8, {4, 4}}, {u"+49", 9, {3, 3, 3}}};
  static const Motif kAutre = {u"", 6, {2, 2, 2}};
  const Motif* motif = nullptr;
  for (const Motif& m : kMotifs) {
    if (!motif && texte.startsWith(m.debut)) motif = &m;
  }
  if (!motif && !texte.contains(u' ')) motif = &kAutre;
  QString resultat = texte;
  if (motif) {
    // "+33(0)612345678" has 15 characters, 8 of them for the groups: the head is the first 7,
    // "+33(0)6", and the result "+33(0)6 12 34 56 78".
    const qsizetype tete = texte.size() - motif->reste;
    if (tete < 0) return international;
    resultat = texte.left(tete) + Groupes(QStringView(texte).mid(tete), motif->groupes);
  }
  // For prefixes absent from kAffichage: "0012125551234" is grouped as "0012125 55 12 34" and ends
  // as "+12125 55 12 34".
  if (resultat.startsWith(u"00")) resultat.replace(0, 2, u'+');
  return resultat;
}

QString Affichage(const QString& n, bool national) {
  QString texte = n;
  // The longer prefix is tested first, otherwise its 0 would be written twice.
  if (national && texte.startsWith(u"00330")) {
    texte.replace(0, 5, u'0');
  } else if (national && texte.startsWith(u"0033")) {
    texte.replace(0, 4, u'0');
  } else if (texte.startsWith(u"00")) {
    for (const Prefixe& p : kAffichage) {
      if (texte.startsWith(p.international)) {
        texte = p.affichage + texte.mid(p.international.size());
        break;
      }
    }
  }
  // "0033612345678" is "0612345678" by now and comes out as "06 12 34 56 78"; mid(1) drops the
  // leading blank.
  if (national && texte.size() == 10) return Groupes(texte, {2, 2, 2, 2, 2}).mid(1);
  return Grouper(texte, n);
}

QString Nationale(QString n, const QString& code) {
  static const std::pair<QStringView, QStringView> kNationaux[] = {
      {u"FR", u"0033"}, {u"ES", u"0034"}, {u"CH", u"0041"}, {u"LU", u"00352"}, {u"BE", u"0032"}, {u"DE", u"0049"}};
  for (const auto& [pays, prefixe] : kNationaux) {
    // Only the prefix of the company's own country is shortened: for a Belgian company a French
    // number stays in its 0033 form.
    if (code == pays && n.startsWith(prefixe)) n.replace(0, prefixe.size(), u'0');
  }
  return n;
}

}  // namespace

QString PaysDeLaLangue(const QLocale& langue) {
  struct Langue {
    QLocale::Language langue;
    QLocale::Territory territoire;
    QStringView code;
  };
  static const Langue kLangues[] = {
      {QLocale::French, QLocale::France, u"FR"},        {QLocale::French, QLocale::Luxembourg, u"LU"},
      {QLocale::French, QLocale::Switzerland, u"CH"},   {QLocale::French, QLocale::Belgium, u"BE"},
      {QLocale::French, QLocale::Monaco, u"MC"},        {QLocale::French, QLocale::Canada, u"CA"},
      {QLocale::Arabic, QLocale::Morocco, u"MO"},       {QLocale::Arabic, QLocale::Tunisia, u"TU"},
      {QLocale::Arabic, QLocale::Algeria, u"AL"},       {QLocale::Chinese, QLocale::HongKong, u"CN"},
      {QLocale::English, QLocale::Canada, u"CA"},       {QLocale::English, QLocale::UnitedKingdom, u"GB"},
      {QLocale::German, QLocale::Switzerland, u"CH"},   {QLocale::English, QLocale::UnitedStates, u"US"},
      {QLocale::German, QLocale::Germany, u"DE"},       {QLocale::Spanish, QLocale::Spain, u"ES"},
      {QLocale::Italian, QLocale::Italy, u"IT"},
  };
  for (const Langue& l : kLangues) {
    // Language and territory must both match: English in Switzerland gives "", though French and
    // German there give CH.
    if (langue.language() == l.langue && langue.territory() == l.territoire) return l.code.toString();
  }
  return QString();
}

QString PaysParDefaut() { return PaysDeLaLangue(QLocale::system()); }

QString FormaterNumero(const QString& numero, int mode, const QString& paysCourant, const QLocale& langueSysteme) {
  // Tested on the raw text and before the mode, so "3949" comes back as typed whatever the mode.
  if (numero.size() < 6) return numero;
  if (mode < FormeNumero::Affichage || mode > FormeNumero::Exportation) return QString();
  QString n = Nettoyer(numero);
  if (!std::any_of(n.cbegin(), n.cend(), EstChiffre)) return QString();
  const QString code = CodePays(paysCourant, langueSysteme);
  ReglesDesChiffres(n, code);
  // Drops the trunk 0, which is not dialled after a country code; a number starting with 00 keeps
  // both.
  if (n.startsWith(u'0') && n.size() > 1 && n.at(1) != u'0') n.remove(0, 1);
  // Fewer than 11 characters are taken as a number without its country code.
  if (n.size() < 11) n.prepend(PrefixeDuPays(code));
  switch (mode) {
    case FormeNumero::Nationale: return Nationale(n, code);
    case FormeNumero::Affichage: return Affichage(n, false);
    case FormeNumero::Exportation: return Affichage(n, true);
    // The mode was checked above, so this covers Enregistree, Numerotation and Comparaison.
    default: return n;
  }
}

QString FormaterNumero(const QString& numero, int mode, int /*option*/) {
  const QString pays = Contexte::Societe().Pays();
  return FormaterNumero(numero, mode, pays, QLocale::system());
}

// The country is resolved here only to set m_national; numbers that go through FormaterNumero have
// it resolved again there.
FormateurDeNumeros::FormateurDeNumeros(int mode, const QString& paysCourant, const QLocale& langueSysteme)
    : m_mode(mode),
      m_pays(paysCourant),
      m_langue(langueSysteme),
      m_national(mode == FormeNumero::Exportation && CodePays(paysCourant, langueSysteme) == u"FR") {}

QString FormateurDeNumeros::Formater(const QString& numero) const {
  // Ten digits, a 0 then another digit: the rules give the number itself
  // grouped by two ("0478123456" becomes "04 78 12 34 56"), except a
  // Moroccan prefix (0212) that the rules complete.
  const bool simple = m_national && numero.size() == 10 && numero.at(0) == u'0' && numero.at(1) != u'0' &&
                      std::all_of(numero.cbegin(), numero.cend(), EstChiffre) && !numero.startsWith(u"0212");
  if (!simple) return FormaterNumero(numero, m_mode, m_pays, m_langue);
  QString texte(14, u' ');
  // i / 2 counts the blanks before digit i: digits 0 and 1 go to places 0 and 1, digit 2 to 3,
  // digit 9 to 13, the last of the 14.
  for (int i = 0; i < 10; ++i) texte[i + i / 2] = numero.at(i);
  return texte;
}
