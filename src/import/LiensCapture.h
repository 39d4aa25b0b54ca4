#pragma once
// The two link lists of the capture browser: the rows of table Liens whose
// address pattern the company shown on the card can fill (company links)
// and those that name its contact (contact links), each line the title, 50
// blanks and the pattern; and the address a clicked line opens, its
// placeholders replaced by the card's values. Every value put in an address
// is percent-encoded (blanks as "+"), so that no card value changes what the
// address asks.

#include <QList>
#include <QString>
#include <QStringList>

class Base;

namespace LiensCapture {

inline constexpr int kSeparation = 50;

// What the card shows, as the links read it.
struct Carte {
  QString raisonSociale;
  QString nomContact;
  QString ip;
  QString adresse1;
  QString cp;
  QString ville;
  QString siteWeb;
  // The company card's boxes, from the context model.
  static Carte DeLaFiche();
};

struct Lien {
  QString titre;
  QString adresse;
};
// Every row of Liens, in the database's order; none when it cannot be read.
QList<Lien> LireLiens(Base& base);

struct Listes {
  QStringList societe;
  QStringList contact;
};
// The lines of both lists; both empty without a company name on the card.
Listes Charger(const QList<Lien>& liens, const Carte& carte);

// The address of a line: from its 50th character on, trimmed.
QString AdresseDeLigne(const QString& ligne);
// The address a company line opens, and a contact line.
QString AdresseSociete(const QString& ligne, const Carte& carte);
QString AdresseContact(const QString& ligne, const Carte& carte);

// The web site without "http://" or "https://"; the domain, the site's host
// without its leading "www.".
QString SiteSansSchema(const QString& site);
QString Domaine(const QString& site);

}  // namespace LiensCapture
