/*
 * Small stateless rules that turn the texts, colours and cell numbers of the agenda panel into
 * values its commands can use.
 */
#include "agenda/CommandesAgenda.h"

#include "agenda/ListeDuJour.h"

#include <cmath>

namespace Agenda {

bool PeutMarquerRealise(const QString& titre, const QColor& couleurTexte) {
  // rgb() compares the opaque 8-bit colour, so neither alpha nor the colour model of the QColor
  // matters.
  return !titre.contains(QStringLiteral("récurrent")) && couleurTexte.rgb() != kCouleurRealisee.rgb();
}

int NumeroDeBoite(const QString& texte) {
  bool lu = false;
  const double valeur = texte.trimmed().toDouble(&lu);
  if (!lu || !std::isfinite(valeur) || std::abs(valeur) > 2147483647.0) return 0;
  return static_cast<int>(std::lround(valeur));
}

std::optional<QString> SocieteDuTitre(const QString& titre) {
  // "ABC - Appel" gives p = 4 and "ABC "; "AB - Appel" gives p = 3 and no company.
  const qsizetype p = titre.indexOf(QStringLiteral(" - ")) + 1;
  if (p <= 3) return std::nullopt;
  return titre.left(p);
}

QString SocieteDeLaTache(const QString& texte) {
  const qsizetype p = texte.indexOf(QStringLiteral(" - ")) + 1;
  // "ABCD - Appel" gives p = 5 and "ABCD -".
  return p > 0 ? texte.left(p + 1) : texte.left(1);
}

QDate JourDeLaCellule(const QDate& premierJour, int decalage, int cellule) {
  // With an offset of 5, cell 6 is day 1; cell 5 falls in the month before and is refused below.
  const QDate jour = premierJour.addDays(cellule - decalage - 1);
  if (!jour.isValid() || jour.month() != premierJour.month() || jour.year() != premierJour.year()) return {};
  return jour;
}

QList<ElementUtilisateur> ElementsMenuUtilisateurs(const QStringList& utilisateurs, const QString& utilisateurAffiche) {
  QList<ElementUtilisateur> elements;
  for (int i = 0; i < utilisateurs.size(); ++i)
    if (utilisateurs.at(i).size() >= 2) elements.append({i, utilisateurs.at(i), utilisateurs.at(i) == utilisateurAffiche});
  return elements;
}

}  // namespace Agenda
