#pragma once
// The image host of the templates: pictures of e-mail templates (and the
// signature logo of the settings) are uploaded by FTP to one account and
// served under a public base address. Five settings of the shared row say
// where: FtpImagesHote, FtpImagesCompte, FtpImagesMotDePasse (kept
// protected), FtpImagesAdresse (ending with "/"), FtpImagesTls (1: FTPS), and
// FtpImagesAutorites (a CA file for a private certificate; empty: the
// system's store).

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct HebergementImages {
  QString hote;
  QString compte;
  QString motDePasse;
  QString adressePublique;
  bool tls = false;
  QString fichierAutorites;
  int delaiS = 30;
};

// The host as the settings describe it now.
HebergementImages HebergementImagesParametre();

// Remote name of an uploaded picture: the date and time to the second
// (yyyyMMddHHmmss), a dash, the first 12 hexadecimal digits of the SHA-256 of
// the picture, and the file's extension in small letters (letters and
// digits only). Two pictures never share a name unless they are the same
// picture, so an upload never replaces a picture that mails already show.
QString NomDistantImage(const QDateTime& instant, const QString& chemin, const QByteArray& contenu);

// Uploads the local file and answers the public address of the copy; on a
// failure shows the reason (connection, then transfer) and answers the path
// unchanged. The transfer runs off the window's thread, with a progress
// box, within the host's time limit.
QString EnvoyerImageFtp(const QString& chemin);
QString EnvoyerImageFtp(const QString& chemin, const HebergementImages& hebergement);
