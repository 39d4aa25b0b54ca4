/*
 * Converts contacts to and from vCard text, and merges an edited contact into an existing card
 * without losing what the program does not map. Reading goes through Analyser, which unfolds and
 * splits the lines, Classer, which ties lines to contact properties, and LireLignes, which fills
 * the Contact. Ecrire builds a new card from nothing. Fusionner reads the old card the same way,
 * compares it with the new contact and changes only the lines whose properties differ. Values stay
 * escaped inside a Ligne; they are unescaped on the way to a Contact and escaped again on the way
 * back.
 */
#include "platform/outlook/VCard.h"

#include <QSet>

namespace VCard {
namespace {

using Outlook::Contact;

QString Echapper(const QString& valeur) {
  QString texte;
  for (const QChar c : valeur) {
    if (c == u'\\') texte += QStringLiteral("\\\\");
    else if (c == u',') texte += QStringLiteral("\\,");
    else if (c == u';') texte += QStringLiteral("\\;");
    else if (c == u'\n') texte += QStringLiteral("\\n");
    else if (c == u'\r') continue;
    else texte += c;
  }
  return texte;
}

// The raw components of a structured value, split at unescaped ";".
QStringList Morceaux(const QString& valeur) {
  // Starts with one empty piece, so even an empty value gives a list of one and last() is valid
  // throughout.
  QStringList morceaux{QString()};
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    // An escaped pair is copied whole, backslash included, so its ";" does not split: "a\;b;c"
    // gives "a\;b" and "c". The pieces stay escaped, which lets Fusionner join them again without
    // touching them. A lone backslash at the very end is taken as an ordinary character.
    if (c == u'\\' && i + 1 < valeur.size()) {
      morceaux.last() += c;
      morceaux.last() += valeur.at(++i);
    } else if (c == u';') {
      morceaux << QString();
    } else {
      morceaux.last() += c;
    }
  }
  return morceaux;
}

// One component unescaped (a line break read back as CR LF, the program's form).
QString Desechapper(const QString& morceau) {
  QString texte;
  for (qsizetype i = 0; i < morceau.size(); ++i) {
    const QChar c = morceau.at(i);
    if (c == u'\\' && i + 1 < morceau.size()) {
      const QChar suivant = morceau.at(++i);
      // Any other escaped character stands for itself, which covers "\\", "\," and "\;".
      texte += (suivant == u'n' || suivant == u'N') ? QStringLiteral("\r\n") : QString(suivant);
    } else {
      texte += c;
    }
  }
  return texte;
}

QStringList Composants(const QString& valeur) {
  QStringList composants;
  // Splitting has to come before unescaping; the other way round, an escaped ";" could no longer
  // be told from a separator.
  for (const QString& m : Morceaux(valeur)) composants << Desechapper(m);
  return composants;
}

// For single-valued fields: joining the pieces again keeps a ";" that another program left
// unescaped, so "a;b" reads as "a;b" and not as "a".
QString Valeur(const QString& valeur) { return Composants(valeur).join(u';'); }

// Lines of at most 75 bytes, continued by a blank.
QString Plier(const QString& ligne) {
  QString plie;
  int octets = 0;
  for (const QChar c : ligne) {
    // The limit is in UTF-8 bytes, not characters: "é" counts 2 and "€" counts 3. Each half of a
    // surrogate pair counts 3.
    const int taille = c.unicode() < 0x80 ? 1 : (c.unicode() < 0x800 ? 2 : 3);
    // No break is put before a low surrogate, since it would cut one character in two.
    if (octets + taille > 75 && !c.isLowSurrogate()) {
      plie += QStringLiteral("\r\n ");
      // The blank that opens a continuation line counts towards its 75 bytes.
      octets = 1;
    }
    plie += c;
    octets += taille;
  }
  // The line end is included, so callers simply concatenate folded lines.
  return plie + QStringLiteral("\r\n");
}

// One content line: [group "."] name *(";" param) ":" value.
struct Ligne {
  QString brut;    // as read, unfolded
  QString groupe;  // "item1", or empty
  QString nom;     // upper case
  QString tete;    // the parameters as written, with their leading ";"
  QStringList types;  // the TYPE values, lower case
  QString valeur;  // raw (escaped)
  QString valeurLue;  // the value as read: a line left alone is written back as read
  QString cle;     // the contact's property this line holds, or its kind ("N", "ORG", "ADR:Business"...)
};

QList<Ligne> Analyser(const QString& brut) {
  QString texte = brut;
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  // The CR LF forms go first: removing "\n " beforehand would leave a stray carriage return inside
  // the value. Unfolding also has to precede the split into lines.
  texte.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n\t"), QString());
  texte.replace(QStringLiteral("\n "), QString()).replace(QStringLiteral("\n\t"), QString());
  QList<Ligne> lignes;
  for (QString ligne : texte.split(u'\n')) {
    if (ligne.endsWith(u'\r')) ligne.chop(1);
    if (ligne.trimmed().isEmpty()) continue;
    // The first ":" outside a quoted parameter value ends the head.
    qsizetype deuxPoints = -1;
    // Tracks whether the scan is inside quotes, so that in NAME="a:b":c the value is "c".
    bool cite = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
      if (ligne.at(i) == u'"') cite = !cite;
      else if (ligne.at(i) == u':' && !cite) {
        deuxPoints = i;
        break;
      }
    }
    Ligne l;
    l.brut = ligne;
    // Without a colon, or with nothing before it, only brut is filled. The empty nom keeps such a
    // line from being classified, and Ecrite puts its text back.
    if (deuxPoints <= 0) {
      lignes << l;
      continue;
    }
    const QString tete = ligne.left(deuxPoints);
    l.valeur = ligne.mid(deuxPoints + 1);
    l.valeurLue = l.valeur;
    const qsizetype pointVirgule = tete.indexOf(u';');
    QString nom = pointVirgule < 0 ? tete : tete.left(pointVirgule);
    l.tete = pointVirgule < 0 ? QString() : tete.mid(pointVirgule);
    // A group prefix is set apart so the name can be recognised: "item1.EMAIL" gives the group
    // "item1" and the name "EMAIL". Ecrite puts the prefix back, which keeps the link with other
    // lines of the group.
    const qsizetype point = nom.indexOf(u'.');
    if (point >= 0) {
      l.groupe = nom.left(point);
      nom = nom.mid(point + 1);
    }
    l.nom = nom.toUpper();
    // Parameters other than TYPE leave valeurs empty and add nothing. TYPE="WORK,fax" gives "work"
    // and "fax", and repeated TYPE parameters add up.
    for (const QString& p : l.tete.split(u';', Qt::SkipEmptyParts)) {
      const qsizetype egal = p.indexOf(u'=');
      QString valeurs;
      if (egal < 0) valeurs = p;  // vCard 2.1: "WORK", "FAX"
      else if (p.left(egal).trimmed().compare(QStringLiteral("TYPE"), Qt::CaseInsensitive) == 0) valeurs = p.mid(egal + 1);
      valeurs.remove(u'"');
      for (const QString& v : valeurs.split(u',', Qt::SkipEmptyParts)) l.types << v.trimmed().toLower();
    }
    lignes << l;
  }
  return lignes;
}

bool A(const Ligne& l, const char* type) { return l.types.contains(QLatin1String(type)); }

// The telephone a TEL line holds, by its types.
QString CleTelephone(const Ligne& l, bool& travailPris) {
  // The order of the tests decides for lines with several types. Fax comes first, so "home,fax" is
  // a fax number and not the home telephone; cell comes before home, so "home,cell" is the mobile.
  // A fax marked both home and work counts as business.
  if (A(l, "fax")) return A(l, "home") && !A(l, "work") ? QStringLiteral("HomeFaxNumber") : QStringLiteral("BusinessFaxNumber");
  if (A(l, "cell")) return QStringLiteral("MobileTelephoneNumber");
  if (A(l, "pager")) return QStringLiteral("PagerNumber");
  if (A(l, "home")) return QStringLiteral("HomeTelephoneNumber");
  // Any remaining line, typed work or not typed at all, is a business number: the first takes
  // BusinessTelephoneNumber and later ones the second key. A third gets that second key too, and
  // Classer then leaves it without one.
  if (!travailPris) {
    travailPris = true;
    return QStringLiteral("BusinessTelephoneNumber");
  }
  return QStringLiteral("Business2TelephoneNumber");
}

// Every line gets the key of what it holds; a second line of a kind
// already held is not ours (it is kept, never read as ours).
void Classer(QList<Ligne>& lignes) {
  QSet<QString> pris;
  bool travailPris = false;
  // Addresses are numbered by their order in the card; from the fourth on the key is empty and the
  // line is left alone.
  int emails = 0;
  for (Ligne& l : lignes) {
    QString cle;
    if (l.nom == u"FN") cle = QStringLiteral("FullName");
    else if (l.nom == u"N") cle = QStringLiteral("N");
    else if (l.nom == u"ORG") cle = QStringLiteral("ORG");
    else if (l.nom == u"TITLE") cle = QStringLiteral("JobTitle");
    else if (l.nom == u"URL") cle = QStringLiteral("WebPage");
    else if (l.nom == u"CATEGORIES") cle = QStringLiteral("Categories");
    else if (l.nom == u"NOTE") cle = QStringLiteral("Body");
    else if (l.nom == u"TEL") cle = CleTelephone(l, travailPris);
    else if (l.nom == u"EMAIL") cle = ++emails <= 3 ? QStringLiteral("Email%1Address").arg(emails) : QString();
    else if (l.nom == u"ADR") cle = A(l, "home") && !A(l, "work") ? QStringLiteral("ADR:Home") : QStringLiteral("ADR:Business");
    // Keys are unique after this, which ligneDe in Fusionner relies on. A line without a key is
    // not read into a mapped property, and Fusionner does not rewrite it through one.
    if (cle.isEmpty() || pris.contains(cle)) continue;
    pris.insert(cle);
    l.cle = cle;
  }
}

// A telephone's number: a tel: URI gives its number.
QString Numero(const QString& valeur) {
  QString numero = Valeur(valeur).trimmed();
  if (numero.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) numero = numero.mid(4);
  return numero;
}

// rang is the position, from 0, of the part in an ADR value. The positions missing from the table
// (0, 1 and 4) are not mapped to the contact, and LigneAdresse carries them over as they were.
struct PartieAdresse {
  int rang;
  const char* suffixe;
};
constexpr PartieAdresse kPartiesAdresse[] = {
    {2, "AddressStreet"}, {3, "AddressCity"}, {5, "AddressPostalCode"}, {6, "AddressCountry"}};

QString NomPropriete(const Ligne& l) {
  QString nom = l.tete;
  // Takes everything after the first "=" as the name, so it expects NAME to be the only parameter,
  // as LigneUtilisateur writes it.
  const qsizetype egal = nom.indexOf(u'=');
  nom = nom.mid(egal + 1);
  if (nom.startsWith(u'"') && nom.endsWith(u'"')) nom = nom.mid(1, nom.size() - 2);
  return nom;
}

Contact LireLignes(const QList<Ligne>& lignes) {
  Contact c;
  auto poser = [&](const QString& propriete, const QString& v) {
    // Empty values are not stored. An absent property reads as empty too, so the comparisons in
    // Fusionner treat the two alike.
    if (!v.isEmpty()) c.proprietes[propriete] = v;
  };
  for (const Ligne& l : lignes) {
    if (l.nom == u"X-BRENNIX-PROPRIETE") {
      // These lines need no key: all of them are kept, in card order and with repeated names,
      // since the list allows duplicates.
      c.proprietesUtilisateur.append({NomPropriete(l), Valeur(l.valeur)});
    } else if (l.nom == u"REV") {
      QString rev = l.valeur.trimmed();
      // Brings the extended form to the basic one: "2024-01-02T03:04:05Z" becomes
      // "20240102T030405Z", and the cut at 15 characters drops anything after the seconds. A date
      // without a time does not match the format and leaves the creation time invalid.
      rev.remove(u'-').remove(u':');
      c.creation = QDateTime::fromString(rev.left(15) + u'Z', QStringLiteral("yyyyMMddTHHmmssZ"));
      // Relabels the parsed digits as UTC without shifting them; the next step then does the real
      // conversion to local time.
      c.creation.setTimeSpec(Qt::UTC);
      c.creation = c.creation.toLocalTime();
    }
    if (l.cle.isEmpty()) continue;
    if (l.cle == u"N") {
      const QStringList n = Composants(l.valeur);
      // value() gives an empty text past the end of the list, so an N line with fewer than five
      // components is accepted. Components 2 and 4 are not read here; LigneN preserves them.
      poser(QStringLiteral("LastName"), n.value(0));
      poser(QStringLiteral("FirstName"), n.value(1));
      poser(QStringLiteral("Title"), n.value(3));
    } else if (l.cle == u"ORG") {
      const QStringList o = Composants(l.valeur);
      poser(QStringLiteral("CompanyName"), o.value(0));
      poser(QStringLiteral("Department"), o.value(1));
    } else if (l.cle.startsWith(QStringLiteral("ADR:"))) {
      const QStringList a = Composants(l.valeur);
      // The key minus its "ADR:" is the property prefix: "ADR:Home" with "AddressCity" gives
      // HomeAddressCity.
      for (const PartieAdresse& p : kPartiesAdresse) poser(l.cle.mid(4) + QLatin1String(p.suffixe), a.value(p.rang));
    } else if (l.nom == u"TEL") {
      poser(l.cle, Numero(l.valeur));
    } else {
      poser(l.cle, Valeur(l.valeur));
    }
  }
  c.categories = c.Propriete(QStringLiteral("Categories"));
  c.classeMessages = QStringLiteral("IPM.Contact");
  return c;
}

QString P(const Contact& c, const char* nom) { return c.Propriete(QLatin1String(nom)); }

// The first and last names with a space between; trimming removes that space when one is missing.
// The company stands in when both are empty, and the result may still be empty.
QString NomComplet(const Contact& c) {
  QString fn = QString(P(c, "FirstName") + u' ' + P(c, "LastName")).trimmed();
  if (fn.isEmpty()) fn = P(c, "CompanyName");
  return fn;
}

// The telephones we write, with the TYPE a new line gets.
struct Telephone {
  const char* propriete;
  const char* type;
};
// The types must lead CleTelephone back to the same property. Both business numbers are written as
// "work", so the main one has to come before the second: reading tells them apart by order alone.
constexpr Telephone kTelephones[] = {
    {"BusinessTelephoneNumber", "work"}, {"Business2TelephoneNumber", "work"}, {"MobileTelephoneNumber", "cell"},
    {"BusinessFaxNumber", "work,fax"},   {"HomeTelephoneNumber", "home"},      {"HomeFaxNumber", "home,fax"},
    {"PagerNumber", "pager"}};
struct Simple {
  const char* vcard;
  const char* propriete;
};
constexpr Simple kSimples[] = {{"TITLE", "JobTitle"}, {"URL", "WebPage"}, {"CATEGORIES", "Categories"}, {"NOTE", "Body"}};

QString LigneN(const Contact& c, QStringList morceaux = {}) {
  while (morceaux.size() < 5) morceaux << QString();
  // The pieces are the raw, still escaped components of an existing line, or none for a new one.
  // Only 0, 1 and 3 are replaced, so "A;B;C;D;E" keeps C and E. The padding above makes these
  // indexes valid, and the final join must not escape again.
  morceaux[0] = Echapper(P(c, "LastName"));
  morceaux[1] = Echapper(P(c, "FirstName"));
  morceaux[3] = Echapper(P(c, "Title"));
  return morceaux.join(u';');
}

QString LigneOrg(const Contact& c, QStringList morceaux = {}) {
  while (morceaux.size() < 2) morceaux << QString();
  // Organisation units after the department, if the card has any, stay behind these two.
  morceaux[0] = Echapper(P(c, "CompanyName"));
  morceaux[1] = Echapper(P(c, "Department"));
  return morceaux.join(u';');
}

QString LigneAdresse(const Contact& c, const QString& prefixe, QStringList morceaux = {}) {
  while (morceaux.size() < 7) morceaux << QString();
  // Needs the padding to seven parts, as the highest rang in the table is 6.
  for (const PartieAdresse& p : kPartiesAdresse) morceaux[p.rang] = Echapper(c.Propriete(prefixe + QLatin1String(p.suffixe)));
  return morceaux.join(u';');
}

// Only the four mapped parts count.
bool AdresseVide(const Contact& c, const QString& prefixe) {
  for (const PartieAdresse& p : kPartiesAdresse)
    if (!c.Propriete(prefixe + QLatin1String(p.suffixe)).isEmpty()) return false;
  return true;
}

QString Ecrite(const Ligne& l) {
  // An untouched line goes out from its raw text, so the case of its name and its parameters
  // survive; only the folding is redone.
  if (l.nom.isEmpty() || l.valeur == l.valeurLue) return Plier(l.brut);
  return Plier((l.groupe.isEmpty() ? QString() : l.groupe + u'.') + l.nom + l.tete + u':' + l.valeur);
}

QString LigneUtilisateur(const QString& nom, const QString& valeur) {
  // Quotes are taken out of the name because it is written between quotes, where one of its own
  // would end it early.
  return Plier(QStringLiteral("X-BRENNIX-PROPRIETE;NAME=\"") + QString(nom).remove(u'"') + QStringLiteral("\":") + Echapper(valeur));
}

}  // namespace

QString Ecrire(const Contact& c, const QString& uid) {
  QString texte = QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\n");
  texte += Plier(QStringLiteral("UID:") + Echapper(uid));
  // FN and N are written even when empty, unlike the optional lines below. FN is composed from the
  // names here, not taken from the FullName property.
  texte += Plier(QStringLiteral("FN:") + Echapper(NomComplet(c)));
  texte += Plier(QStringLiteral("N:") + LigneN(c));
  if (!P(c, "CompanyName").isEmpty() || !P(c, "Department").isEmpty()) texte += Plier(QStringLiteral("ORG:") + LigneOrg(c));
  for (const Simple& s : kSimples)
    if (!P(c, s.propriete).isEmpty()) texte += Plier(QLatin1String(s.vcard) + u':' + Echapper(P(c, s.propriete)));
  for (const Telephone& t : kTelephones)
    if (!P(c, t.propriete).isEmpty())
      texte += Plier(QStringLiteral("TEL;TYPE=") + QLatin1String(t.type) + u':' + Echapper(P(c, t.propriete)));
  for (int i = 1; i <= 3; ++i) {
    const QString adresse = c.Propriete(QStringLiteral("Email%1Address").arg(i));
    if (!adresse.isEmpty()) texte += Plier(QStringLiteral("EMAIL:") + Echapper(adresse));
  }
  // Pairs the prefix of the contact's properties with the TYPE that Classer reads back as that
  // same address.
  for (const auto& [prefixe, type] : {std::pair{"Business", "work"}, std::pair{"Home", "home"}}) {
    if (AdresseVide(c, QLatin1String(prefixe))) continue;
    texte += Plier(QStringLiteral("ADR;TYPE=") + QLatin1String(type) + u':' + LigneAdresse(c, QLatin1String(prefixe)));
  }
  for (const auto& [nom, valeur] : c.proprietesUtilisateur) texte += LigneUtilisateur(nom, valeur);
  if (c.creation.isValid())
    texte += Plier(QStringLiteral("REV:") + c.creation.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ")));
  return texte + QStringLiteral("END:VCARD\r\n");
}

std::optional<Contact> Lire(const QString& brut) {
  // Text without a card gives no contact; past this test, missing fields merely stay empty.
  if (!brut.contains(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive)) return std::nullopt;
  QList<Ligne> lignes = Analyser(brut);
  Classer(lignes);
  return LireLignes(lignes);
}

QString Fusionner(const QString& carte, const Contact& contact) {
  QList<Ligne> lignes = Analyser(carte);
  Classer(lignes);
  // The card is read back by the same path as in Lire, so a difference from the new contact is a
  // real change and not an effect of escaping or folding.
  const Contact ancien = LireLignes(lignes);
  const auto change = [&](const QString& propriete) { return ancien.Propriete(propriete) != contact.Propriete(propriete); };
  const auto changeUn = [&](std::initializer_list<const char*> proprietes) {
    for (const char* p : proprietes)
      if (change(QLatin1String(p))) return true;
    return false;
  };
  // New lines, already folded, wait here and are written just before END:VCARD. Keeping them out
  // of lignes also keeps the pointers from ligneDe valid.
  QStringList ajouts;
  const auto ligneDe = [&](const QString& cle) -> Ligne* {
    for (Ligne& l : lignes)
      if (l.cle == cle) return &l;
    return nullptr;
  };
  // Name: the components we map, the others (middle names, suffixes) kept.
  if (changeUn({"LastName", "FirstName", "Title"})) {
    if (Ligne* n = ligneDe(QStringLiteral("N"))) n->valeur = LigneN(contact, Morceaux(n->valeur));
    else ajouts << Plier(QStringLiteral("N:") + LigneN(contact));
    // The displayed name follows the new names only when the caller left FullName alone; a
    // FullName that the caller changed is applied below instead.
    if (!change(QStringLiteral("FullName")) && !NomComplet(contact).isEmpty()) {
      if (Ligne* fn = ligneDe(QStringLiteral("FullName"))) fn->valeur = Echapper(NomComplet(contact));
    }
  }
  // An emptied FullName leaves the FN line as it is, since a vCard must have one.
  if (change(QStringLiteral("FullName")) && !contact.Propriete(QStringLiteral("FullName")).isEmpty()) {
    if (Ligne* fn = ligneDe(QStringLiteral("FullName"))) fn->valeur = Echapper(contact.Propriete(QStringLiteral("FullName")));
  }
  // Marks the line instead of erasing it, so the list does not move under pointers and loops; the
  // final loop skips lines so marked.
  const auto retirer = [&](Ligne* l) { l->nom = QStringLiteral("-"); };
  if (changeUn({"CompanyName", "Department"})) {
    const bool vide = P(contact, "CompanyName").isEmpty() && P(contact, "Department").isEmpty();
    if (Ligne* o = ligneDe(QStringLiteral("ORG"))) {
      if (vide) retirer(o);
      else o->valeur = LigneOrg(contact, Morceaux(o->valeur));
    } else if (!vide) {
      ajouts << Plier(QStringLiteral("ORG:") + LigneOrg(contact));
    }
  }
  for (const auto& [prefixe, type] : {std::pair{"Business", "work"}, std::pair{"Home", "home"}}) {
    bool differe = false;
    for (const PartieAdresse& p : kPartiesAdresse) differe = differe || change(QLatin1String(prefixe) + QLatin1String(p.suffixe));
    // An address whose mapped parts are all the same is not rewritten.
    if (!differe) continue;
    const bool vide = AdresseVide(contact, QLatin1String(prefixe));
    if (Ligne* a = ligneDe(QStringLiteral("ADR:") + QLatin1String(prefixe))) {
      if (vide) retirer(a);
      else a->valeur = LigneAdresse(contact, QLatin1String(prefixe), Morceaux(a->valeur));
    } else if (!vide) {
      ajouts << Plier(QStringLiteral("ADR;TYPE=") + QLatin1String(type) + u':' + LigneAdresse(contact, QLatin1String(prefixe)));
    }
  }
  // The one-value fields: rewritten in place (a tel: URI stays one), removed
  // when now empty, added when new.
  const auto simple = [&](const QString& cle, const QString& nouvelleLigne) {
    // For telephones the comparison is made on the bare number from Numero, so a "tel:" prefix
    // alone is not a change.
    if (!change(cle)) return;
    const QString valeur = contact.Propriete(cle);
    if (Ligne* l = ligneDe(cle)) {
      if (valeur.isEmpty()) retirer(l);
      else if (l->nom == u"TEL" && l->valeur.trimmed().startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
        l->valeur = QStringLiteral("tel:") + QString(valeur).remove(u' ');
      else l->valeur = Echapper(valeur);
    } else if (!valeur.isEmpty()) {
      ajouts << Plier(nouvelleLigne + Echapper(valeur));
    }
  };
  for (const Simple& s : kSimples) simple(QLatin1String(s.propriete), QLatin1String(s.vcard) + u':');
  for (const Telephone& t : kTelephones)
    simple(QLatin1String(t.propriete), QStringLiteral("TEL;TYPE=") + QLatin1String(t.type) + u':');
  for (int i = 1; i <= 3; ++i) simple(QStringLiteral("Email%1Address").arg(i), QStringLiteral("EMAIL:"));
  // The lists are compared in order, so a mere reordering counts as a change. They are then
  // replaced as a whole, because names may repeat and a line cannot be matched to one entry.
  if (ancien.proprietesUtilisateur != contact.proprietesUtilisateur) {
    for (Ligne& l : lignes)
      if (l.nom == u"X-BRENNIX-PROPRIETE") retirer(&l);
    for (const auto& [nom, valeur] : contact.proprietesUtilisateur) ajouts << LigneUtilisateur(nom, valeur);
  }
  QString texte;
  for (const Ligne& l : lignes) {
    if (l.nom == u"-") continue;
    if (l.nom == u"END" && l.valeur.trimmed().compare(QStringLiteral("VCARD"), Qt::CaseInsensitive) == 0) {
      texte += ajouts.join(QString());
      // Emptied so that a second END:VCARD in the text does not receive the same lines again.
      ajouts.clear();
    }
    texte += Ecrite(l);
  }
  return texte;
}

}  // namespace VCard
