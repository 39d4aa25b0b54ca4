// Starts the program's main window on the display of its environment, as
// brennix does, opens the inbox, then a composer from it, chooses the
// template "Relance" and clicks its pencil ("Modifier le modèle"). Once the
// window manager has had its say it prints
//   fenetres <main window id> <inbox window id>
// and waits for a line on its standard input before it ends: the test reads
// the window manager's stacking and active window meanwhile.
// usage: outil_modele_depuis_messagerie

#include "DemarrageOutil.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "mail/NomsMail.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

void Ecrire(const char* texte) {
  std::printf("%s\n", texte);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (EstInstanceDeFond(argc, argv)) return 0;
  QApplication application(argc, argv);
  PreparerCommeLeProgramme();
  QWidget* fenetre = DemarrerPrincipale();
  if (const auto base = OuvrirBase()) {
    if (!base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) "
                                       "VALUES ('Relance', 0, 'Relance', '<p>Bonjour</p>')")))
      Ecrire("erreur modele");
  }

  QWidget* messagerie = nullptr;
  QTimer::singleShot(2000, [&] {
    messagerie = Fenetres::AuPremierPlan(NomsMail::FormMessagerie::Nom);
    if (!messagerie) return Ecrire("erreur messagerie");
    QTimer::singleShot(1500, [&] {
      // What the inbox's "Nouveau" does: the composer comes over it.
      QWidget* composeur = Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
      if (!composeur) return Ecrire("erreur composeur");
      QTimer::singleShot(1500, [&, composeur] {
        auto* modele = composeur->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QWidget* crayon = composeur->findChild<QWidget*>(QStringLiteral("MEF13"));
        if (!modele || !crayon) return Ecrire("erreur crayon");
        modele->setText(QStringLiteral("Relance"));
        QTest::mouseClick(crayon, Qt::LeftButton);
        QTimer::singleShot(3000, [&] {
          std::printf("fenetres %llu %llu\n", static_cast<unsigned long long>(fenetre->winId()),
                      static_cast<unsigned long long>(messagerie->winId()));
          std::fflush(stdout);
        });
      });
    });
  });
  QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&entree, &QSocketNotifier::activated, &application, [&] { application.exit(0); });
  return application.exec();
}
