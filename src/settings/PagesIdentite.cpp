/*
 * Checks typed or received text before it reaches a setting, a file or the signature, through free
 * functions that share no state. Refused text comes back as nullopt, a failed write as false.
 */
#include "settings/PagesIdentite.h"

#include "core/Fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace PagesIdentite {

std::optional<int> Decimales(const QString& texte) {
  if (texte.isEmpty()) return std::nullopt;
  // A sign, a blank or a separator refuses the text, so only overflow can make the conversion
  // below fail: "12" gives 6, "-1" gives nothing.
  for (const QChar c : texte)
    if (c < u'0' || c > u'9') return std::nullopt;
  bool lu = false;
  const qlonglong valeur = texte.toLongLong(&lu);
  // Digits beyond what a number holds still ask for the most.
  if (!lu) return kDecimalesMax;
  return int(std::min<qlonglong>(valeur, kDecimalesMax));
}

QString FichierListeFree(const QString& chemin) { return chemin + QStringLiteral("/PJ/listeFree1.txt"); }

bool PreparerListeFree(const QString& fichier, const QStringList& valeurs) {
  if (QFileInfo::exists(fichier)) return true;
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  // EcrireFichier ends the text with CR LF: each value is followed by one.
  if (valeurs.isEmpty()) {
    // Opening for writing creates a file of zero bytes, where EcrireFichier would leave one blank
    // line.
    QFile vide(fichier);
    return vide.open(QIODevice::WriteOnly);
  }
  return Fichiers::EcrireFichier(fichier, valeurs.join(QStringLiteral("\r\n")), 0);
}

std::optional<QString> BaliseLogo(const QString& adresse, const QString& cheminLocal) {
  if (adresse.isEmpty() || adresse == cheminLocal) return std::nullopt;
  const QUrl url(adresse);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != u"http" && schema != u"https") || url.host().isEmpty()) return std::nullopt;
  return QStringLiteral("\r\n<img src=\"") + adresse.toHtmlEscaped() + QStringLiteral("\" Width=150>");
}

}  // namespace PagesIdentite
