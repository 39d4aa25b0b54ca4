// The company card of a prospect that the filing of received mail created,
// in the main window, for a person to look at:
// outil_prospect_courrier <folder>. Under a display server the whole screen
// is saved too.

#include "PosteCaptures.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "companies/NomsSocietes.h"
#include "mail/NomsMail.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

// Stores one received message in a new workstation's database, has the mail screen file it, then
// shows the resulting company's card and saves it as a picture. The folders and the main window
// come first, then the message row, the CreactionProspect option, the filing and the reading back
// of the company number. The filing's ResultatMAJ goes to standard output. Exit codes are 2 for
// bad usage, 3 when the base does not open and 4 when the message is not inserted.
int main(int argc, char* argv[]) {
  // This has to come before QApplication, which picks its display platform when it is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage : outil_prospect_courrier <dossier>\n");
    return 2;
  }
  const QString sortie = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(sortie);
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  qputenv("SESSIONNAME", "RDP-Tcp#0");
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  Fenetres::Decharger(QStringLiteral("FormAccueil"));
  fenetre->showNormal();
  fenetre->resize(1580, 960);

  auto base = OuvrirBase();
  if (!base) return 3;
  // The values are bound to the question marks, so their apostrophes need no doubling, and the
  // date is one hour before the local time.
  const bool insere = base->Executer(
      QStringLiteral("INSERT INTO Messages (nomExpediteur, EmailExpediteur, Type, Sujet, Contenu, DateHeure, IP, MajBase) "
                     "VALUES (?, ?, '', ?, ?, datetime('now', 'localtime', '-1 hour'), ?, 0)"),
      {QStringLiteral("Hélène D'Arcy-Lefèvre"), QStringLiteral("helene.darcy@l-atelier-d-eloise.fr"),
       QStringLiteral("Demande de devis : rénovation de l'étage"),
       QStringLiteral("Bonjour,\r\n\r\nPourriez-vous m'envoyer un devis pour la rénovation ?\r\n\r\nHélène D'Arcy-Lefèvre\r\n"
                      "Gérante\r\nL'Atelier d'Éloïse\r\n12 rue de l'Église\r\n69002 Lyon\r\nTél. 04 72 00 11 22\r\n"),
       QStringLiteral("UIDL-0001-abcdef0123456789")});
  if (!insere) return 4;
  // This handle is released before the filing runs; a new one is opened afterwards to read the
  // result.
  base.reset();
  Principale::Perso.DefinirCoche(QStringLiteral("CreactionProspect"), 1);
  Fenetres::Charger(QString::fromLatin1(NomsMail::FormRecupMails::Nom));
  Fenetres::Appeler(QString::fromLatin1(NomsMail::FormRecupMails::Nom), NomsMail::FormRecupMails::MAJbaseCourrier);

  base = OuvrirBase();
  // The highest number is taken as the company just filed. Without a row max gives NULL, which
  // toInt reads as 0.
  const int societe = base->Valeur(QStringLiteral("SELECT max(Num) FROM Societes")).valeur.toInt();
  std::printf("%s\n", qPrintable(base->Valeur(QStringLiteral("SELECT ResultatMAJ FROM Messages")).valeur.toString()));
  fenetre->IconeMenu_Click(1);
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::AfficherItem, societe);
  // No event loop runs in this tool, so these rounds deliver the pending events and repaints
  // before the picture is taken.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  fenetre->grab().save(sortie + QStringLiteral("/prospect-courrier.png"));
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    ecran->grabWindow(0).save(sortie + QStringLiteral("/prospect-courrier-ecran.png"));
  // The windows are unloaded while the application and the temporary folder still exist, as both
  // are destroyed when main returns.
  Fenetres::DechargerTout();
  return 0;
}
