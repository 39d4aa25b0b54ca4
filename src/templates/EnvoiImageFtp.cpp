/*
 * Sends a local picture to the image host by FTP and answers the web address of the copy. The
 * settings are gathered into a HebergementImages, a remote name is built from the time and the
 * content, and the public address is checked before the transfer starts. Each failure goes through
 * Refuser, which logs it, shows it and hands back the local path, so a caller recognises a failure
 * by getting its own path back.
 */
#include "templates/EnvoiImageFtp.h"

#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "platform/internet/ClientFtp.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QUrl>
#include <memory>

namespace {

// Keeps only ASCII letters and digits, in lower case and at most five, because the result becomes
// part of a web address: "photo.JPEG" gives ".jpeg", "photo.template" gives ".templ". A file
// without a usable suffix gets no dot either.
QString Extension(const QString& chemin) {
  QString extension;
  for (const QChar c : QFileInfo(chemin).suffix())
    if (c.isLetterOrNumber() && c.unicode() < 128) extension += c.toLower();
  return extension.isEmpty() ? QString() : QStringLiteral(".") + extension.left(5);
}

// The public address of a remote name; empty when the base is no web address
// (it goes into the src attribute of every mail).
QString AdressePublique(const QString& base, const QString& nom) {
  QString racine = base.trimmed();
  if (racine.isEmpty()) return QString();
  // Without the closing slash the file name would run into the last part of the base.
  if (!racine.endsWith(u'/')) racine += u'/';
  // Strict mode rejects a malformed address, where the tolerant mode would try to repair it.
  const QUrl adresse(racine + nom, QUrl::StrictMode);
  if (!adresse.isValid() || (adresse.scheme() != u"http" && adresse.scheme() != u"https") || adresse.host().isEmpty())
    return QString();
  const QString texte = adresse.toString(QUrl::FullyEncoded);
  // A quote or angle bracket left after encoding could end the src attribute early; the
  // apostrophe, for one, is allowed in addresses and is not encoded.
  if (texte.contains(u'"') || texte.contains(u'<') || texte.contains(u'>') || texte.contains(u'\'')) return QString();
  return texte;
}

// Null without a graphical application or in an automatic instance, so users of the box must test
// it first.
std::unique_ptr<QProgressDialog> BoiteProgression(const QString& chemin) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || Principale::EstInstanceAuto()) return nullptr;
  auto boite = std::make_unique<QProgressDialog>(
      QStringLiteral("Envoi de l'image %1 vers l'hébergement d'images...").arg(QFileInfo(chemin).fileName()), QString(),
      0, 100);
  boite->setWindowTitle(QStringLiteral("Envoi d'image"));
  boite->setCancelButton(nullptr);
  boite->setWindowModality(Qt::ApplicationModal);
  // An upload finished within 400 ms shows no box. Automatic closing and reset are off because
  // reaching 100 % does not yet mean that the transfer has succeeded; EnvoyerImageFtp closes the
  // box itself.
  boite->setMinimumDuration(400);
  boite->setAutoClose(false);
  boite->setAutoReset(false);
  boite->setValue(0);
  return boite;
}

QString Refuser(const QString& chemin, const QString& message) {
  Logs::LogErreur(QStringLiteral("Utils.EnvoyerImageFtp"), 0, message);
  AfficherMessage(message, 0);
  return chemin;
}

}  // namespace

// The settings are read at each call, so a change applies to the next upload. The time limit is
// not among them: delaiS keeps its default of 30.
HebergementImages HebergementImagesParametre() {
  HebergementImages h;
  h.hote = Principale::Public.Texte(QStringLiteral("FtpImagesHote"));
  h.compte = Principale::Public.Texte(QStringLiteral("FtpImagesCompte"));
  h.motDePasse = Principale::Public.Texte(QStringLiteral("FtpImagesMotDePasse"));
  h.adressePublique = Principale::Public.Texte(QStringLiteral("FtpImagesAdresse"));
  h.tls = Principale::Public.Coche(QStringLiteral("FtpImagesTls")) == 1;
  h.fichierAutorites = Principale::Public.Texte(QStringLiteral("FtpImagesAutorites"));
  return h;
}

QString NomDistantImage(const QDateTime& instant, const QString& chemin, const QByteArray& contenu) {
  // The cut is made on the hexadecimal text, so 12 digits stand for 6 bytes of the hash. With 14
  // digits of time, the dash and ".png", a name has 31 characters.
  const QByteArray empreinte = QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex().left(12);
  return instant.toString(QStringLiteral("yyyyMMddHHmmss")) + u'-' + QString::fromLatin1(empreinte) + Extension(chemin);
}

QString EnvoyerImageFtp(const QString& chemin) { return EnvoyerImageFtp(chemin, HebergementImagesParametre()); }

QString EnvoyerImageFtp(const QString& chemin, const HebergementImages& hebergement) {
  if (hebergement.hote.trimmed().isEmpty())
    return Refuser(chemin, QStringLiteral("Aucun hébergement d'images n'est paramétré : l'image %1 reste locale.").arg(chemin));
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly))
    return Refuser(chemin, QStringLiteral("L'image %1 ne peut pas être lue : %2").arg(chemin, fichier.errorString()));
  const QString nom = NomDistantImage(Horloge::Maintenant(), chemin, fichier.readAll());
  fichier.close();
  // Checked before the transfer, so that no picture is uploaded that could not be reached by a
  // valid address.
  const QString adresse = AdressePublique(hebergement.adressePublique, nom);
  if (adresse.isEmpty())
    return Refuser(chemin, QStringLiteral("L'adresse publique de l'hébergement d'images n'est pas une adresse web : « %1 »")
                               .arg(hebergement.adressePublique));

  Internet::ParametresFtp parametres;
  parametres.hote = hebergement.hote;
  parametres.utilisateur = hebergement.compte;
  parametres.motDePasse = hebergement.motDePasse;
  parametres.tls = hebergement.tls;
  parametres.fichierAutorites = hebergement.fichierAutorites;
  parametres.delaiS = hebergement.delaiS;
  const std::unique_ptr<QProgressDialog> boite = BoiteProgression(chemin);
  const Internet::ResultatFtp resultat =
      Internet::DeposerSansBloquer(parametres, chemin, nom, [&boite](qint64 envoyes, qint64 total) {
        // A total of zero would divide by zero and is skipped. Multiplying first keeps the integer
        // percentage: 50000 of 200000 bytes gives 25, while dividing first would give 0.
        if (boite && total > 0) boite->setValue(int(std::min<qint64>(100, envoyes * 100 / total)));
      });
  // Closed before the result is examined, so that the modal box does not stay up behind the
  // message of Refuser.
  if (boite) boite->close();
  if (!resultat.ok) return Refuser(chemin, resultat.texteErreur);
  return adresse;
}
