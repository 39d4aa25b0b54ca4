// Build-time renderer of the interface pictures: draws one SVG source into
// the picture file the program loads, and into its "-120" twin, 1.25 times
// larger, for screens of 120 dots per inch.
//
//   rendu_images source.svg image.png image-120.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool Rendre(QSvgRenderer& rendu, const QString& sortie, double echelle) {
  const QSize taille = (QSizeF(rendu.defaultSize()) * echelle).toSize();
  QImage image(taille, QImage::Format_ARGB32_Premultiplied);
  // Formats without transparency get the white of the window background.
  const bool alpha = sortie.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
  image.fill(alpha ? Qt::transparent : Qt::white);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  rendu.render(&peintre);
  peintre.end();
  return image.save(sortie);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage : rendu_images source.svg image image-120\n");
    return 2;
  }
  QSvgRenderer rendu(QString::fromLocal8Bit(argv[1]));
  if (!rendu.isValid()) {
    std::fprintf(stderr, "SVG illisible : %s\n", argv[1]);
    return 1;
  }
  if (!Rendre(rendu, QString::fromLocal8Bit(argv[2]), 1.0) || !Rendre(rendu, QString::fromLocal8Bit(argv[3]), 1.25)) {
    std::fprintf(stderr, "Image non écrite pour %s\n", argv[1]);
    return 1;
  }
  return 0;
}
