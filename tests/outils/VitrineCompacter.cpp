// The compaction dialog over the main window under a real display, for a
// person to look at: a database of about 48 MB, two workstations holding it,
// then a compaction part-way (a third of the free pages given back), or one
// that failed (a full disk) with the dialog's closing message.
// usage: outil_vitrine_compacter <secondes> [pendant|echec]

#include "PosteCaptures.h"
#include "automation/FormCompacter.h"
#include "automation/FormProcessus.h"
#include "automation/NomsAutomation.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/PresenceBase.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "shell/Demarrage.h"
#include "shell/FormMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const int secondes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 12;
  const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  QDir().mkpath(poste.path() + QStringLiteral("/TEMP"));
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  // About 48 MB of journal.
  (void)base->Executer(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 46000) "
      "INSERT INTO Evenements (NumSoc, Detail) SELECT i, printf('%.1000c', 'x') FROM n"));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  QDir().mkpath(PresenceBase::Dossier(fichier));
  QFile autre(PresenceBase::Dossier(fichier) + QStringLiteral("/ACCUEIL-4242.txt"));
  if (autre.open(QIODevice::WriteOnly)) autre.write(QStringLiteral("ACCUEIL Zoé d'Arcy\r\n").toLatin1());
  autre.close();
  EnregistrerFenetresAutomation();
  // A compaction program of the showcase's own: a third of the work, then
  // it waits, or it fails as on a full disk.
  const QString programme = poste.path() + QStringLiteral("/compacteur");
  {
    QFile script(programme);
    if (script.open(QIODevice::WriteOnly))
      script.write(mode == u"echec" ? "#!/bin/sh\necho liberation 1 3\nsleep 2\necho 'le disque est plein' >&2\nexit 1\n"
                                    : "#!/bin/sh\necho liberation 1 3\nsleep 120\n");
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  ModeleCompacter::DefinirProgramme(programme);
  QTimer::singleShot(1500, [mode] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* dialogue = qobject_cast<FormCompacter*>(Fenetres::AuPremierPlan(NomsAutomation::FormCompacter::Nom));
    if (!dialogue || mode.isEmpty()) return;
    dialogue->BoutonDNL1_Click();
    for (int i = 0; i < 5; ++i) QTimer::singleShot(200 * i, dialogue, &FormCompacter::Timer1_Timer);
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
