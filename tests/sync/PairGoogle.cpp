#include "PairGoogle.h"

#include "core/ReglagesInstallation.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

PairGoogle::PairGoogle() {
  m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_processus.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(BRENNIX_PAIR_GOOGLE), QStringLiteral("--client-id"), ClientId(),
                     QStringLiteral("--client-secret"), ClientSecret()});
  QByteArray sortie;
  while (!sortie.contains('\n') && m_processus.waitForReadyRead(15000)) sortie += m_processus.readAllStandardOutput();
  const QList<QByteArray> mots = sortie.trimmed().split(' ');
  if (mots.size() == 2 && mots[0] == "PORT") m_port = mots[1].toInt();
  if (m_port <= 0) {
    m_erreur = QStringLiteral("le Google local n'a pas démarré : ") + QString::fromLocal8Bit(sortie);
    return;
  }
  Pointer();
}

void PairGoogle::Pointer() const {
  ReglagesInstallation::Forcer(QStringLiteral("GoogleAuthorisation"), Adresse());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleApi"), Adresse());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleClientId"), ClientId());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleClientSecret"), ClientSecret());
}

PairGoogle::~PairGoogle() {
  ReglagesInstallation::Reinitialiser();
  if (m_processus.state() == QProcess::NotRunning) return;
  m_processus.terminate();
  if (!m_processus.waitForFinished(3000)) {
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
}

QByteArray PairGoogle::Obtenir(const QString& chemin) {
  QNetworkAccessManager reseau;
  QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(Adresse() + chemin)));
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
  boucle.exec();
  const QByteArray corps = reponse->readAll();
  reponse->deleteLater();
  return corps;
}

void PairGoogle::Prochaine(const QString& reponse) { Obtenir(QStringLiteral("/_test/next?reponse=") + reponse); }
void PairGoogle::RefuserProchainConsentement() { Obtenir(QStringLiteral("/_test/refuser")); }
void PairGoogle::ExpirerJetons() { Obtenir(QStringLiteral("/_test/expirer")); }
QJsonArray PairGoogle::Journal() { return QJsonDocument::fromJson(Obtenir(QStringLiteral("/_test/log"))).array(); }

QList<QJsonObject> PairGoogle::Requetes(const QString& chemin) {
  QList<QJsonObject> requetes;
  for (const QJsonValue& entree : Journal()) {
    if (entree.toObject().value(QStringLiteral("chemin")).toString() == chemin) requetes << entree.toObject();
  }
  return requetes;
}

QStringList PairGoogle::NomsChamps(const QJsonObject& requete) {
  QStringList noms;
  for (const QJsonValue& champ : requete.value(QStringLiteral("champs")).toArray()) noms << champ.toArray().at(0).toString();
  return noms;
}

QString PairGoogle::Champ(const QJsonObject& requete, const QString& nom) {
  for (const QJsonValue& champ : requete.value(QStringLiteral("champs")).toArray()) {
    if (champ.toArray().at(0).toString() == nom) return champ.toArray().at(1).toString();
  }
  return {};
}

bool NavigateurTest::OuvrirAvecBureau(const QString& document) {
  adresses << document;
  if (!suivre) return true;
  QNetworkRequest requete{QUrl(document)};
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reponse = m_reseau.get(requete);
  QObject::connect(reponse, &QNetworkReply::finished, reponse, [this, reponse] {
    dernierePage = QString::fromUtf8(reponse->readAll());
    reponse->deleteLater();
  });
  return true;
}
