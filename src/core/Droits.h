#pragma once
// User rights.

#include <QString>
#include <functional>

// The fourteen rights of a user, flag n of Principale::Droits for right n,
// in the order of the settings dialog's list of rights.
enum class Droit : int {
  CreationContacts = 0,
  SuppressionContacts = 1,
  CreationEvenements = 2,
  SuppressionEvenements = 3,
  ImpressionListe = 4,
  ExportDonnees = 5,
  Campagnes = 6,
  Statistiques = 7,
  Modeles = 8,
  Calendrier = 9,
  ProspectionInternet = 10,
  Administration = 11,
  ConsultationAutrui = 12,
  VisibiliteService = 13,
};
inline constexpr int NombreDroits = 14;

// The right's label in the settings dialog ("Export des données").
QString LibelleDroit(Droit droit);

// Whether the current user holds the right: its flag (counted from 0) of
// Principale::Droits is granted, an empty flag counting as granted. An empty
// rights string first becomes the default of twenty-one granted flags.
bool Habilitation(Droit droit);

// What a command says to a user without its right.
inline const QString kDroitsInsuffisants = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
// What a user is told when a screen or function needs a right they lack.
inline const QString kRefusAcces = QStringLiteral("Vous n'avez pas accès à cette fonctionnalité");
// The export's own refusal (right 5).
inline const QString kRefusExport = QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu");
// Whether the current user holds the right; without it, says refus and
// answers false. A guarded command asks it where it runs, whatever menu,
// button or key reached it.
bool DroitAccorde(Droit droit, const QString& refus = kDroitsInsuffisants);

// Whether the current user may see and act on what the owner holds: a login,
// a service name, "Tous", "-1", empty, or a company number. A user who belongs
// to a service is restricted to the companies, users and services of it.
bool DroitModifSociete(const QString& proprietaire);

// Who may see a company: the one rule of the company tree and the card.
namespace VisibiliteSociete {
inline const QString kContactsPrives = QStringLiteral("CONTACTS PRIVES");
// With right 13 refused, a company whose owner is outside the user's service
// (serviceAccepte, DroitModifSociete by default) is left out altogether.
bool ServiceAdmis(const QString& proprietaire,
                  const std::function<bool(const QString&)>& serviceAccepte = DroitModifSociete);
// A company of the user's own, or of nobody, is seen; another's needs right
// 12, and is never seen in "CONTACTS PRIVES" unless its owner is a number.
bool ProprietaireAdmis(const QString& proprietaire, const QString& categorie);
// Both.
bool Visible(const QString& proprietaire, const QString& categorie);
}  // namespace VisibiliteSociete
