/*
 * Turns the HTML of a page into a form submission. TrouverFormulaire walks the text with
 * BaliseSuivante, which hands back one tag at a time with the position just after it; that
 * position is the only scanning state. Attribute values are stored raw and pass through
 * DecoderTexte when a field is built from them. CharsetDeLaPage works on the undecoded bytes,
 * while TrouverFormulaire needs the page already decoded, so a caller settles the charset first.
 * CorpsFormulaire then encodes the fields found, using the charset name it is given.
 */
#include "remote/FormulaireRelais.h"

#include "core/Ansi.h"
#include "remote/EntitesHtml5.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace remote {

namespace {

struct Balise {
  QString nom;  // lower case, "/form" for a closing tag
  QHash<QString, QString> attributs;  // names lower case
  qsizetype fin = 0;  // just after ">"
};

// The attributes of a tag's text (after its name): name=value with the value
// in double quotes, single quotes or bare, or a name alone.
QHash<QString, QString> LireAttributs(QStringView texte) {
  QHash<QString, QString> attributs;
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n) {
    while (i < n && (texte[i].isSpace() || texte[i] == u'/')) ++i;
    const qsizetype debutNom = i;
    while (i < n && !texte[i].isSpace() && texte[i] != u'=' && texte[i] != u'/') ++i;
    const QString nom = texte.mid(debutNom, i - debutNom).toString().toLower();
    while (i < n && texte[i].isSpace()) ++i;
    QString valeur;
    if (i < n && texte[i] == u'=') {
      ++i;
      while (i < n && texte[i].isSpace()) ++i;
      if (i < n && (texte[i] == u'"' || texte[i] == u'\'')) {
        const QChar guillemet = texte[i++];
        const qsizetype debut = i;
        while (i < n && texte[i] != guillemet) ++i;
        valeur = texte.mid(debut, i - debut).toString();
        if (i < n) ++i;
      } else {
        // A bare value ends only at white space, so a slash inside it is kept: action=/a/b gives
        // "/a/b", although a slash between attributes is skipped.
        const qsizetype debut = i;
        while (i < n && !texte[i].isSpace()) ++i;
        valeur = texte.mid(debut, i - debut).toString();
      }
    }
    // The first of two attributes with the same name wins, and an "=" with no name before it
    // leaves nothing behind.
    if (!nom.isEmpty() && !attributs.contains(nom)) attributs.insert(nom, valeur);
    // Reached with i unmoved only when trailing spaces or slashes have brought the scan to the
    // end; every other pass consumes a name or an "=", so the loop cannot stall.
    if (i == debutNom) ++i;
  }
  return attributs;
}

// The next tag from position, comments skipped; nothing at the end.
std::optional<Balise> BaliseSuivante(const QString& page, qsizetype position) {
  while (true) {
    const qsizetype debut = page.indexOf(u'<', position);
    if (debut < 0) return std::nullopt;
    if (page.mid(debut, 4) == u"<!--") {
      const qsizetype finCommentaire = page.indexOf(QLatin1String("-->"), debut + 4);
      if (finCommentaire < 0) return std::nullopt;
      // Resuming after the comment's end keeps a form or field that is commented out from being
      // read as a tag.
      position = finCommentaire + 3;
      continue;
    }
    const qsizetype fin = page.indexOf(u'>', debut);
    if (fin < 0) return std::nullopt;
    const QStringView contenu = QStringView(page).mid(debut + 1, fin - debut - 1);
    qsizetype finNom = 0;
    while (finNom < contenu.size() && !contenu[finNom].isSpace()) ++finNom;
    Balise balise;
    balise.nom = contenu.left(finNom).toString().toLower();
    // "<br/>" has no space before its slash, so the name is read as "br/" and must lose it to
    // match the plain names compared later.
    if (balise.nom.endsWith(u'/')) balise.nom.chop(1);
    balise.attributs = LireAttributs(contenu.mid(finNom));
    balise.fin = fin + 1;
    return balise;
  }
}

// The named reference "nom" (with its ";" when it has one); nothing when
// HTML5 has no such name.
const EntiteNommee* EntiteDe(const QByteArray& nom) {
  const auto debut = std::begin(kEntitesHtml5);
  const auto fin = std::end(kEntitesHtml5);
  // The binary search relies on kEntitesHtml5 being sorted by name in strcmp order, upper case
  // before lower case; an entry added out of order could make names unfindable.
  const auto trouvee = std::lower_bound(debut, fin, nom, [](const EntiteNommee& e, const QByteArray& cle) {
    return std::strcmp(e.nom, cle.constData()) < 0;
  });
  // lower_bound gives the first entry not less than the name, which may be a different one, hence
  // the equality test.
  return trouvee != fin && nom == trouvee->nom ? trouvee : nullptr;
}

// The digit's value, -1 for no digit of the base.
int ValeurChiffre(QChar c, bool hexa) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (hexa && c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (hexa && c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

bool EstAlphanumerique(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The character references of a value as a browser decodes them: numeric
// ones ("&#233;", "&#xE9;"), and every named one of HTML5 ("&eacute;",
// "&NotEqualTilde;"); the legacy names written without ";" ("&eacute")
// too, except, inside an attribute, where a letter, a digit or "=" follows
// (a query's "&copy=1" stays as written).
QString DecoderTexte(const QString& texte, bool attribut = true) {
  if (!texte.contains(u'&')) return texte;
  QString resultat;
  resultat.reserve(texte.size());
  const qsizetype n = texte.size();
  qsizetype i = 0;
  const auto ajouter = [&](char32_t code) {
    // What a browser puts for a code that names no character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    resultat += QString::fromUcs4(&code, 1);
  };
  while (i < n) {
    const QChar c = texte.at(i);
    if (c != u'&') {
      resultat += c;
      ++i;
      continue;
    }
    if (i + 1 < n && texte.at(i + 1) == u'#') {
      qsizetype j = i + 2;
      const bool hexa = j < n && (texte.at(j) == u'x' || texte.at(j) == u'X');
      if (hexa) ++j;
      const qsizetype debut = j;
      quint64 code = 0;
      while (j < n) {
        const int chiffre = ValeurChiffre(texte.at(j), hexa);
        if (chiffre < 0) break;
        // Capped at 0x110000, one past the last Unicode code, so a long run of digits can neither
        // overflow nor wrap round to a valid character; ajouter turns the capped value into
        // U+FFFD.
        code = std::min<quint64>(0x110000, code * (hexa ? 16 : 10) + quint64(chiffre));
        ++j;
      }
      // "&#" or "&#x" without a digit is no reference: the "&" is copied alone and the rest is
      // read again as ordinary text.
      if (j == debut) {
        resultat += c;
        ++i;
        continue;
      }
      if (j < n && texte.at(j) == u';') ++j;
      ajouter(char32_t(code));
      i = j;
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && j - i <= 32 && EstAlphanumerique(texte.at(j))) ++j;
    const QByteArray nom = QStringView(texte).mid(i + 1, j - i - 1).toLatin1();
    const EntiteNommee* entite = nullptr;
    qsizetype fin = j;
    if (j < n && texte.at(j) == u';') {
      entite = EntiteDe(nom + ';');
      fin = j + 1;
    }
    if (!entite) {
      // The longest legacy name the text begins with.
      for (qsizetype longueur = nom.size(); longueur > 0 && !entite; --longueur) {
        // In textarea text, "&notit;" has no exact match, so "notit", "noti" and "not" are tried
        // in turn and the last gives "¬", leaving "it;" to be copied.
        const EntiteNommee* ancienne = EntiteDe(nom.left(longueur));
        if (!ancienne) continue;
        // A name shorter than the run read is by definition followed by a letter or digit; at full
        // length only "=" remains to be checked.
        const bool suivi = longueur < nom.size() || (j < n && texte.at(j) == u'=');
        // Leaving the loop with no entity found makes the code below copy the "&" as it stands, so
        // query parameters in an action survive.
        if (attribut && suivi) break;
        entite = ancienne;
        fin = i + 1 + longueur;
      }
    }
    if (!entite) {
      resultat += c;
      ++i;
      continue;
    }
    ajouter(entite->code1);
    if (entite->code2) ajouter(entite->code2);
    i = fin;
  }
  return resultat;
}

struct Champ {
  QString nom, valeur, genre;
};

}  // namespace

// The outer loop looks for an opening form tag and the inner one collects its fields up to the
// next form tag, open or closed. A form is returned only if both the field and the button were
// seen in it; otherwise the search goes on, and the first match in page order wins.
std::optional<FormulaireRelais> TrouverFormulaire(const QString& page, const QUrl& adressePage, const QString& champ,
                                                  const QString& bouton) {
  qsizetype position = 0;
  while (auto balise = BaliseSuivante(page, position)) {
    position = balise->fin;
    if (balise->nom != u"form") continue;
    FormulaireRelais formulaire;
    // A relative action is completed from the page's address, and a missing one resolves to that
    // address itself.
    formulaire.action = adressePage.resolved(QUrl(DecoderTexte(balise->attributs.value(QStringLiteral("action")))));
    formulaire.methode = balise->attributs.value(QStringLiteral("method"), QStringLiteral("get")).toUpper();
    bool champTrouve = false, boutonTrouve = false;
    QString selectEnCours;
    std::optional<QString> optionChoisie, premiereOption;
    while (auto interieur = BaliseSuivante(page, position)) {
      position = interieur->fin;
      const QString& nom = interieur->nom;
      if (nom == u"/form" || nom == u"form") break;
      const QString nomChamp = DecoderTexte(interieur->attributs.value(QStringLiteral("name")));
      if (nom == u"input") {
        const QString genre = interieur->attributs.value(QStringLiteral("type"), QStringLiteral("text")).toLower();
        const QString valeur = DecoderTexte(interieur->attributs.value(QStringLiteral("value")));
        if (nomChamp.isEmpty()) continue;
        if (genre == u"submit" || genre == u"image" || genre == u"button" || genre == u"reset") {
          // Buttons stay out of champs because a browser sends only the one pressed; the wanted
          // one is kept apart for CorpsFormulaire to add.
          if (nomChamp == bouton) {
            boutonTrouve = true;
            formulaire.nomBouton = nomChamp;
            formulaire.valeurBouton = valeur;
          }
          continue;
        }
        // A box or radio button that is not checked sends nothing, and for the same reason does
        // not count as the field sought.
        if ((genre == u"checkbox" || genre == u"radio") && !interieur->attributs.contains(QStringLiteral("checked")))
          continue;
        if (genre == u"file") continue;
        champTrouve = champTrouve || nomChamp == champ;
        formulaire.champs.append({nomChamp, genre == u"checkbox" && valeur.isEmpty() ? QStringLiteral("on") : valeur});
      } else if (nom == u"textarea") {
        static const QRegularExpression kFinZone(QStringLiteral("</textarea\\s*>"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // Its text runs to "</textarea>", or, never closed, to the page's
        // end, as a browser reads it: nothing after it is a tag of the form.
        const qsizetype fin = page.indexOf(kFinZone, position);
        const QString defaut = page.mid(position, fin < 0 ? -1 : fin - position);
        // The position is left on the closing tag, which the next pass reads and ignores.
        position = fin < 0 ? page.size() : fin;
        if (nomChamp.isEmpty()) continue;
        champTrouve = champTrouve || nomChamp == champ;
        // Passing false selects the rule for text, where a legacy name is decoded even when a
        // letter follows it.
        formulaire.champs.append({nomChamp, DecoderTexte(defaut, false)});
      } else if (nom == u"button") {
        const QString genre = interieur->attributs.value(QStringLiteral("type"), QStringLiteral("submit")).toLower();
        if (genre == u"submit" && nomChamp == bouton) {
          boutonTrouve = true;
          formulaire.nomBouton = nomChamp;
          formulaire.valeurBouton = DecoderTexte(interieur->attributs.value(QStringLiteral("value")));
        }
      } else if (nom == u"select") {
        selectEnCours = nomChamp;
        optionChoisie.reset();
        premiereOption.reset();
      } else if (nom == u"option" && !selectEnCours.isEmpty()) {
        QString valeur = interieur->attributs.value(QStringLiteral("value"));
        if (!interieur->attributs.contains(QStringLiteral("value"))) {
          // An option without a value attribute sends its label, taken up to the next tag and
          // trimmed.
          const qsizetype fin = page.indexOf(u'<', position);
          valeur = page.mid(position, fin < 0 ? -1 : fin - position).trimmed();
        }
        valeur = DecoderTexte(valeur);
        // The first option is the fallback when none is marked selected; if several are marked,
        // the last one read is sent.
        if (!premiereOption) premiereOption = valeur;
        if (interieur->attributs.contains(QStringLiteral("selected"))) optionChoisie = valeur;
      } else if (nom == u"/select" && !selectEnCours.isEmpty()) {
        // A list without options adds no field at all.
        if (optionChoisie || premiereOption) {
          champTrouve = champTrouve || selectEnCours == champ;
          formulaire.champs.append({selectEnCours, optionChoisie ? *optionChoisie : *premiereOption});
        }
        selectEnCours.clear();
      }
    }
    if (champTrouve && boutonTrouve) return formulaire;
  }
  return std::nullopt;
}

QString CharsetDeLaPage(const QByteArray& contentType, const QByteArray& corps) {
  static const QRegularExpression kCharset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_:.-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch entete = kCharset.match(QString::fromLatin1(contentType));
  if (entete.hasMatch()) return entete.captured(1).toUpper();
  // The <meta> declarations lie in the head, read as ASCII.
  const QString debut = QString::fromLatin1(corps.left(4096));
  // Covers both <meta charset="utf-8"> and the older form where charset= stands inside the content
  // attribute, since anything but ">" may come before it.
  static const QRegularExpression kMeta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_:.-]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch meta = kMeta.match(debut);
  if (meta.hasMatch()) return meta.captured(1).toUpper();
  return QStringLiteral("ISO-8859-1");
}

namespace {

enum class Jeu { Utf8, Latin1, Windows1252 };

Jeu JeuDe(const QString& charset) {
  const QString nom = charset.toUpper();
  if (nom == u"UTF-8" || nom == u"UTF8") return Jeu::Utf8;
  if (nom == u"WINDOWS-1252" || nom == u"CP1252") return Jeu::Windows1252;
  // ISO-8859-1 and the charsets this program does not write: the first 256
  // code points, the rest as references.
  return Jeu::Latin1;
}

// The bytes of one character in the charset; nothing when it has none.
std::optional<QByteArray> Octets(char32_t code, Jeu jeu) {
  const QString caractere = QString::fromUcs4(&code, 1);
  switch (jeu) {
    case Jeu::Utf8: return caractere.toUtf8();
    case Jeu::Latin1:
      if (code < 0x100) return QByteArray(1, char(code));
      return std::nullopt;
    case Jeu::Windows1252: {
      const QByteArray octets = Ansi::Encoder(caractere);
      // A "?" that did not come from a "?" is taken to mean the character has no byte in this
      // charset, so the caller writes a reference instead.
      if (octets == "?" && code != U'?') return std::nullopt;
      return octets;
    }
  }
  return std::nullopt;
}

QByteArray EncoderValeur(const QString& valeur, Jeu jeu) {
  QByteArray octets;
  octets.reserve(valeur.size() + 16);
  // Whole code points, not UTF-16 units, so that a character outside the basic plane gives one
  // reference: U+1F600 becomes "&#128512;" and not two halves.
  const QList<uint> codes = valeur.toUcs4();
  for (const uint code : codes) {
    // ASCII is the same byte in every charset written here: most of a page.
    if (code < 0x80) octets += char(code);
    else if (const auto propres = Octets(char32_t(code), jeu)) octets += *propres;
    else octets += "&#" + QByteArray::number(code) + ';';
  }
  // References are built before this step, so their "&", "#" and ";" are escaped too: in Latin-1
  // the euro sign becomes "%26%238364%3B". Spaces are exempted and then turned into "+"; a "+"
  // typed in the value is already "%2B" by then, so the two stay distinct.
  QByteArray encode = octets.toPercentEncoding(" ");
  encode.replace(' ', '+');
  return encode;
}

}  // namespace

QByteArray CorpsFormulaire(const FormulaireRelais& formulaire, const QString& champ, const QString& valeur,
                           const QString& charset) {
  const Jeu jeu = JeuDe(charset);
  QByteArray corps;
  const auto ajouter = [&](const QString& nom, const QString& texte) {
    if (!corps.isEmpty()) corps += '&';
    corps += EncoderValeur(nom, jeu) + '=' + EncoderValeur(texte, jeu);
  };
  // Page order is kept, and every field named champ receives valeur in place of its default.
  for (const auto& [nom, defaut] : formulaire.champs) ajouter(nom, nom == champ ? valeur : defaut);
  if (!formulaire.nomBouton.isEmpty()) ajouter(formulaire.nomBouton, formulaire.valeurBouton);
  return corps;
}

}  // namespace remote
