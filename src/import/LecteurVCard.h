#pragma once
// The cards of a vCard file, read by the rules of the format as real
// programs write it (2.1, 3.0 and 4.0): byte order marks, UTF-8 or the
// Windows code page, folded lines, quoted-printable values with their
// character set and soft line breaks, base64 values read over, group
// prefixes, parameters in both forms, escaped text. Gives the values the
// import uses; a value the card does not set stays absent.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Reprise {

struct CarteVCard {
  // The name shown: FN, else N's given, additional and family names.
  std::optional<QString> nom;
  // N by its components (family; given; additional; prefix; suffix): the
  // family name, and the given name followed by the additional ones.
  std::optional<QString> nomFamille, prenom;
  std::optional<QString> organisation;  // the first component of ORG
  std::optional<QString> titre;
  // The numbers by the TYPE values of their TEL (2.1 bare, 3.0 and 4.0
  // TYPE=, lists and quotes): CELL the mobile, FAX the fax, WORK the work
  // phone, any other the other phone; of several of a kind, the one marked
  // preferred, else the first.
  std::optional<QString> telTravail, telMobile, telAutre, fax;
  std::optional<QString> url;
  // ADR's components: 0 post-office box, 1 extended address, 2 street,
  // 3 locality, 4 region, 5 postal code, 6 country.
  std::optional<QStringList> adresse;
  // The EMAIL marked preferred, else the first one.
  std::optional<QString> email;
  std::optional<QString> note;
};

// Every card of the file, in order (a file without BEGIN:VCARD gives its one
// card).
QList<CarteVCard> LireVCards(const QByteArray& octets);
// The first card.
CarteVCard LireVCard(const QByteArray& octets);

}  // namespace Reprise
