// A row of Telvane's push buttons on the window colour of its main window,
// for a look under a real display: at rest, one pressed and held, an icon
// button and the small ones; the pointer hovers over another (xdotool).
// usage: outil_vitrine_boutons_telvane

#include "remote/BoutonDNL.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Boutons de Telvane"));
  QPalette palette = fenetre.palette();
  palette.setColor(QPalette::Window, QColor(0xE0, 0xEA, 0xFF));
  fenetre.setPalette(palette);
  fenetre.setAutoFillBackground(true);
  auto* rangee = new QHBoxLayout(&fenetre);
  const QStringList libelles{QStringLiteral("Démarrer"), QStringLiteral("Survolé « l'été »"),
                             QStringLiteral("Appuyé"), QStringLiteral("i"), QStringLiteral("+"),
                             QStringLiteral("S")};
  QList<remote::BoutonDNL*> boutons;
  for (const QString& libelle : libelles) {
    auto* bouton = new remote::BoutonDNL(&fenetre);
    bouton->DefinirLibelle(libelle);
    bouton->setFixedWidth(libelle.size() == 1 ? 30 : 110);
    rangee->addWidget(bouton, 0, Qt::AlignVCenter);
    boutons << bouton;
  }
  fenetre.resize(640, 80);
  fenetre.move(40, 40);
  fenetre.show();
  // The third one held down, as between a press and its release.
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(20, 10), boutons.at(2)->mapToGlobal(QPointF(20, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(boutons.at(2), &appui);
  boutons.at(2)->Timer1()->stop();
  return application.exec();
}
