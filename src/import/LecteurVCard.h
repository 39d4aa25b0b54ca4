#pragma once
// The first card of a vCard file, read by the rules of the format as real
// programs write it (2.1, 3.0 and 4.0): byte order marks, UTF-8 or the
// Windows code page, folded lines, quoted-printable values with their
// character set and soft line breaks, base64 values read over, group
// prefixes, parameters in both forms, escaped text. Gives the ten values the
// import uses; a value the card does not set stays absent.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Reprise {

struct CarteVCard {
  // N (its components joined by ";") or FN, whichever comes last.
  std::optional<QString> nom;
  std::optional<QString> organisation;  // the first component of ORG
  std::optional<QString> titre;
  std::optional<QString> telTravail, telMobile, telAutre;
  std::optional<QString> url;
  // ADR's components: 0 post-office box, 1 extended address, 2 street,
  // 3 locality, 4 region, 5 postal code, 6 country.
  std::optional<QStringList> adresse;
  // The EMAIL marked preferred, else the last one.
  std::optional<QString> email;
  std::optional<QString> note;
};

CarteVCard LireVCard(const QByteArray& octets);

}  // namespace Reprise
