#include "automation/ModMaintenance.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/TraitementChaines.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/SignalMaj.h"
#include "core/TraceProcessus.h"
#include "shell/NomsShell.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

QDateTime DebutDuJour() { return QDateTime(Horloge::Aujourdhui(), QTime(0, 0)); }

// The screens read again through a fresh connection what another
// workstation changed.
void FermerBasePartagee() { FermerConnexion(); }

std::function<bool(const QString&)>& SuppressionSignal() {
  static std::function<bool(const QString&)> supprimer;
  return supprimer;
}

}  // namespace

void EcrireCacheSocietes() {
  const QString cache = Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt"));
  if (cache.isEmpty()) return;
  const QFileInfo info(cache);
  if (info.exists() && info.lastModified() >= DebutDuJour().addDays(-3)) return;

  TraceProcessus::Ecrire(QStringLiteral("\r\n") + TraceProcessus::Ligne(QStringLiteral(" : Fichier Cache Societes")));
  auto base = OuvrirBase();
  if (!base) return;
  // A company without category is not listed (NULL compares as not
  // different); names in the order the screens list them.
  Enregistrements societes = base->OuvrirEnregistrements(QStringLiteral(
      "SELECT RaisonSociale FROM Societes WHERE RaisonSociale NOT LIKE 'PARTICULIER%' AND "
      "Categorie <> 'CONTACTS PRIVES' AND length(RaisonSociale) > 2 ORDER BY RaisonSociale COLLATE FRANCAIS"));
  QString noms;
  for (; !societes.EstFin(); societes.Suivant()) {
    // One name a line: a line break inside a name would make two.
    QString nom = societes.Texte(0);
    nom.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    noms += nom + QStringLiteral("\r\n");
  }
  societes.Fermer();
  if (!noms.isEmpty()) Fichiers::RemplacerTexte(cache, noms);
}

void VerifierMajBase() {
  const QString signal = Principale::Chemin + QStringLiteral("/maj.txt");
  const QFileInfo info(signal);
  if (!info.exists()) return;
  if (info.lastModified() > DebutDuJour()) {
    const SignalMaj::Champs champs = SignalMaj::Lire(Fichiers::LireFichier(signal));
    FermerBasePartagee();
    // Another program wrote the journal: the views that show it refresh
    // themselves as after a write here, the agenda panel only for the day
    // named. A signal that names no company (-1) leaves every company's
    // follow-up as it is.
    Q_EMIT Notificateur::Instance().JournalSignale(champs.societe > 0 ? champs.societe : -1, champs.evenement, champs.jour);
    // A company the background round changed (its category): its card and
    // the tree show it as it now is; 0, several companies.
    if (champs.societe >= 0) Q_EMIT Notificateur::Instance().SocieteModifiee(champs.societe);
  }
  // Still held by its writer: handled again at the next tick.
  if (SuppressionSignal()) SuppressionSignal()(signal);
  else QFile::remove(signal);
}

namespace ModMaintenance {
void DefinirSuppressionSignal(std::function<bool(const QString&)> supprimer) { SuppressionSignal() = std::move(supprimer); }
}  // namespace ModMaintenance

void PurgerMessages() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QDateTime maintenant = Horloge::Maintenant();
  auto il_y_a = [&](int jours) { return Horloge::TexteBase(maintenant.addDays(-jours)); };
  // Three statements one after the other: the first that fails ends the
  // purge, what the ones before it deleted stays deleted. A row without a
  // date matches no date condition ('' would sort before every date).
  const bool ok =
      base->Executer(QStringLiteral("DELETE FROM Messages WHERE DateHeure <> '' AND ((Type = 'SPAM' AND "
                                    "DateHeure < ?) OR (Type = 'NEWS' AND DateHeure < ?) OR DateHeure < ?)"),
                     {il_y_a(5), il_y_a(15), il_y_a(30)}) &&
      base->Executer(QStringLiteral("DELETE FROM Messages WHERE EmailExpediteur = '' AND EmailDestinataire = ''")) &&
      base->Executer(QStringLiteral("DELETE FROM Messages WHERE DateHeure > ?"), {il_y_a(-1)});
  FermerConnexion();
  if (!ok) return;
  if (!Principale::LigneDeCommande.isEmpty()) Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::Cacher);

  // Dot files (the hidden files of this system) are left alone.
  const QDir dossier(Chemins::DossierEmails());
  if (!dossier.exists()) return;
  const QDateTime limite = DebutDuJour().addDays(-5);
  for (const QFileInfo& fichier : dossier.entryInfoList(QDir::Files, QDir::Name)) {
    if (fichier.lastModified() < limite && !QFile::remove(fichier.absoluteFilePath())) return;
  }
}
