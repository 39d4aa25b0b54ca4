#include "platform/outlook/VCard.h"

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

// The components of a structured value, split at unescaped ";", each
// unescaped (a line break read back as CR LF, the program's form).
QStringList Composants(const QString& valeur) {
  QStringList composants{QString()};
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == u'\\' && i + 1 < valeur.size()) {
      const QChar suivant = valeur.at(++i);
      composants.last() += (suivant == u'n' || suivant == u'N') ? QStringLiteral("\r\n") : QString(suivant);
    } else if (c == u';') {
      composants << QString();
    } else {
      composants.last() += c;
    }
  }
  return composants;
}

QString Valeur(const QString& valeur) { return Composants(valeur).join(u';'); }

// Lines of at most 75 bytes, continued by a blank.
QString Plier(const QString& ligne) {
  QString plie;
  int octets = 0;
  for (const QChar c : ligne) {
    const int taille = c.unicode() < 0x80 ? 1 : (c.unicode() < 0x800 ? 2 : 3);
    if (octets + taille > 75 && !c.isLowSurrogate()) {
      plie += QStringLiteral("\r\n ");
      octets = 1;
    }
    plie += c;
    octets += taille;
  }
  return plie + QStringLiteral("\r\n");
}

struct Simple {
  const char* vcard;
  const char* propriete;
};
constexpr Simple kSimples[] = {{"TITLE", "JobTitle"}, {"URL", "WebPage"}, {"CATEGORIES", "Categories"}, {"NOTE", "Body"}};
struct Telephone {
  const char* type;
  const char* propriete;
};
constexpr Telephone kTelephones[] = {
    {"work", "BusinessTelephoneNumber"}, {"cell", "MobileTelephoneNumber"}, {"fax", "BusinessFaxNumber"},
    {"home", "HomeTelephoneNumber"}};
struct Adresse {
  const char* type;
  const char* prefixe;  // "Business" or "Home"
};
constexpr Adresse kAdresses[] = {{"work", "Business"}, {"home", "Home"}};

QString P(const Contact& c, const char* nom) { return c.Propriete(QLatin1String(nom)); }

}  // namespace

QString Ecrire(const Contact& c, const QString& uid) {
  QString texte = QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\n");
  texte += Plier(QStringLiteral("UID:") + Echapper(uid));
  QString fn = QString(P(c, "FirstName") + u' ' + P(c, "LastName")).trimmed();
  if (fn.isEmpty()) fn = P(c, "CompanyName");
  texte += Plier(QStringLiteral("FN:") + Echapper(fn));
  texte += Plier(QStringLiteral("N:") + Echapper(P(c, "LastName")) + u';' + Echapper(P(c, "FirstName")) + QStringLiteral(";;") +
                 Echapper(P(c, "Title")) + u';');
  if (!P(c, "CompanyName").isEmpty() || !P(c, "Department").isEmpty())
    texte += Plier(QStringLiteral("ORG:") + Echapper(P(c, "CompanyName")) + u';' + Echapper(P(c, "Department")));
  for (const Simple& s : kSimples)
    if (!P(c, s.propriete).isEmpty()) texte += Plier(QLatin1String(s.vcard) + u':' + Echapper(P(c, s.propriete)));
  for (const Telephone& t : kTelephones)
    if (!P(c, t.propriete).isEmpty())
      texte += Plier(QStringLiteral("TEL;TYPE=") + QLatin1String(t.type) + u':' + Echapper(P(c, t.propriete)));
  if (!P(c, "Email1Address").isEmpty()) texte += Plier(QStringLiteral("EMAIL:") + Echapper(P(c, "Email1Address")));
  for (const Adresse& a : kAdresses) {
    const QString prefixe = QLatin1String(a.prefixe);
    auto partie = [&](const char* suffixe) { return Echapper(c.Propriete(prefixe + QLatin1String(suffixe))); };
    const QString rue = partie("AddressStreet"), ville = partie("AddressCity"), cp = partie("AddressPostalCode"),
                  pays = partie("AddressCountry");
    if (QString(rue + ville + cp + pays).isEmpty()) continue;
    texte += Plier(QStringLiteral("ADR;TYPE=") + QLatin1String(a.type) + QStringLiteral(":;;") + rue + u';' + ville + u';' +
                   u';' + cp + u';' + pays);
  }
  for (const auto& [nom, valeur] : c.proprietesUtilisateur)
    texte += Plier(QStringLiteral("X-BRENNIX-PROPRIETE;NAME=\"") + QString(nom).remove(u'"') + QStringLiteral("\":") +
                   Echapper(valeur));
  if (c.creation.isValid())
    texte += Plier(QStringLiteral("REV:") + c.creation.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ")));
  return texte + QStringLiteral("END:VCARD\r\n");
}

std::optional<Contact> Lire(const QString& brut) {
  // Unfold: a line break followed by a blank or a tab continues the line.
  QString texte = brut;
  texte.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n\t"), QString());
  texte.replace(QStringLiteral("\n "), QString()).replace(QStringLiteral("\n\t"), QString());
  if (!texte.contains(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive)) return std::nullopt;
  Contact c;
  for (QString ligne : texte.split(u'\n')) {
    if (ligne.endsWith(u'\r')) ligne.chop(1);
    const qsizetype deuxPoints = ligne.indexOf(u':');
    if (deuxPoints <= 0) continue;
    const QString tete = ligne.left(deuxPoints);
    const QString valeur = ligne.mid(deuxPoints + 1);
    const QStringList morceaux = tete.split(u';');
    const QString nom = morceaux.first().toUpper();
    const QString parametres = morceaux.mid(1).join(u';').toLower();
    auto poser = [&](const char* propriete, const QString& v) {
      if (!v.isEmpty()) c.proprietes[QLatin1String(propriete)] = v;
    };
    if (nom == u"N") {
      const QStringList n = Composants(valeur);
      poser("LastName", n.value(0));
      poser("FirstName", n.value(1));
      poser("Title", n.value(3));
    } else if (nom == u"ORG") {
      const QStringList o = Composants(valeur);
      poser("CompanyName", o.value(0));
      poser("Department", o.value(1));
    } else if (nom == u"EMAIL") {
      if (!c.proprietes.contains(QStringLiteral("Email1Address"))) poser("Email1Address", Valeur(valeur));
    } else if (nom == u"TEL") {
      for (const Telephone& t : kTelephones)
        if (parametres.contains(QLatin1String(t.type))) poser(t.propriete, Valeur(valeur));
    } else if (nom == u"ADR") {
      const QStringList a = Composants(valeur);
      for (const Adresse& ad : kAdresses) {
        if (!parametres.contains(QLatin1String(ad.type))) continue;
        const QString prefixe = QLatin1String(ad.prefixe);
        for (const auto& [rang, suffixe] : {std::pair{2, "AddressStreet"}, std::pair{3, "AddressCity"},
                                            std::pair{5, "AddressPostalCode"}, std::pair{6, "AddressCountry"}})
          if (!a.value(rang).isEmpty()) c.proprietes[prefixe + QLatin1String(suffixe)] = a.value(rang);
      }
    } else if (nom == u"X-BRENNIX-PROPRIETE") {
      QString nomPropriete = morceaux.mid(1).join(u';');
      const qsizetype egal = nomPropriete.indexOf(u'=');
      nomPropriete = nomPropriete.mid(egal + 1);
      if (nomPropriete.startsWith(u'"') && nomPropriete.endsWith(u'"')) nomPropriete = nomPropriete.mid(1, nomPropriete.size() - 2);
      c.proprietesUtilisateur.append({nomPropriete, Valeur(valeur)});
    } else if (nom == u"REV") {
      c.creation = QDateTime::fromString(valeur, QStringLiteral("yyyyMMddTHHmmssZ"));
      c.creation.setTimeSpec(Qt::UTC);
      c.creation = c.creation.toLocalTime();
    } else {
      for (const Simple& s : kSimples)
        if (nom == QLatin1String(s.vcard)) poser(s.propriete, Valeur(valeur));
    }
  }
  c.categories = c.Propriete(QStringLiteral("Categories"));
  c.classeMessages = QStringLiteral("IPM.Contact");
  return c;
}

}  // namespace VCard
