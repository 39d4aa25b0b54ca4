#pragma once
// Saving the contact card: a new contact gets every column; a known one
// only the columns the user changed since the card was loaded, so that what
// another workstation saved meanwhile in the others is kept.

#include <QMap>
#include <QString>

class Base;

namespace SauvegardeContact {

// Column of Contacts -> text, as the card holds it (Remarques with CR LF).
using Valeurs = QMap<QString, QString>;

struct Resultat {
  bool ok = false;
  // Why it failed, for the user.
  QString cause;
  // The contact's number, the new one for a new contact.
  qint64 num = 0;
};

// num <= 0: a new contact of company numSoc. The texts are saved trimmed;
// DtMAJ takes the time of the save.
Resultat Enregistrer(Base& base, qint64 numSoc, qint64 num, const Valeurs& chargees, const Valeurs& saisies);

}  // namespace SauvegardeContact
