// The live reading of a quick entry, shown under the box while the user
// types: date, time, type and assignee.

#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

namespace Evenements {

Apercu ApercuSaisie(const QString& texte, const QDateTime& maintenant) {
  Apercu apercu;
  const qsizetype longueur = texte.size();
  apercu.gris = longueur > 15 ? 0 : int(15 - longueur) * 17;
  if (longueur <= 2) return apercu;
  QString date = InterpreterDate(texte, maintenant);
  QString heure = InterpreterHeure(texte, maintenant);
  if (date == kTexteSansDate) {
    date = QStringLiteral("Tâche à faire :");
    heure.clear();
  }
  QString assigne = Principale::Utilisateur();
  if (texte.startsWith(u'@')) {
    QString mots = texte;
    mots.replace(u',', u' ');
    // In proper-name casing the capital falls on the at sign, which goes.
    assigne = TraitementChaines::NomPropre(mots.section(u' ', 0, 0)).mid(1);
  }
  apercu.legende = date + u' ' + heure + u' ' + TypeEvenement(texte) + QStringLiteral(" [") + assigne + u']';
  return apercu;
}

}  // namespace Evenements
