/*
 * Turns the bytes of a vCard file into a list of cards, or into its first card alone. The bytes
 * are decoded to text, cut into physical lines, then joined into logical ones, and each logical
 * line is parsed into a name, parameters and a raw value. The value is decoded in a fixed order:
 * quoted-printable first, then the backslash escapes, since an escape may itself be encoded. One
 * loop fills a current card from these properties and closes it at END, at a new BEGIN or at the
 * end of the text.
 */
#include "import/LecteurVCard.h"

#include "core/Ansi.h"

#include <QStringDecoder>

namespace Reprise {

namespace {

struct Texte {
  QString texte;
  // Also the default for quoted-printable values that name no charset, see DecoderQP.
  bool utf8 = false;
};

// The file's text: a byte order mark decides, else UTF-8 when the bytes
// are UTF-8, else the Windows code page.
Texte Decoder(const QByteArray& octets) {
  if (octets.startsWith("\xEF\xBB\xBF")) return {QString::fromUtf8(octets.mid(3)), true};
  if (octets.startsWith("\xFF\xFE")) {
    QStringDecoder decodeur(QStringConverter::Utf16LE);
    return {decodeur(octets.mid(2)), true};
  }
  if (octets.startsWith("\xFE\xFF")) {
    QStringDecoder decodeur(QStringConverter::Utf16BE);
    return {decodeur(octets.mid(2)), true};
  }
  // Stateless makes a sequence cut short at the end of the bytes count as an error; the text has
  // to be built before hasError() is asked, because the conversion runs only then.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString texte = utf8(octets);
  if (!utf8.hasError()) return {texte, true};
  return {Ansi::Decoder(octets), false};
}

// The lines of the text: each ends at CR LF, CR or LF.
QStringList LignesPhysiques(const QString& texte) {
  QStringList lignes;
  qsizetype debut = 0;
  const qsizetype taille = texte.size();
  const QChar* d = texte.constData();
  for (qsizetype i = 0; i < taille; ++i) {
    if (d[i] != u'\r' && d[i] != u'\n') continue;
    lignes << texte.mid(debut, i - debut);
    // CR LF is one line end: without this skip it would add an empty line, and an empty line stops
    // a base64 value in LignesLogiques.
    if (d[i] == u'\r' && i + 1 < taille && d[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  lignes << texte.mid(debut);
  return lignes;
}

// Where the name and parameters end: the first ":" outside quotes.
qsizetype DeuxPoints(const QString& ligne) {
  // In TEL;X="a:b":123 the colon between the quotes is passed over and the second one is returned;
  // -1 when there is none.
  bool cite = false;
  for (qsizetype i = 0; i < ligne.size(); ++i) {
    if (ligne.at(i) == u'"') cite = !cite;
    else if (ligne.at(i) == u':' && !cite) return i;
  }
  return -1;
}

struct Propriete {
  QString nom;               // upper case, without its group
  QStringList parametres;    // as written ("WORK", "TYPE=work,voice", "CHARSET=UTF-8")
  // A view that owns nothing: the line given to Lire must outlive the property and stay unchanged
  // while this is used.
  QStringView valeur;        // raw, in the line read
  bool qp = false, base64 = false;
  QString charset;

  // The TYPE values, upper case: "TEL;WORK;VOICE", "TEL;TYPE=work,voice",
  // "TEL;TYPE=work;TYPE=voice" and 'TEL;TYPE="work,voice"' alike.
  QStringList Types() const {
    QStringList types;
    for (const QString& p : parametres) {
      const qsizetype egal = p.indexOf(u'=');
      // A parameter without "=" is taken as a type, the short form "TEL;WORK"; one with another
      // key, such as CHARSET=UTF-8, is left out.
      const QString cle = egal < 0 ? QString() : p.left(egal).trimmed().toUpper();
      if (egal >= 0 && cle != u"TYPE") continue;
      const QString valeurs = egal < 0 ? p : p.mid(egal + 1);
      for (QString t : valeurs.split(u',')) {
        // The split at commas leaves "work and voice" with one quote each, hence the removal on
        // every piece.
        t = t.trimmed().remove(u'"').toUpper();
        if (!t.isEmpty()) types << t;
      }
    }
    return types;
  }

  QString Parametre(const QString& cle) const {
    for (const QString& p : parametres)
      if (p.section(u'=', 0, 0).trimmed().compare(cle, Qt::CaseInsensitive) == 0) return p.section(u'=', 1).trimmed();
    return QString();
  }
};

// "item1.TEL;TYPE=work:0102" gives the name TEL, the parameter TYPE=work and the value 0102. A
// line without a colon is all name and parameters, with an empty value.
Propriete Lire(const QString& ligne) {
  Propriete p;
  const qsizetype separation = DeuxPoints(ligne);
  const QString tete = separation < 0 ? ligne : ligne.left(separation);
  p.valeur = separation < 0 ? QStringView() : QStringView(ligne).mid(separation + 1);
  QStringList morceaux = tete.split(u';');
  QString nom = morceaux.takeFirst().trimmed();
  if (const qsizetype point = nom.lastIndexOf(u'.'); point >= 0) nom = nom.mid(point + 1);
  p.nom = nom.toUpper();
  p.parametres = morceaux;
  for (const QString& m : morceaux) {
    const QString u = m.trimmed().toUpper();
    if (u == u"QUOTED-PRINTABLE" || u == u"ENCODING=QUOTED-PRINTABLE") p.qp = true;
    if (u == u"BASE64" || u == u"ENCODING=BASE64" || u == u"ENCODING=B" || u == u"B") p.base64 = true;
  }
  p.charset = p.Parametre(QStringLiteral("CHARSET"));
  return p;
}

// The logical lines: folded lines joined, a quoted-printable value's soft
// line breaks joined, a 2.1 base64 value's lines (up to an empty line)
// taken with it.
QStringList LignesLogiques(const QStringList& physiques) {
  QStringList lignes;
  // A base64 value is read over: its folded lines are not even joined.
  bool binaire = false;
  for (qsizetype i = 0; i < physiques.size(); ++i) {
    const QString& l = physiques.at(i);
    if ((l.startsWith(u' ') || l.startsWith(u'\t')) && !lignes.isEmpty()) {
      // Only the first blank is the fold mark; further ones belong to the value and are kept.
      if (!binaire) lignes.last() += QStringView(l).mid(1);
      continue;
    }
    QString ligne = l;
    const Propriete p = Lire(ligne);
    binaire = p.base64;
    if (p.qp) {
      // The joined line is tested again each time, so a value may run over many lines: "ab=" then
      // "cd" gives "abcd". A "=" ending the last line of the text stays.
      while (ligne.endsWith(u'=') && i + 1 < physiques.size()) {
        ligne.chop(1);
        ligne += physiques.at(++i);
      }
    } else if (p.base64 && !p.valeur.isEmpty()) {
      // A line with a colon is the next property, since base64 has no such character. A line
      // starting with a blank is left to the fold test above, which drops it while binaire is set.
      while (i + 1 < physiques.size() && !physiques.at(i + 1).isEmpty() && DeuxPoints(physiques.at(i + 1)) < 0 &&
             !physiques.at(i + 1).startsWith(u' ') && !physiques.at(i + 1).startsWith(u'\t'))
        ++i;
    }
    lignes << ligne;
  }
  return lignes;
}

// All bytes are gathered before the charset is applied, because one character may span several
// escapes: "=C3=A9" is two bytes but a single "é" in UTF-8. A "=" not followed by two hexadecimal
// digits is kept as written.
QString DecoderQP(QStringView valeur, const QString& charset, bool fichierUtf8) {
  QByteArray octets;
  const QByteArray ascii = valeur.toLatin1();
  for (qsizetype i = 0; i < ascii.size(); ++i) {
    if (ascii.at(i) == '=' && i + 2 < ascii.size()) {
      bool ok = false;
      const int octet = ascii.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        octets += char(octet);
        i += 2;
        continue;
      }
    }
    octets += ascii.at(i);
  }
  const QString jeu = charset.toUpper();
  if (jeu == u"UTF-8" || (jeu.isEmpty() && fichierUtf8)) return QString::fromUtf8(octets);
  if (jeu == u"ISO-8859-1" || jeu == u"LATIN1") return QString::fromLatin1(octets);
  return Ansi::Decoder(octets);
}

// One pass from left to right, so an escaped backslash followed by "n" gives a backslash and an
// "n", not a line break. A lone backslash at the end is kept.
QString Desechapper(const QString& valeur) {
  QString t;
  t.reserve(valeur.size());
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == u'\\' && i + 1 < valeur.size()) {
      const QChar s = valeur.at(++i);
      if (s == u'n' || s == u'N') t += QStringLiteral("\r\n");
      else t += s;
    } else {
      t += c;
    }
  }
  return t;
}

// The components of a structured value, split at the ";" not escaped, each
// unescaped.
QStringList Composantes(const QString& valeur) {
  QStringList composantes;
  QString courante;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == u'\\' && i + 1 < valeur.size()) {
      // The escape is copied whole, so its ";" does not split and Desechapper still sees it:
      // "Dupont\;Fils;Paris" gives "Dupont;Fils" and "Paris".
      courante += c;
      courante += valeur.at(++i);
    } else if (c == u';') {
      composantes << Desechapper(courante);
      courante.clear();
    } else {
      courante += c;
    }
  }
  composantes << Desechapper(courante);
  return composantes;
}

// The rank in PREF=n is not compared: any PREF marks the value as preferred.
bool Preferee(const Propriete& p) {
  for (const QString& m : p.parametres) {
    const QString u = m.trimmed().toUpper();
    if (u == u"PREF" || u.startsWith(u"PREF=")) return true;
  }
  return p.Types().contains(QStringLiteral("PREF"));
}

// A value of one kind: the first, unless a later one is marked preferred.
struct Choix {
  std::optional<QString>& valeur;
  bool& prefere;
  void Proposer(const QString& v, bool preferee) {
    // Of A, B preferred and C preferred, B stays: a preferred value replaces an ordinary one but
    // not another preferred one.
    if (!valeur || (preferee && !prefere)) valeur = v;
    prefere = prefere || preferee;
  }
};

}  // namespace

QList<CarteVCard> LireVCards(const QByteArray& octets) {
  QList<CarteVCard> cartes;
  const Texte texte = Decoder(octets);
  CarteVCard carte;
  // ouverte tells that a BEGIN was seen, renseignee that a property other than a base64 one was
  // read; only the latter makes a card worth keeping.
  bool ouverte = false, renseignee = false;
  bool emailPrefere = false, travailPrefere = false, mobilePrefere = false, autrePrefere = false, faxPrefere = false;
  std::optional<QStringList> n;
  std::optional<QString> fn;
  // The names are settled here because N and FN may come in either order. N "Dupont;Jean;Marie"
  // gives the first names "Jean Marie" and, without an FN, the full name "Jean Marie Dupont".
  // Everything is then reset, so that no value or preference passes to the next card.
  auto fermer = [&] {
    if (fn) carte.nom = fn;
    if (n) {
      carte.nomFamille = n->value(0).trimmed();
      QStringList prenoms;
      for (int i : {1, 2})
        if (!n->value(i).trimmed().isEmpty()) prenoms << n->value(i).trimmed();
      carte.prenom = prenoms.join(u' ');
      if (!fn) {
        QStringList parties = prenoms;
        if (!carte.nomFamille->isEmpty()) parties << *carte.nomFamille;
        carte.nom = parties.join(u' ');
      }
    }
    if (renseignee) cartes << carte;
    carte = CarteVCard();
    n.reset();
    fn.reset();
    renseignee = ouverte = false;
    emailPrefere = travailPrefere = mobilePrefere = autrePrefere = faxPrefere = false;
  };
  for (const QString& ligne : LignesLogiques(LignesPhysiques(texte.texte))) {
    if (ligne.isEmpty()) continue;
    const Propriete p = Lire(ligne);
    if (p.nom == u"BEGIN") {
      // A card whose END is absent is closed by the next BEGIN instead of being merged with it.
      if (ouverte || renseignee) fermer();
      ouverte = true;
      continue;
    }
    if (p.nom == u"END") {
      fermer();
      continue;
    }
    // Skipped before renseignee is set: a card holding nothing but a picture is not kept.
    if (p.base64) continue;
    const QString valeur = p.qp ? DecoderQP(p.valeur, p.charset, texte.utf8) : p.valeur.toString();
    renseignee = true;
    if (p.nom == u"N") n = Composantes(valeur);
    else if (p.nom == u"FN") fn = Desechapper(valeur).trimmed();
    else if (p.nom == u"ORG") carte.organisation = Composantes(valeur).value(0);
    else if (p.nom == u"TITLE") carte.titre = Desechapper(valeur);
    else if (p.nom == u"TEL") {
      QString numero = Desechapper(valeur);
      if (numero.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) numero = numero.mid(4);
      // The order of the tests decides between several types: WORK with CELL is a mobile number,
      // WORK with FAX a fax number.
      const QStringList types = p.Types();
      const bool prefere = Preferee(p);
      if (types.contains(QStringLiteral("CELL"))) Choix{carte.telMobile, mobilePrefere}.Proposer(numero, prefere);
      else if (types.contains(QStringLiteral("FAX"))) Choix{carte.fax, faxPrefere}.Proposer(numero, prefere);
      else if (types.contains(QStringLiteral("WORK"))) Choix{carte.telTravail, travailPrefere}.Proposer(numero, prefere);
      else Choix{carte.telAutre, autrePrefere}.Proposer(numero, prefere);
    } else if (p.nom == u"URL") carte.url = Desechapper(valeur);
    else if (p.nom == u"ADR") carte.adresse = Composantes(valeur);
    else if (p.nom == u"EMAIL") Choix{carte.email, emailPrefere}.Proposer(Desechapper(valeur).trimmed(), Preferee(p));
    else if (p.nom == u"NOTE") carte.note = Desechapper(valeur);
  }
  // The last card may lack its END; after an END renseignee is false, so nothing is added twice.
  if (renseignee) fermer();
  return cartes;
}

// The whole file is still read; without any card the result is an empty one.
CarteVCard LireVCard(const QByteArray& octets) {
  const QList<CarteVCard> cartes = LireVCards(octets);
  return cartes.isEmpty() ? CarteVCard() : cartes.front();
}

}  // namespace Reprise
