// Build-time renderer of the interface pictures: draws one SVG source into
// the picture file the program loads, and into its "-120" twin, 1.25 times
// larger, for screens of 120 dots per inch.
//
//   rendu_images source.svg image.png image-120.png [imageH.png imageH-120.png]
//
// A source with an element of id "eclaire" also has a highlighted picture:
// the first pair is drawn without that element, the second pair with it.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

const QByteArray kEclaire = "id=\"eclaire\"";

bool Rendre(const QByteArray& svg, const QString& sortie, double echelle) {
  QSvgRenderer rendu(svg);
  if (!rendu.isValid()) return false;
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

bool RendrePaire(const QByteArray& svg, const char* image, const char* image120) {
  return Rendre(svg, QString::fromLocal8Bit(image), 1.0) && Rendre(svg, QString::fromLocal8Bit(image120), 1.25);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage : rendu_images source.svg image image-120 [imageH imageH-120]\n");
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "SVG illisible : %s\n", argv[1]);
    return 1;
  }
  const QByteArray svg = source.readAll();
  QByteArray ordinaire = svg;
  ordinaire.replace(kEclaire, QByteArray(kEclaire + " display=\"none\""));
  bool ecrit = RendrePaire(ordinaire, argv[2], argv[3]);
  if (argc == 6) ecrit = ecrit && RendrePaire(svg, argv[4], argv[5]);
  if (!ecrit) {
    std::fprintf(stderr, "Image non écrite pour %s\n", argv[1]);
    return 1;
  }
  return 0;
}
