#include "templates/ImagesLocales.h"

#include "templates/EnvoiImageFtp.h"

#include <QFileInfo>

namespace {

// The attribute text as the file name it stands for.
QString CheminDeLAttribut(QString brut) {
  brut.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  brut.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  brut.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  brut.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  brut.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return brut;
}

// Whether the path after 'src="' at p + 5 is local: a drive path, or an
// absolute path of this system (one slash, not the two of a network path).
bool CheminLocalA(const QString& texte, qsizetype p) {
  if (texte.mid(p + 6, 2) == QStringLiteral(":\\")) return true;
  return texte.mid(p + 4, 1) == QStringLiteral("\"") && texte.mid(p + 5, 1) == QStringLiteral("/") &&
         texte.mid(p + 6, 1) != QStringLiteral("/");
}

}  // namespace

QString RemplacerImagesLocales(const QString& html, const std::function<QString(const QString&)>& envoyer) {
  QString texte = html;
  // The end is read again at each step: an address longer than its path
  // pushes the later pictures further on.
  for (qsizetype p = 4; p < texte.size(); ++p) {
    if (texte.mid(p, 4).toUpper() != QStringLiteral("SRC=") || !CheminLocalA(texte, p)) continue;
    const qsizetype guillemet = texte.indexOf(u'"', p + 5);
    if (guillemet < 0) return texte;
    const QString brut = texte.mid(p + 5, guillemet - (p + 5));
    const QString chemin = CheminDeLAttribut(brut);
    if (!QFileInfo(chemin).isFile()) continue;
    const QString adresse = envoyer(chemin);
    if (adresse != chemin) texte.replace(brut, adresse, Qt::CaseSensitive);
  }
  return texte;
}

QString RemplacerImagesLocales(const QString& html) {
  return RemplacerImagesLocales(html, [](const QString& chemin) { return EnvoyerImageFtp(chemin); });
}
