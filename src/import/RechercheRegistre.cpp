/*
 * Fetches the register's search page, then a result's page, through one network path. Rechercher
 * and Renseigner both refuse while a look-up runs, then hand Obtenir an address and a
 * continuation; Obtenir decodes the bytes and calls it from the event loop. Rechercher fills
 * m_liens, which Renseigner later reads by index, so a search has to succeed before details can be
 * asked.
 */
#include "import/RechercheRegistre.h"

#include "core/Ansi.h"
#include "core/MessageBox.h"
#include "core/Principale.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
constexpr int kDelaiParDefautS = 60;
}  // namespace

RechercheRegistre& RechercheRegistre::Commune() {
  static RechercheRegistre recherche;
  return recherche;
}

RechercheRegistre::RechercheRegistre(SourceRegistre source, QObject* parent)
    : QObject(parent), m_source(std::move(source)) {}

QString RechercheRegistre::Base() {
  QString base = Principale::Texte(QStringLiteral("AdresseRegistre")).trimmed();
  // A bare host gets https. An empty setting stays empty; with the default source, Rechercher then
  // finds no host and shows the message.
  if (!base.isEmpty() && !base.contains(QStringLiteral("://"))) base.prepend(QStringLiteral("https://"));
  while (base.endsWith(u'/')) base.chop(1);
  return base;
}

int RechercheRegistre::DelaiMs() {
  bool ok = false;
  const int secondes = Principale::Texte(QStringLiteral("DelaiRequeteWeb")).trimmed().toInt(&ok);
  // "45" gives 45000 ms; "0", "-5" or "abc" gives 60000.
  return (ok && secondes > 0 ? secondes : kDelaiParDefautS) * 1000;
}

QUrl RechercheRegistre::LienDuRegistre(const QUrl& base, const QString& lien) {
  const QUrl resolu = base.resolved(QUrl(lien.trimmed()));
  const bool web = resolu.scheme() == u"http" || resolu.scheme() == u"https";
  // Ports are compared with the scheme's default filled in, so an https link with ":443" equals a
  // base that names no port.
  if (!resolu.isValid() || !web || resolu.scheme() != base.scheme() ||
      resolu.host().compare(base.host(), Qt::CaseInsensitive) != 0 ||
      resolu.port(resolu.scheme() == u"https" ? 443 : 80) != base.port(base.scheme() == u"https" ? 443 : 80))
    return {};
  return resolu;
}

QString RechercheRegistre::Decoder(const QByteArray& octets, const QByteArray& typeContenu) {
  static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = charset.match(QString::fromLatin1(typeContenu));
  if (m.hasMatch()) {
    QStringDecoder decodeur(m.captured(1).toLatin1().constData());
    if (decodeur.isValid()) return decodeur.decode(octets);
  }
  // Stateless makes a sequence cut off at the end count as an error, so such bytes go to the
  // fallback too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString texte = utf8.decode(octets);
  if (!utf8.hasError()) return texte;
  return Ansi::Decoder(octets);
}

void RechercheRegistre::Obtenir(const QUrl& adresse, std::function<void(std::optional<QString>)> fin) {
  m_enCours = true;
  QNetworkRequest requete(adresse);
  requete.setTransferTimeout(DelaiMs());
  QNetworkReply* reponse = m_reseau.get(requete);
  connect(reponse, &QNetworkReply::finished, this, [this, reponse, fin = std::move(fin)] {
    reponse->deleteLater();
    // Cleared before fin runs, so that fin may start the next look-up.
    m_enCours = false;
    if (reponse->error() != QNetworkReply::NoError) {
      AfficherMessage(kSansReponse, 0);
      fin(std::nullopt);
      return;
    }
    fin(Decoder(reponse->readAll(), reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
  });
}

bool RechercheRegistre::Rechercher(const QString& recherche, Importations::FinRecherche fin) {
  if (m_enCours) return false;
  const QString base = Base();
  const QUrl adresse(m_source.adresseRecherche(base, recherche));
  if (!adresse.isValid() || adresse.host().isEmpty()) {
    AfficherMessage(kSansReponse, 0);
    return false;
  }
  Obtenir(adresse, [this, base, fin = std::move(fin)](std::optional<QString> page) {
    if (!page) return;
    const RegistreSocietes::Resultats lus = m_source.lireResultats(*page);
    // Without the result table the earlier links stay and fin is not called.
    if (!lus.tableTrouvee) return;
    Importations::ReponseRegistre reponse;
    // m_liens and the answer's results grow together: a refused link is skipped in both, so a
    // result's index also names its link for Renseigner.
    m_liens.clear();
    for (const RegistreSocietes::Resultat& r : lus.resultats) {
      const QUrl lien = LienDuRegistre(QUrl(base), r.lien);
      if (lien.isEmpty()) continue;
      m_liens << lien;
      reponse.resultats.append({r.nom, r.detail});
    }
    reponse.retirerLancement = !lus.interrompue;
    if (fin) fin(reponse);
  });
  return true;
}

bool RechercheRegistre::Renseigner(int index, const QString& titre, std::function<void(const QString&)> fin) {
  if (m_enCours || index < 0 || index >= m_liens.size()) return false;
  Obtenir(m_liens.at(index), [this, titre, fin = std::move(fin)](std::optional<QString> page) {
    if (page && fin) fin(m_source.texteJuridique(*page, titre));
  });
  return true;
}
