#pragma once
// The eleven icons of the menu band: caption, the right a click needs and
// the window it brings to the front.

#include "core/Droits.h"

#include <QString>
#include <array>
#include <optional>

namespace Icones {

constexpr int Nombre = 11;
constexpr int Options = 0;
constexpr int Edition = 10;
// No right needed.
inline constexpr std::optional<Droit> SansDroit = std::nullopt;

struct Icone {
  const char16_t* libelle;
  std::optional<Droit> droit;  // or SansDroit
  const char16_t* fenetre;
};

inline constexpr std::array<Icone, Nombre> Table = {{
    {u"Options", SansDroit, u"MenuSysteme"},
    {u"SUIVI", SansDroit, u"FormProspect"},
    {u"PLANIFICATION", Droit::Calendrier, u"FormNewCal"},
    {u"COMMUNICATION", Droit::Campagnes, u"FormMailing"},
    {u"PROSPECTION", Droit::ProspectionInternet, u"FormNewWeb"},
    {u"SUPERVISION", Droit::Statistiques, u"FormStats"},
    {u"FINANCIER", SansDroit, u"FormFinance"},
    {u"AFFAIRES", SansDroit, u"FormAffaires"},
    {u"MODELES", Droit::Modeles, u"FormNewModeles"},
    {u"REPORTING", Droit::ExportDonnees, u"FormReporting"},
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
