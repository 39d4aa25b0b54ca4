// ControleBX and AideBX under a real display, for a person to look at, on a
// workstation of its own in a temporary folder:
//   outil_vitrine_outils controle <secondes>   the window on a redirected
//       database with accents, apostrophes and « », then its compaction
//       window part-way (half the free pages given back), three workstations
//   outil_vitrine_outils aide <site> <secondes>  AideBX on that site
//       (an empty site: the offline copy)

#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/PresenceBase.h"
#include "core/ReglagesInstallation.h"
#include "core/Chemins.h"
#include "remote/BoutonDNL.h"
#include "remote/RepondeurSysteme.h"
#include "tools/AideBX.h"
#include "tools/FormCompacter.h"
#include "tools/FormControleBX.h"
#include "tools/LienControle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void Ecrire(const QString& chemin, const QString& texte) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  Fichiers::EcrireFichier(chemin, texte, 0);
}

void Taille(const QString& chemin, qint64 octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile fichier(chemin);
  if (fichier.open(QIODevice::ReadWrite)) fichier.resize(octets);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QTemporaryDir poste;
  for (const char* variable : {"ProgramData", "ALLUSERSPROFILE", "TEMP", "APPDATA"}) {
    const QString dossier = poste.path() + u'/' + QString::fromLatin1(variable);
    QDir().mkpath(dossier);
    qputenv(variable, QFile::encodeName(dossier));
  }
  QApplication application(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controle");
  const int secondes = QString::fromLocal8Bit(argv[argc - 1]).toInt() > 0 ? QString::fromLocal8Bit(argv[argc - 1]).toInt() : 20;
  DefinirRepondeur(std::make_shared<remote::RepondeurSysteme>(QStringLiteral("ControleBX")));

  std::unique_ptr<controlebx::FormControleBX> controle;
  std::unique_ptr<aidebx::AideBX> aide;
  if (mode == u"aide") {
    ReglagesInstallation::Forcer(QStringLiteral("SiteEditeur"), argc > 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    aide = std::make_unique<aidebx::AideBX>();
    aide->Form_Load();
  } else {
    // The program's own data folder on this workstation, redirected to a share.
    const QString produit = DossierProduit();
    Ecrire(produit + QStringLiteral("/Brennix.dat"), QString());
    const QString partage = poste.path() + QStringLiteral("/Partage « Équipe » de l'été");
    Ecrire(produit + QStringLiteral("/redirection.txt"), partage);
    const QString base = partage + QStringLiteral("/Brennix.dat");
    Taille(base, 48700000);
    const QString presence = PresenceBase::Dossier(base);
    Ecrire(presence + QStringLiteral("/ACCUEIL-4242.txt"), QStringLiteral("ACCUEIL Zoé d'Arcy"));
    Ecrire(presence + QStringLiteral("/COMPTA-77.txt"), QStringLiteral("COMPTA Jean-Noël L'Hôte"));
    Ecrire(presence + QStringLiteral("/PORTABLE-9.txt"), QStringLiteral("PORTABLE « invité »"));
    controle = std::make_unique<controlebx::FormControleBX>();
    controle->move(40, 40);
    controle->show();
    controle->Form_Load();
    // A compaction program of the showcase's own: half the work, then it waits.
    const QString programme = poste.path() + QStringLiteral("/compacteur");
    Ecrire(programme, QStringLiteral("#!/bin/sh\necho liberation 1 2\nsleep 120\n"));
    QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, programme);
    QTimer::singleShot(1500, [&controle, base] {
      Q_EMIT controle->Label4()->Click();
      controlebx::FormCompacter* compacteur = controle->Compacteur();
      if (!compacteur) return;
      compacteur->move(640, 120);
      Q_EMIT compacteur->BoutonDNL1()->Click();
      compacteur->Timer1()->stop();
      for (int i = 0; i < 6; ++i) QTimer::singleShot(150 * i, compacteur, &controlebx::FormCompacter::Timer1_Timer);
    });
  }
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
