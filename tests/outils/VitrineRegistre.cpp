// The company screen in search mode after a search of the company register,
// for a person to look at: outil_vitrine_registre <folder> <register address>
// <search text> [<secondes>]. The launch node is clicked as the mouse does
// it; the window stays open until closed, or for <secondes> seconds.

#include "companies/FormProspect.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "import/FenetresImport.h"
#include "reporting/FenetresRapports.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

void Cliquer(QTreeWidget& arbre, QTreeWidgetItem& noeud) {
  arbre.scrollToItem(&noeud);
  const QPointF point = arbre.visualItemRect(&noeud).center();
  QWidget* zone = arbre.viewport();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, point, zone->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(zone, &evenement);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 4) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  qputenv("TEMP", QFile::encodeName(dossier));
  Principale::Chemin = dossier;
  Principale::CheminInitial = dossier;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  Principale::Public.DefinirTexte(QStringLiteral("AdresseRegistre"), QString::fromLocal8Bit(argv[2]));
  EnregistrerFenetresRapports();
  EnregistrerFenetresImport();

  FormProspect ecran;
  ecran.resize(1100, 760);
  ecran.move(20, 20);
  ecran.show();
  ecran.Recherche()->setText(QString::fromLocal8Bit(argv[3]));
  ecran.InitListe();
  if (QTreeWidgetItem* lancement = Arbres::NoeudDeCle(*ecran.Liste(), QStringLiteral("rech")))
    Cliquer(*ecran.Liste(), *lancement);
  if (argc > 4) QTimer::singleShot(QString::fromLocal8Bit(argv[4]).toInt() * 1000, &application, &QApplication::quit);
  return application.exec();
}
