#include "import/IntegrationTexte.h"

#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/IndexNomsSocietes.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "import/ContactsImport.h"
#include "import/EnregistrementImport.h"
#include "import/EnregistrementsTexte.h"
#include "import/EvenementsImport.h"
#include "import/SocietesImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <optional>

namespace Reprise {

namespace {

constexpr qsizetype kDebutRapport = 30;

// The record in its savepoint: written whole, or rolled back with its
// report line saying so.
void Ecrire(ContexteIntegration& contexte, EnregistrementImport& e) {
  if (!contexte.base.Debuter()) {
    e.echec = true;
    return;
  }
  SocietesImport::Traiter(contexte, e);
  if (!e.echec && !e.societeCreee) ContactsImport::Traiter(contexte, e);
  if (!e.echec) EvenementsImport::Traiter(contexte, e);
  if (e.echec || !contexte.base.Valider()) {
    if (contexte.base.Profondeur() > 1) contexte.base.Annuler();
    e.echec = true;
  }
}

}  // namespace

QString MessageInterruption(int traites) {
  return Traduire(QStringLiteral("traitement interrompu,")) + QStringLiteral("  ") + QString::number(traites) + u' ' +
         Traduire(QStringLiteral("contacts intégrés"));
}

ResultatIntegration IntegrerTexte(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages) {
  ResultatIntegration resultat;
  std::optional<ContexteIntegration> prepare = PreparerIntegration(base, etat, reglages, resultat);
  if (!prepare) return resultat;
  ContexteIntegration& contexte = *prepare;

  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  LecteurEnregistrements lecteur(etat.Fic, etat.EncodageFic);
  if (!lecteur.Ouvert()) {
    resultat.issue = IssueIntegration::FichierIllisible;
    resultat.message = QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(etat.Fic);
    return resultat;
  }
  if (etat.EnteteCols == u"Oui" && !lecteur.Fin()) lecteur.Suivant();

  int ligne = 1;
  int dansTransaction = 0;
  QElapsedTimer duree;
  // The records of one transaction; the keys of the companies they add are
  // indexed at its end.
  std::optional<IndexNomsSocietes::TransactionGroupee> lot;
  auto valider = [&] {
    if (!lot) return true;
    const bool ok = lot->Valider();
    lot.reset();
    return ok;
  };
  auto echecBase = [&] {
    resultat.issue = IssueIntegration::EchecBase;
    resultat.message = QStringLiteral(
                           "L'enregistrement dans la base de données a échoué : les lignes lues depuis la "
                           "dernière validation n'ont pas été intégrées (%1 lignes traitées).")
                           .arg(resultat.traites);
    return resultat;
  };
  while (!lecteur.Fin()) {
    if (!lot) {
      if (reglages.pomper) reglages.pomper();
      if (etat.Interruption) {
        resultat.issue = IssueIntegration::Interrompue;
        resultat.message = MessageInterruption(resultat.traites);
        return resultat;
      }
      lot.emplace(base);
      if (!lot->EstOuverte()) return echecBase();
      // The time of the rows written: that of their transaction (at most a
      // quarter of a second), read once and not at every record.
      contexte.maintenant = Horloge::MaintenantTexteBase();
      duree.start();
      dansTransaction = 0;
    }
    const QString lu = lecteur.Suivant();
    if (reglages.progression) reglages.progression(resultat.traites + 1, lecteur.Part());
    EnregistrementImport e;
    e.cellules = Cellules(lu, etat.Separateur);
    e.texte = e.cellules.join(etat.Separateur);
    e.v = Valeurs(e.cellules, contexte.colonnes);
    resultat.compteRendu += QString::number(ligne);
    // A record of empty cells is passed over: it would match every contact
    // without an address.
    if (!e.v.vide) {
      resultat.compteRendu += u' ' + lu.left(kDebutRapport);
      Ecrire(contexte, e);
      resultat.compteRendu += e.echec ? kTexteErreurLigne : e.issues;
    }
    ++resultat.traites;
    ++ligne;
    resultat.compteRendu += QStringLiteral("\r\n");
    if (++dansTransaction >= reglages.enregistrementsParTransaction || duree.elapsed() >= reglages.dureeTransactionMs)
      if (!valider()) return echecBase();
  }
  if (!valider()) return echecBase();
  // A company without a name is known by its contact.
  (void)base.Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = NomContact, DtMAJ = ? WHERE RaisonSociale = ''"),
                      {Horloge::MaintenantTexteBase()});
  resultat.issue = IssueIntegration::Terminee;
  resultat.message = QStringLiteral("traitement terminé");
  return resultat;
}

}  // namespace Reprise
