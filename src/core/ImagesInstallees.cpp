/*
 * Loads pictures from the installation's Images folder, in the normal or the enlarged set
 * according to the DPI ratio, and keeps them in a cache keyed by full path, so the two sets never
 * mix.
 */
#include "core/ImagesInstallees.h"

#include "core/Principale.h"
#include "platform/Environnement.h"

#include <QFileInfo>
#include <QHash>

namespace Controles {

namespace {

constexpr double kRatio120 = 1.25;

QString DossierImages() {
  const QString installation =
      Principale::CheminInitial.isEmpty() ? Environnement::CheminInitial() : Principale::CheminInitial;
  return installation + QStringLiteral("/Images/");
}

bool Jeu120() { return Principale::RatioDPI != u"1"; }

}  // namespace

QString NomDuJeu(const QString& nom) {
  // "a.b.png" becomes "a.b-120.png": only the last suffix is split off.
  if (!Jeu120()) return nom;
  const QFileInfo info(nom);
  return info.completeBaseName() + QStringLiteral("-120.") + info.suffix();
}

QPixmap Image(const QString& nom) {
  const bool jeu120 = Jeu120();
  const QString chemin = DossierImages() + NomDuJeu(nom);
  static QHash<QString, QPixmap> deja;
  auto trouve = deja.constFind(chemin);
  if (trouve != deja.constEnd()) return trouve.value();
  QPixmap image(chemin);
  // A picture 40 pixels wide is then laid out as 32.
  if (jeu120 && !image.isNull()) image.setDevicePixelRatio(kRatio120);
  // A failed load is cached too, as a null picture, and is not retried.
  deja.insert(chemin, image);
  return image;
}

}  // namespace Controles
