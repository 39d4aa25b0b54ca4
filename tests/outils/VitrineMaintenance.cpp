// The maintenance links of the settings dialog's system page over the main
// window, on messy data, for a person to look at:
// outil_vitrine_maintenance titres|doublons <secondes> [marqueur].
// titres: "Opérations de maintenance" clicked and confirmed; the run holds
// still for a few seconds once the status line reads "Maintenance : Titres"
// (the marker file is written then). doublons: "Dédoublonner les évènements"
// clicked and confirmed; the closing box with its counts stays open.

#include "PosteCaptures.h"
#include "automation/ModMaintenance.h"
#include "automation/NomsAutomation.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "settings/FormParametres.h"
#include "shell/FormMsgBox.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// Confirms the link's question itself and shows every other message in the
// program's real box.
class RepondeurVitrine : public Repondeur {
 public:
  int Repondre(const QString& texte, int style) override {
    if (style == 1) return Reponse::Ok;
    return m_boite.Repondre(texte, style);
  }

 private:
  RepondeurFormMsgBox m_boite;
};

void Remplir(Base& base) {
  const QString hier = Horloge::Aujourdhui().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  (void)base.Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale, CP, Telephone, Email, NomContact) VALUES "
      "(1, 'L''Atelier « Zoé » SARL', '29200', '', '', 'Le Gall'), (2, 'Crêperie d''Armor', NULL, NULL, NULL, NULL), "
      "(3, 'PARTICULIER Dupré-Noël', '', '02 98 00 00 00', 'contact@dupre.fr', '')"));
  (void)base.Executer(QStringLiteral(
      "INSERT INTO Contacts (NumSoc, Nom, Prenom, Telephone, Email, Titre, Remarques) VALUES "
      "(1, 'Zoé Le Gall', '', '06 12 34 56 78', 'zoe.legall@atelier.bzh', '', 'Mme; à rappeler'), "
      "(1, 'Zoé Le Gall', '', '0612345678', 'zoe.legall@atelier.bzh', '', NULL), "
      "(2, 'M. Yann Kerjean', NULL, NULL, NULL, '', 'Directeur « commercial »'), "
      "(3, 'Dupré-Noël', 'Hélène', '', '', NULL, '')"));
  for (const char* heure : {"10:05:00", "10:40:00", "14:10:00"})
    (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES (1, ?, 'jdupont', ?)"),
                        {QString(hier + u' ' + QLatin1String(heure)), QStringLiteral("Appel « relance » de l'Atelier")});
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("titres");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  const QString marqueur = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  QDir().mkpath(poste.path() + QStringLiteral("/TEMP"));
  DefinirRepondeur(std::make_shared<RepondeurVitrine>());
  DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  Remplir(*base);
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  bool arrete = false;
  ModMaintenance::DefinirSuiviAvis([&arrete, marqueur](const QString& texte) {
    if (arrete || texte != u"Maintenance : Titres") return;
    arrete = true;
    // The notice reaches the bar just after this hook: shown here first.
    Fenetres::Appeler(QString::fromLatin1(NomsShell::FormBasDePage::Nom), NomsShell::FormBasDePage::AfficherInfo, texte);
    if (!marqueur.isEmpty()) {
      QFile f(marqueur);
      (void)f.open(QIODevice::WriteOnly);
    }
    QEventLoop attente;
    QTimer::singleShot(6000, &attente, &QEventLoop::quit);
    attente.exec();
  });
  QTimer::singleShot(1500, [mode] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* dialogue = qobject_cast<FormParametres*>(Fenetres::AuPremierPlan(QStringLiteral("FormParametres")));
    if (!dialogue) return;
    dialogue->AfficherParam(14);
    QTimer::singleShot(500, dialogue, [dialogue, mode] {
      if (mode == u"doublons")
        dialogue->Label12_Click();
      else
        dialogue->Label14_Click();
    });
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
