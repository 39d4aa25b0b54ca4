/*
 * Reads the version announced on a web page and compares it with the running one, number by
 * number. NouvelleVersionAnnoncee joins the parsing and the comparison; LirePage fetches the text
 * separately, so the decision needs no network.
 */
#include "shell/MiseAJour.h"

#include "core/Principale.h"
#include "core/Version.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

namespace MiseAJour {

std::optional<QList<int>> VersionAnnoncee(const QString& texte) {
  // A dot counts only with digits after it, so "3.10. beta" gives 3 and 10.
  static const QRegularExpression kDebut(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)*)"));
  const QRegularExpressionMatch trouve = kDebut.match(texte);
  if (!trouve.hasMatch()) return std::nullopt;
  QList<int> nombres;
  bool positive = false;
  for (const QString& morceau : trouve.captured(1).split(u'.')) {
    bool ok = false;
    const int nombre = morceau.toInt(&ok);
    if (!ok) return std::nullopt;  // more digits than a version ever has
    nombres << nombre;
    positive = positive || nombre > 0;
  }
  if (!positive) return std::nullopt;
  return nombres;
}

bool EstPlusRecente(const QList<int>& annoncee, const QList<int>& courante) {
  const qsizetype longueur = qMax(annoncee.size(), courante.size());
  for (qsizetype i = 0; i < longueur; ++i) {
    // Missing numbers read as 0, so 3 against 3.0.0 is equal and gives false.
    const int a = annoncee.value(i, 0);
    const int c = courante.value(i, 0);
    if (a != c) return a > c;
  }
  return false;
}

QList<int> VersionCourante() { return {Version::Majeur, Version::Mineur, Version::Revision}; }

namespace {
QString SurLeSite(const QString& page) {
  // Trailing slashes are cut from a copy, so that exactly one separates site and page.
  QString site = Principale::SiteEditeur;
  while (site.endsWith(u'/')) site.chop(1);
  return site + u'/' + page;
}
}  // namespace

QString AdressePageVersion() { return SurLeSite(QStringLiteral("versionBX3.htm")); }
QString AdresseTelechargement() { return SurLeSite(QStringLiteral("UpdateBrennixV3.exe")); }

std::optional<QString> LirePage(const QString& adresse, int delaiMs) {
  const QUrl url(adresse);
  // An address without a scheme, such as a bare page name, is refused before any request.
  if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
  QNetworkAccessManager reseau;
  QNetworkRequest requete(url);
  requete.setTransferTimeout(delaiMs);
  QNetworkReply* reponse = reseau.get(requete);
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  // If the reply had already finished, its signal would be past and the loop would never quit.
  if (!reponse->isFinished()) boucle.exec();
  std::optional<QString> texte;
  // Errors, the timeout included, leave the result unset; an empty page gives an empty string.
  if (reponse->error() == QNetworkReply::NoError) texte = QString::fromUtf8(reponse->readAll());
  delete reponse;
  return texte;
}

bool NouvelleVersionAnnoncee(const QString& texteDePage) {
  // A page without a readable version counts as no update.
  const std::optional<QList<int>> annoncee = VersionAnnoncee(texteDePage);
  return annoncee && EstPlusRecente(*annoncee, VersionCourante());
}

}  // namespace MiseAJour
