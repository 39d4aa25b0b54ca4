/*
 * Finds the real server behind a local tunnel port. Lire splits the file into lines and Chercher
 * strips their blanks, looks for the local port, then hands the next connect line to LireConnect.
 */
#include "mail/ConfigStunnel.h"

#include <QFile>
#include <QRegularExpression>

namespace ConfigStunnel {

QString Fichier(const QString& cheminInitial) { return cheminInitial + QStringLiteral("/stunnel/stunnel.conf"); }

namespace {

QString SansBlancs(const QString& ligne) {
  QString resultat;
  for (const QChar c : ligne)
    if (c != u' ' && c != u'\t') resultat += c;
  return resultat;
}

ResultatTunnel LireConnect(const QString& ligne) {
  const qsizetype egal = ligne.indexOf(u'=');
  const QString valeur = ligne.mid(egal + 1);
  const qsizetype deuxPoints = valeur.indexOf(u':');
  // Refuses a value with no ":" or with nothing before it. "connect=smtp.x.fr:465" gives
  // "smtp.x.fr" and "465".
  if (deuxPoints <= 0) return {LectureTunnel::Invalide, {}};
  return {LectureTunnel::Trouve, {valeur.left(deuxPoints), valeur.mid(deuxPoints + 1)}};
}

}  // namespace

ResultatTunnel Chercher(const QStringList& lignes, const QString& portLocal) {
  QStringList nettes;
  // With blanks removed, "accept = 25" can be found as "=25".
  for (const QString& ligne : lignes) nettes << SansBlancs(ligne);
  const QString local = QStringLiteral("127.0.0.1:") + portLocal;
  const QString egal = u'=' + portLocal;
  for (qsizetype i = 0; i < nettes.size(); ++i) {
    if (!nettes[i].contains(local) && !nettes[i].contains(egal)) continue;
    for (qsizetype j = i + 1; j < nettes.size(); ++j)
      if (nettes[j].toUpper().contains(QStringLiteral("CONNECT="))) return LireConnect(nettes[j]);
  }
  return {};
}

ResultatTunnel Lire(const QString& fichier, const QString& portLocal) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // "\r\n" stands first so that a CR LF pair counts as one line end.
  static const QRegularExpression finDeLigne(QStringLiteral("\r\n|\r|\n"));
  return Chercher(QString::fromLocal8Bit(f.readAll()).split(finDeLigne), portLocal);
}

}  // namespace ConfigStunnel
