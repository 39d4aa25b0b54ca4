// A phone-size viewer for the pages Telvane answers: a 390 x 844 web view
// that loads the address given (the relay stand-in's dnlclimain.php or
// simulation.php), to look at the phone's screens under a real display.
//
//   outil_vue_telephone <address> [picture.png]
//
// With a picture file, the window is grabbed into it once the page has been
// loaded, and the viewer ends; without one it stays until closed.

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage : outil_vue_telephone <adresse> [image.png]\n");
    return 2;
  }
  QWebEngineView vue;
  vue.setWindowTitle(QStringLiteral("Téléphone"));
  vue.resize(390, 844);
  const QString image = arguments.size() > 2 ? arguments.at(2) : QString();
  QObject::connect(&vue, &QWebEngineView::loadFinished, &vue, [&vue, image](bool reussi) {
    if (!reussi) std::fprintf(stderr, "la page ne s'est pas chargée\n");
    if (image.isEmpty()) return;
    // Painting follows the load by a few frames.
    QTimer::singleShot(1500, &vue, [&vue, image] {
      vue.grab().save(image);
      QApplication::quit();
    });
  });
  vue.load(QUrl(arguments.at(1)));
  vue.show();
  return QApplication::exec();
}
