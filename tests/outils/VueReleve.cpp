// The bottom bar during a real mailbox run against a local dovecot, for a
// person to look at: outil_releve <folder>. The bar is grabbed when the run
// shows "Récupération Email (1/2)" (<folder>/releve-barre.png); the window
// then stays open with the end of the run until closed, or for <secondes>
// seconds when a third argument gives them.

#include "PairPop3.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/ContexteEcrans.h"
#include "mail/ReleveurPop3.h"
#include "shell/FormBasDePage.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  qputenv("TEMP", QFile::encodeName(dossier));
  Principale::Chemin = dossier;
  Principale::CheminInitial = dossier;
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  QDir().mkpath(Chemins::DossierEmails());

  PairPop3 pair;
  if (!pair.Pret()) {
    std::fprintf(stderr, "%s\n", qPrintable(pair.Erreur()));
    return 1;
  }
  pair.Livrer(CourrielPop3(QStringLiteral("Relance d'impayé – « Lambert & Fils »")));
  pair.Livrer(CourrielPop3(QStringLiteral("Vœux de fin d'année")));
  Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QString::fromLatin1(PairPop3::kUtilisateur);
  Principale::Champ(QStringLiteral("MotDePasse"))->texte = QString::fromLatin1(PairPop3::kMotDePasse);
  Principale::Champ(QStringLiteral("POP3"))->texte = QStringLiteral("localhost");
  Principale::Champ(QStringLiteral("PorPOP"))->texte = QString::number(pair.Port());
  ReglagesReception::Courants().fichierAutorites = pair.Certificat();

  Fenetres::Enregistrer(NomsShell::FormBasDePage::Nom, [] { return new FormBasDePage; });
  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Brennix – relevé du courrier"));
  auto* disposition = new QVBoxLayout(&fenetre);
  disposition->addStretch();
  QWidget* bas = Fenetres::Charger(NomsShell::FormBasDePage::Nom);
  disposition->addWidget(bas);
  fenetre.resize(1200, 160);
  fenetre.show();

  QString pop3, port;
  qint32 taille = 0;
  ReleveurPop3 releve(pop3, port, taille);
  QObject::connect(&releve, &ReleveurPop3::Info, [&](const QString& texte) {
    if (texte.startsWith(QStringLiteral("Récupération Email (1/2)")))
      fenetre.grab().save(dossier + QStringLiteral("/releve-barre.png"));
  });
  QTimer::singleShot(500, &releve, &ReleveurPop3::Demarrer);
  if (argc > 2) QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &application, &QApplication::quit);
  return application.exec();
}
