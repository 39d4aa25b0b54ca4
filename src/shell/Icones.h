#pragma once
// The eleven icons of the menu band: caption, the right a click needs and
// the window it brings to the front.

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Droits.h"
#include "import/NomsImport.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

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
  const char* fenetre;
};

inline constexpr std::array<Icone, Nombre> Table = {{
    {u"Options", SansDroit, NomsShell::MenuSysteme::Nom},
    {u"SUIVI", SansDroit, NomsSocietes::FormProspect::Nom},
    {u"PLANIFICATION", Droit::Calendrier, NomsAgenda::FormNewCal::Nom},
    {u"COMMUNICATION", Droit::Campagnes, NomsVentes::FormMailing::Nom},
    {u"PROSPECTION", Droit::ProspectionInternet, NomsImport::FormNewWeb::Nom},
    {u"SUPERVISION", Droit::Statistiques, NomsRapports::FormStats::Nom},
    {u"FINANCIER", SansDroit, NomsVentes::FormFinance::Nom},
    {u"AFFAIRES", SansDroit, NomsVentes::FormAffaires::Nom},
    {u"MODELES", Droit::Modeles, NomsModeles::FormNewModeles::Nom},
    {u"REPORTING", Droit::ExportDonnees, NomsRapports::FormReporting::Nom},
    {u"EDITION", SansDroit, NomsShell::FormPopMenu::Nom},
}};

inline QString Libelle(int index) { return QString::fromUtf16(Table.at(index).libelle); }
inline QString Fenetre(int index) { return QString::fromUtf8(Table.at(index).fenetre); }

// Picture file of an icon in the install folder's images ("NewMenu3H.bmp");
// the "-120" set is chosen where the picture is loaded.
inline QString FichierImage(int index, bool eclaire) {
  return QStringLiteral("NewMenu") + QString::number(index) + (eclaire ? QStringLiteral("H.bmp") : QStringLiteral(".bmp"));
}

}  // namespace Icones
