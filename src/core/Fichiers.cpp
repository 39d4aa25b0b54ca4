/*
 * Reads, writes, copies and names the program's own files. Texts go out through OctetsDuFichier,
 * which encodes them and adds the line end, either straight to the file in EcrireFichier or by a
 * save and rename in RemplacerFichier. They come back through DecoderTexte, as normalised lines in
 * LireFichier or as capped raw content in LireContenu. The company-list cache names are built by
 * CheminCache, so that FichierCacheListe and ViderCache agree on them.
 */
#include "core/Fichiers.h"

#include "core/Ansi.h"
#include "core/Chemins.h"
#include "core/Principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace Fichiers {

namespace {

constexpr qint64 kTailleBloc = 8192;
constexpr int kCompteurTempMax = 32767;

QString CheminCache(const QString& suffixe) {
  return Principale::Chemin + QStringLiteral("/PJ/Cache- ") + suffixe + QStringLiteral(".txt");
}

// A page of ours opened by a browser starts with the byte-order mark, which
// every browser takes before any charset the page declares.
bool EstPage(const QString& chemin) {
  return chemin.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
         chemin.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

QByteArray OctetsDuFichier(const QString& chemin, const QString& texte, bool debut) {
  QByteArray octets = EncoderTexte(texte) + QByteArrayLiteral("\r\n");
  // The mark belongs at the very start of the file; text appended to an existing page must go
  // without it.
  if (debut && EstPage(chemin)) octets.prepend("\xEF\xBB\xBF");
  return octets;
}

bool EstUtf8(QByteArrayView octets) {
  // Stateless makes a letter cut off at the end count as an error; LireContenu relies on that to
  // notice its own cut.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString texte = utf8.decode(octets);  // the decoder learns of an error only by decoding
  return !utf8.hasError();
}

}  // namespace

bool EcrireFichier(const QString& chemin, const QString& texte, int mode) {
  if (mode == 0 && QFileInfo::exists(chemin)) QFile::remove(chemin);
  QFile fichier(chemin);
  // Unbuffered: the bytes reach the system in one write of the whole text.
  const QIODevice::OpenMode ouverture =
      QIODevice::WriteOnly | QIODevice::Unbuffered | (mode == 1 ? QIODevice::Append : QIODevice::Truncate);
  if (!fichier.open(ouverture)) return false;
  // The size is taken after opening, so a truncated file counts as new, and so does an empty one
  // being appended to.
  const QByteArray octets = OctetsDuFichier(chemin, texte, fichier.size() == 0);
  return fichier.write(octets) == octets.size();
}

QByteArray EncoderTexte(const QString& texte) { return texte.toUtf8(); }

QString DecoderTexte(const QByteArray& octets) {
  QByteArrayView reste(octets);
  if (reste.startsWith("\xEF\xBB\xBF")) reste = reste.sliced(3);
  // One bad byte anywhere is enough to send the text to the line-by-line reading below.
  if (EstUtf8(reste)) return QString::fromUtf8(reste);
  // A file appended to by workstations of both kinds mixes the two: each
  // line is read as what it is.
  QString texte;
  texte.reserve(reste.size());
  while (!reste.isEmpty()) {
    const qsizetype fin = reste.indexOf('\n');
    // The line keeps its LF, so the line ends survive and each turn consumes at least one byte.
    const QByteArrayView ligne = fin < 0 ? reste : reste.first(fin + 1);
    texte += EstUtf8(ligne) ? QString::fromUtf8(ligne) : Ansi::Decoder(ligne.toByteArray());
    reste = reste.sliced(ligne.size());
  }
  return texte;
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
  // The new content starts the file whatever was there before, hence true.
  return RemplacerFichier(chemin, OctetsDuFichier(chemin, texte, true));
}

QString LireFichier(const QString& chemin) {
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return QString();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  QString texte = DecoderTexte(fichier.readAll());
  if (texte.isEmpty()) return QString();
  // Both kinds of line end become CR before the split. The text a CR LF b CR LF gives a, b and an
  // empty piece; the empty piece is removed and the result is a CR LF b.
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
  QByteArray octets = fichier.read(kTailleMaxContenu);
  // A cut inside a letter of several bytes leaves that letter out.
  if (fichier.size() > kTailleMaxContenu && !EstUtf8(octets)) {
    // A UTF-8 letter has at most four bytes, so a cut one leaves one to three of them. If no
    // removal yields UTF-8, the bytes stay as read and DecoderTexte sorts them out line by line.
    for (int retrait = 1; retrait < 4 && octets.size() > retrait; ++retrait) {
      if (EstUtf8(QByteArrayView(octets).chopped(retrait))) {
        octets.chop(retrait);
        break;
      }
    }
  }
  return DecoderTexte(octets);
}

bool CopierFichier(const QString& source, const QString& destination) {
  const QFileInfo info(source);
  if (!info.exists()) return false;
  const qint64 longueur = info.size();
  QFile entree(source);
  QFile sortie(destination);
  // The source is opened first: when that fails, the destination is not touched.
  if (!entree.open(QIODevice::ReadOnly) || !sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
  QByteArray bloc(kTailleBloc, Qt::Uninitialized);
  // Counts down from the length taken at the start, so bytes appended meanwhile are not copied;
  // 20000 bytes go as 8192, 8192 and 3616.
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
    // Nothing is reserved: asking twice before creating the file gives the same name.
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
  // Must list every suffix FichierCacheListe can give for modes 0 to 4.
  for (const char* suffixe : {"0", "1", "1SC", "2", "3", "4"}) {
    const QString chemin = CheminCache(QString::fromLatin1(suffixe));
    if (QFileInfo::exists(chemin)) QFile::remove(chemin);
  }
}

}  // namespace Fichiers
