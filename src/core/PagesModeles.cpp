/*
 * Supplies the embedded pages as files that a view can load. Chemin prefers a page installed in
 * the program folder and otherwise keeps a copy of the resource under BXPages, rewritten when its
 * bytes differ. For a mail, MontrerDansVueMessage writes email.html, then DHTML.html through
 * EcrirePageVueMessage, and sets the view's url last, so the view never starts on a page that is
 * yet to be written.
 */
#include "core/PagesModeles.h"

#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/Principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QUrl>

namespace PagesModeles {

QByteArray Contenu(const QString& nom) {
  QFile ressource(QStringLiteral(":/modeles/") + nom);
  // A name without a resource gives an empty array, which Chemin takes as "no such page".
  if (!ressource.open(QIODevice::ReadOnly)) return {};
  return ressource.readAll();
}

QString Chemin(const QString& nom) {
  if (!Principale::CheminInitial.isEmpty()) {
    const QString installee = QDir(Principale::CheminInitial).filePath(nom);
    if (QFileInfo::exists(installee)) return installee;
  }
  const QByteArray texte = Contenu(nom);
  if (texte.isEmpty()) return QString();
  const QString dossier = Chemins::FichierTemporaire(QStringLiteral("BXPages"));
  if (dossier.isEmpty() || !QDir().mkpath(dossier)) return QString();
  const QString copie = QDir(dossier).filePath(nom);
  QFile fichier(copie);
  if (fichier.open(QIODevice::ReadOnly) && fichier.readAll() == texte) return copie;
  // The handle opened for the comparison is released first, since Windows can refuse to replace a
  // file that is still open.
  fichier.close();
  // A view may be reading the page: it is replaced whole.
  if (!Fichiers::RemplacerFichier(copie, texte)) return QString();
  return copie;
}

QString CheminPageMessage(const QString& nom) { return Chemins::FichierTemporaire(nom); }

QString EcrirePageVueMessage() {
  const QString chemin = CheminPageMessage(QStringLiteral("DHTML.html"));
  const QByteArray texte = Contenu(QStringLiteral("DHTML.html"));
  QFile existante(chemin);
  // An identical page is left alone, so showing mail after mail rewrites only email.html.
  if (existante.open(QIODevice::ReadOnly) && existante.readAll() == texte) return chemin;
  existante.close();
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte) != texte.size() || !fichier.commit()) return QString();
  return chemin;
}

bool EcrirePageEmail(const QString& html) {
  QSaveFile fichier(CheminPageMessage(QStringLiteral("email.html")));
  // The three bytes of the mark are counted in octets.size(), against which the write is checked.
  const QByteArray octets = QByteArray("\xEF\xBB\xBF") + html.toUtf8();
  return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() && fichier.commit();
}

bool MontrerDansVueMessage(QObject* vue, const QString& html) {
  if (!EcrirePageEmail(html)) {
    Logs::LogErreur(QStringLiteral("PagesModeles.MontrerDansVueMessage"), 75,
                    QStringLiteral("Écriture impossible de ") + CheminPageMessage(QStringLiteral("email.html")));
    return false;
  }
  const QString page = EcrirePageVueMessage();
  if (page.isEmpty()) {
    Logs::LogErreur(QStringLiteral("PagesModeles.MontrerDansVueMessage"), 75,
                    QStringLiteral("Écriture impossible de ") + CheminPageMessage(QStringLiteral("DHTML.html")));
    return false;
  }
  // Without a view the pages are still written, and the result is true.
  if (vue) {
    // Cleared first, so that a view already on that page loads it again.
    vue->setProperty("url", QVariant());
    vue->setProperty("url", QUrl::fromLocalFile(page));
  }
  return true;
}

}  // namespace PagesModeles
