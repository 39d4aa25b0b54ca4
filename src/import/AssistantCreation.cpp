/*
 * Carries the company typed on the assistant's panel from the boxes to the database. The boxes are
 * read into a Saisie, the names are normalised and shown again, then CreationSociete::Creer does
 * the work and its outcome decides what the user sees: a message for a duplicate, or the company
 * number and a result text written into the boxes.
 */
#include "import/AssistantCreation.h"

#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "import/CreationSociete.h"
#include "import/ListeEmails.h"

#include <QWidget>

namespace {

QString Lire(const QWidget& assistant, const char* nom) { return BoitesEcrans::Lire(&assistant, QString::fromLatin1(nom)); }

}  // namespace

void CreerSocieteSaisie(QWidget& assistant) {
  CreationSociete::Saisie s;
  s.raisonSociale = Lire(assistant, "RaisonSociale");
  s.statutJuridique = Lire(assistant, "StatutJuridique");
  s.adresse1 = Lire(assistant, "Adresse1");
  s.adresse2 = Lire(assistant, "Adresse2");
  s.cp = Lire(assistant, "CP");
  s.ville = Lire(assistant, "Ville");
  // The parent company is read from the box named "Text2"; the other boxes bear nearly the same
  // name as their field.
  s.maisonMere = Lire(assistant, "Text2");
  s.siret = Lire(assistant, "Siret");
  s.naf = Lire(assistant, "Naf");
  s.telephone = Lire(assistant, "Telephone");
  s.ca = Lire(assistant, "CA");
  s.siteWeb = Lire(assistant, "SiteWeb");
  s.effectif = Lire(assistant, "Effectif");
  s.free1 = Lire(assistant, "Free1");
  s.nom = Lire(assistant, "Nom");
  s.prenom = Lire(assistant, "Prenom");
  s.fonction = Lire(assistant, "Fonction");
  s.email = Lire(assistant, "Email");
  // The box gives LF line ends; the journal keeps CR LF.
  s.texteAction = ListeEmails::AvecCRLF(Lire(assistant, "TexteAction"));
  // Done before both the display and the creation, so that the panel shows the names as they are
  // handed to Creer. When the base cannot be opened, the corrected names remain on the panel and
  // nothing else changes.
  CreationSociete::NormaliserNoms(s);
  BoitesEcrans::Ecrire(&assistant, QStringLiteral("Nom"), s.nom);
  BoitesEcrans::Ecrire(&assistant, QStringLiteral("Prenom"), s.prenom);
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const bool depuisNavigateur = Principale::EcranEnCours == u"4";
  const CreationSociete::Resultat r = CreationSociete::Creer(*base, s, depuisNavigateur);
  switch (r.issue) {
    case CreationSociete::Issue::Doublon:
      AfficherMessage(CreationSociete::kDoublon, 0);
      return;
    case CreationSociete::Issue::MiseAJour:
      BoitesEcrans::Ecrire(&assistant, QStringLiteral("NumSoc"), QString::number(r.numSoc));
      FermerBase();
      BoitesEcrans::Ecrire(&assistant, QStringLiteral("Resultat"), CreationSociete::kMiseAJourEffectuee);
      return;
    case CreationSociete::Issue::Creation:
      // Without a positive number the NumSoc box keeps its former content, while the creation is
      // still announced.
      if (r.numSoc > 0) BoitesEcrans::Ecrire(&assistant, QStringLiteral("NumSoc"), QString::number(r.numSoc));
      Fichiers::ViderCache();
      // The company screen's tree follows the creation itself.
      BoitesEcrans::Ecrire(&assistant, QStringLiteral("Resultat"), CreationSociete::kCreationEffectuee);
      return;
  }
}
