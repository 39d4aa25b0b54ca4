#include "core/Fichiers.h"

#include "core/Ansi.h"
#include "core/Chemins.h"
#include "core/Principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Fichiers {

namespace {

constexpr qint64 kTailleBloc = 8192;
constexpr int kCompteurTempMax = 32767;

QString CheminCache(const QString& suffixe) {
  return Principale::Chemin + QStringLiteral("/PJ/Cache- ") + suffixe + QStringLiteral(".txt");
}

}  // namespace

bool EcrireFichier(const QString& chemin, const QString& texte, int mode) {
  if (mode == 0 && QFileInfo::exists(chemin)) QFile::remove(chemin);
  QFile fichier(chemin);
  // Unbuffered: the bytes reach the system in one write of the whole text.
  const QIODevice::OpenMode ouverture =
      QIODevice::WriteOnly | QIODevice::Unbuffered | (mode == 1 ? QIODevice::Append : QIODevice::Truncate);
  if (!fichier.open(ouverture)) return false;
  const QByteArray octets = Ansi::Encoder(texte) + QByteArrayLiteral("\r\n");
  return fichier.write(octets) == octets.size();
}

bool RemplacerFichier(const QString& chemin, const QByteArray& octets) {
  if (chemin.isEmpty()) return false;
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  // Not committed, the half-written copy is dropped and the file stays.
  if (fichier.write(octets) != octets.size()) return false;
  return fichier.commit();
}

bool RemplacerTexte(const QString& chemin, const QString& texte) {
  return RemplacerFichier(chemin, Ansi::Encoder(texte) + QByteArrayLiteral("\r\n"));
}

QString LireFichier(const QString& chemin) {
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return QString();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  QString texte = Ansi::Decoder(fichier.readAll());
  if (texte.isEmpty()) return QString();
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  QStringList lignes = texte.split(u'\r');
  // The last line end closes the last line rather than opening an empty one.
  if (lignes.size() > 1 && lignes.last().isEmpty()) lignes.removeLast();
  return lignes.join(QStringLiteral("\r\n"));
}

std::optional<QString> LireContenu(const QString& chemin) {
  const QFileInfo info(chemin);
  if (!info.exists()) {
    if (info.absoluteDir().exists()) return QString();
    return std::nullopt;
  }
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return std::nullopt;
  return Ansi::Decoder(fichier.read(kTailleMaxContenu));
}

bool CopierFichier(const QString& source, const QString& destination) {
  const QFileInfo info(source);
  if (!info.exists()) return false;
  const qint64 longueur = info.size();
  QFile entree(source);
  QFile sortie(destination);
  if (!entree.open(QIODevice::ReadOnly) || !sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
  QByteArray bloc(kTailleBloc, Qt::Uninitialized);
  for (qint64 reste = longueur; reste > 0;) {
    const qint64 taille = qMin(reste, kTailleBloc);
    const qint64 lus = entree.read(bloc.data(), taille);
    if (lus <= 0 || sortie.write(bloc.constData(), lus) != lus) break;
    reste -= lus;
  }
  return true;
}

std::optional<NomTemporaire> FichierTemp(const QString& extension) {
  const QString suffixe = extension.startsWith(u'.') ? extension : u'.' + extension;
  QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) return std::nullopt;
  if (!dossier.endsWith(u'/')) dossier += u'/';
  for (int n = 0; n <= kCompteurTempMax; ++n) {
    const QString nom = QStringLiteral("tmp") + QString::number(n) + suffixe;
    if (!QFileInfo::exists(dossier + nom)) return NomTemporaire{dossier, nom};
  }
  return std::nullopt;
}

QString FichierCacheListe(int mode) {
  if (mode == 1 && Principale::SousCat()) return CheminCache(QStringLiteral("1SC"));
  return CheminCache(QString::number(mode));
}

void ViderCache() {
  for (const char* suffixe : {"0", "1", "1SC", "2", "3", "4"}) {
    const QString chemin = CheminCache(QString::fromLatin1(suffixe));
    if (QFileInfo::exists(chemin)) QFile::remove(chemin);
  }
}

}  // namespace Fichiers
