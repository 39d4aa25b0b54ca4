#pragma once
// The eleven icons of the menu band: caption, the right a click needs and
// the window it brings to the front.

#include <QString>
#include <array>

namespace Icones {

constexpr int Nombre = 11;
constexpr int Options = 0;
constexpr int Edition = 10;
// No right needed.
constexpr int SansDroit = -1;

struct Icone {
  const char16_t* libelle;
  int droit;  // index for Habilitation, or SansDroit
  const char16_t* fenetre;
};

inline constexpr std::array<Icone, Nombre> Table = {{
    {u"Options", SansDroit, u"MenuSysteme"},
    {u"SUIVI", SansDroit, u"FormProspect"},
    {u"PLANIFICATION", 9, u"FormNewCal"},
    {u"COMMUNICATION", 6, u"FormMailing"},
    {u"PROSPECTION", 10, u"FormNewWeb"},
    {u"SUPERVISION", 7, u"FormStats"},
    {u"FINANCIER", SansDroit, u"FormFinance"},
    {u"AFFAIRES", SansDroit, u"FormAffaires"},
    {u"MODELES", 8, u"FormNewModeles"},
    {u"REPORTING", 5, u"FormReporting"},
    {u"EDITION", SansDroit, u"FormPopMenu"},
}};

inline QString Libelle(int index) { return QString::fromUtf16(Table.at(index).libelle); }
inline QString Fenetre(int index) { return QString::fromUtf16(Table.at(index).fenetre); }

// Picture file of an icon in the install folder's images ("NewMenu3H.bmp");
// the "-120" set is chosen where the picture is loaded.
inline QString FichierImage(int index, bool eclaire) {
  return QStringLiteral("NewMenu") + QString::number(index) + (eclaire ? QStringLiteral("H.bmp") : QStringLiteral(".bmp"));
}

}  // namespace Icones
