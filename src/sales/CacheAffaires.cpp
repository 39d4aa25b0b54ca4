/*
 * Keeps the deal tree in a temporary file between uses, one file per base. Fichier, Charger and
 * Ecrire all go through NomFichier, so they agree on the file, and Utilisable tells whether it is
 * recent and small enough to load.
 */
#include "sales/CacheAffaires.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/FichierArbre.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace CacheAffaires {

QString NomFichier() {
  const QString base = QFileInfo(Principale::Chemin + u'/' + kNomFichierBase).absoluteFilePath();
  // The name depends on the absolute path of the base: the same path finds its file again, and two
  // bases do not normally share one.
  const QByteArray empreinte = QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
  return QStringLiteral("ListeAff-") + QString::fromLatin1(empreinte) + QStringLiteral(".txt");
}

QString Fichier() { return Chemins::FichierTemporaire(NomFichier()); }

void Supprimer() {
  const QString fichier = Fichier();
  if (!fichier.isEmpty()) QFile::remove(fichier);
}

bool Utilisable(const QDateTime& maintenant) {
  const QString fichier = Fichier();
  if (fichier.isEmpty()) return false;
  const QFileInfo info(fichier);
  if (!info.exists() || info.size() > Fichiers::kTailleMaxContenu) return false;
  // The limit is a midnight: on 10 March at any hour, a file changed after 7 March 00:00 still
  // serves.
  const QDateTime limite(maintenant.date().addDays(-3), QTime(0, 0));
  return info.lastModified() > limite;
}

void Charger(QTreeWidget& arbre) {
  // Hidden while it fills and expands, so the steps are not painted one by one.
  arbre.hide();
  Arbres::ChargerArbre(arbre, NomFichier());
  arbre.expandAll();
  if (arbre.topLevelItemCount() > 0) arbre.scrollToItem(arbre.topLevelItem(0));
  arbre.show();
}

bool Ecrire(const QTreeWidget& arbre) { return Arbres::SauverArbre(arbre, NomFichier()); }

}  // namespace CacheAffaires
