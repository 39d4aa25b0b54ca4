/*
 * Answers whether the current user may do something, from two sources: the flags in
 * Principale::Droits and the service named in an owner's settings row. DroitAccorde and the
 * visibility tests reach the flags through Habilitation, which reads the shared string afresh on
 * each call, so a change to it takes effect at once. DroitModifSociete compares an owner with the
 * user's service, first on the text alone, then through Societes or Utilisateurs. Visible joins
 * both: the service rule first, then the ownership rule.
 */
#include "core/Droits.h"

#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

namespace {

const QString kDroitsParDefaut = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1");
const QString kLigneService = QStringLiteral("MonService=");

// Service named in an owner's own settings; nullopt when none of the owner's
// rows names one.
std::optional<QString> ServiceDe(Base& base, const QString& proprietaire) {
  for (Enregistrements e = base.OuvrirEnregistrements(
           QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Utilisateur = ?"), {proprietaire});
       !e.EstFin(); e.Suivant()) {
    const QString texte = e.Texte(QStringLiteral("Parametres"));
    const qsizetype debut = texte.indexOf(kLigneService);
    if (debut < 0) continue;
    const qsizetype depuis = debut + kLigneService.size();
    const qsizetype fin = texte.indexOf(QStringLiteral("\r\n"), depuis);
    // A last line without a line break gives fin = -1, and mid with -1 takes the rest of the text.
    return texte.mid(depuis, fin < 0 ? -1 : fin - depuis);
  }
  return std::nullopt;
}

// An owner whose settings name no service is refused, while an empty service line accepts. The
// match is a prefix without regard to case: a user of "Vente" reaches an owner whose service is
// "Ventes Nord", but not the reverse.
bool ServiceAccepte(Base& base, const QString& proprietaire, const QString& service) {
  const std::optional<QString> sien = ServiceDe(base, proprietaire);
  if (!sien) return false;
  return sien->isEmpty() || sien->toLower().startsWith(service.toLower());
}

}  // namespace

QString LibelleDroit(Droit droit) {
  // Indexed by the value of Droit: a right added to the enum needs its label at the same place
  // here.
  static const char* const kLibelles[NombreDroits] = {
      "Création - MAJ des contacts",
      "Suppression des contacts",
      "Création - MAJ des évènements",
      "Suppression des évènements",
      "Impression de la liste des contacts",
      "Export des données",
      "Campagnes de communication",
      "Statistiques",
      "Création- modification des modèles",
      "Calendrier - Planning",
      "Prospection Internet",
      "Fonctions d'administration",
      "Consultation informations d'autrui",
      "Visibilité restreinte au service",
  };
  return QString::fromUtf8(kLibelles[static_cast<int>(droit)]);
}

namespace {

// Flag n of the stored rights string.
bool DrapeauAccorde(int n) {
  if (Principale::Droits.isEmpty()) Principale::Droits = kDroitsParDefaut;
  const QStringList drapeaux = Principale::Droits.split(u';');
  // value() gives an empty text past the end, so a string too short for the right grants it: with
  // "1;0", right 1 is refused and right 5 granted.
  const QString drapeau = drapeaux.value(n);
  return drapeau.isEmpty() || drapeau == u"1";
}

}  // namespace

bool Habilitation(Droit droit) { return DrapeauAccorde(static_cast<int>(droit)); }

bool DroitModifSociete(const QString& proprietaire) {
  const QString service = Principale::MonService();
  const QString utilisateur = Principale::Utilisateur();
  if (proprietaire.isEmpty() || proprietaire == u"-1" || proprietaire == u"Tous" || service.isEmpty() ||
      proprietaire.toLower().contains(service.toLower()))
    return true;

  auto base = OuvrirBase();
  if (!base) return false;

  bool estNombre = false;
  const qlonglong num = proprietaire.trimmed().toLongLong(&estNombre);
  if (estNombre && num > 0) {
    Enregistrements societe = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {num});
    // A failed read refuses, whereas a number that matches no company accepts.
    if (societe.Erreur().EstErreur()) return false;
    if (societe.EstFin()) return true;
    const QString titulaire = societe.Texte(QStringLiteral("Proprietaire"));
    societe.Fermer();
    if (titulaire.isEmpty() || titulaire.startsWith(service) || titulaire == utilisateur) return true;
    return ServiceAccepte(*base, titulaire, service);
  }

  if (proprietaire.toLower() == utilisateur.toLower()) return true;
  return ServiceAccepte(*base, proprietaire, service);
}

bool DroitAccorde(Droit droit, const QString& refus) {
  if (Habilitation(droit)) return true;
  AfficherMessage(refus, 0);
  return false;
}

namespace VisibiliteSociete {

bool ServiceAdmis(const QString& proprietaire, const std::function<bool(const QString&)>& serviceAccepte) {
  return Habilitation(Droit::VisibiliteService) || proprietaire.isEmpty() || serviceAccepte(proprietaire);
}

bool ProprietaireAdmis(const QString& proprietaire, const QString& categorie) {
  if (proprietaire.isEmpty() || proprietaire.compare(Principale::Utilisateur(), Qt::CaseInsensitive) == 0) return true;
  if (TraitementChaines::ValeurEnTete(proprietaire) <= 0 && TraitementChaines::NormaliserTexte(categorie) == kContactsPrives)
    return false;
  return Habilitation(Droit::ConsultationAutrui);
}

bool Visible(const QString& proprietaire, const QString& categorie) {
  return ServiceAdmis(proprietaire) && ProprietaireAdmis(proprietaire, categorie);
}

}  // namespace VisibiliteSociete
