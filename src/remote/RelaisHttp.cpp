/*
 * Talks to the relay over HTTP without blocking: it fetches the phone's pending request, sends
 * back the answer page and acknowledges a wake-up. These three operations share one guarded GET,
 * Obtenir, which ends in a single callback, with the reply or with null when it gave up. They turn
 * that outcome into an IssueRelais: null becomes DelaiDepasse, a failed reply Erreur. Answering
 * takes two exchanges, since the relay's form must be read before it can be filled in and
 * submitted.
 */
#include "remote/RelaisHttp.h"

#include "core/Logs.h"
#include "remote/FormulaireRelais.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace remote {

std::optional<QString> RefusAdresseRelais(const QString& adresse, bool httpAutorise) {
  const QUrl url(adresse);
  if (url.scheme() == u"https" && !url.host().isEmpty()) return std::nullopt;
  if (httpAutorise && url.scheme() == u"http" && !url.host().isEmpty()) return std::nullopt;
  return kMessageRelaisHttps;
}

RelaisHttp::RelaisHttp(const QString& adresseRelais, QObject* parent)
    : QObject(parent), m_adresse(adresseRelais), m_reseau(new QNetworkAccessManager(this)) {}

// The page name is joined with no separator, so m_adresse must bring its own final slash.
QUrl RelaisHttp::Adresse(const QString& page, const QList<QPair<QString, QString>>& requete) const {
  QUrl url(m_adresse + page);
  QUrlQuery cles;
  // Values are encoded before QUrlQuery sees them, so a separator inside one stays data: "a&b"
  // travels as "a%26b" and "+" as "%2B".
  for (const auto& [cle, valeur] : requete) cles.addQueryItem(cle, QString::fromLatin1(QUrl::toPercentEncoding(valeur)));
  url.setQuery(cles.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

// A null reply stands for an exhausted budget, a stalled read or an oversized answer alike.
// Network and HTTP errors come with a reply, which the callback must check, and read before it
// returns because deletion is then scheduled.
void RelaisHttp::Obtenir(const QUrl& adresse, int delaiMs, std::function<void(QNetworkReply*)> fini) {
  QNetworkRequest requete(adresse);
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reponse = m_reseau->get(requete);
  auto termine = std::make_shared<bool>(false);
  const auto abandonner = [reponse, termine, fini] {
    // The flag is set before abort(), which emits finished at once: the handler below would
    // otherwise call fini a second time.
    if (*termine) return;
    *termine = true;
    fini(nullptr);
    reponse->abort();
    reponse->deleteLater();
  };
  // Both timers belong to the reply and disappear with it.
  auto* budget = new QTimer(reponse);
  budget->setSingleShot(true);
  budget->setTimerType(Qt::PreciseTimer);
  connect(budget, &QTimer::timeout, reponse, abandonner);
  // A reply that comes a byte at a time is no reply: the read must gain a
  // kilobyte (or end) within each window.
  auto* progres = new QTimer(reponse);
  progres->setSingleShot(true);
  connect(progres, &QTimer::timeout, reponse, [adresse, abandonner] {
    Logs::LogErreur(QStringLiteral("RelaisHttp.Obtenir"), 0,
                    QStringLiteral("Le relais ne répond plus (lecture sans progrès) : ") + adresse.toString(QUrl::RemoveQuery));
    abandonner();
  });
  auto depuis = std::make_shared<qint64>(0);
  connect(reponse, &QNetworkReply::downloadProgress, reponse,
          [adresse, abandonner, progres, depuis](qint64 recus, qint64 total) {
            // The announced total allows a refusal before the body arrives; it is -1 when the
            // length is unknown, and the received count then sets the limit.
            if (recus > kTailleMaxReponse || total > kTailleMaxReponse) {
              Logs::LogErreur(QStringLiteral("RelaisHttp.Obtenir"), 0,
                              QStringLiteral("Réponse du relais coupée : plus de %1 octets (%2)")
                                  .arg(kTailleMaxReponse)
                                  .arg(adresse.toString(QUrl::RemoveQuery)));
              return abandonner();
            }
            // The mark moves only when the window restarts, so small arrivals add up until they
            // reach the threshold.
            if (recus - *depuis >= kProgresMinimal) {
              *depuis = recus;
              progres->start(kDelaiSansProgresMs);
            }
          });
  connect(reponse, &QNetworkReply::finished, this, [reponse, termine, fini] {
    if (*termine) return;
    *termine = true;
    fini(reponse);
    reponse->deleteLater();
  });
  budget->start(delaiMs);
  progres->start(kDelaiSansProgresMs);
}

namespace {

// Anything not declared UTF-8 is read as Latin-1, which accepts every byte.
QString TexteDe(QNetworkReply* reponse, const QByteArray& corps) {
  const QString charset = CharsetDeLaPage(reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray(), corps);
  return charset == u"UTF-8" ? QString::fromUtf8(corps) : QString::fromLatin1(corps);
}

bool Reussie(QNetworkReply* reponse) {
  return reponse && reponse->error() == QNetworkReply::NoError &&
         reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400;
}

}  // namespace

void RelaisHttp::LireRequete(const QString& id, const QString& heure,
                             std::function<void(IssueRelais, const QString&)> fini) {
  Obtenir(Adresse(QStringLiteral("dnlservread.php"), {{QStringLiteral("page"), id}, {QStringLiteral("heure"), heure}}),
          kDelaiLectureMs, [fini](QNetworkReply* reponse) {
            if (!reponse) return fini(IssueRelais::DelaiDepasse, QString());
            if (!Reussie(reponse)) return fini(IssueRelais::Erreur, QString());
            const QByteArray corps = reponse->readAll();
            fini(IssueRelais::Ok, TexteDe(reponse, corps));
          });
}

// Ok means the form was submitted, not that the relay accepted it.
void RelaisHttp::Repondre(const QString& id, const QString& page, std::function<void(IssueRelais)> fini) {
  const QUrl adresse = Adresse(QStringLiteral("dnlserwrite.php"), {{QStringLiteral("page"), id}});
  QPointer<RelaisHttp> garde(this);
  Obtenir(adresse, kBudgetPageMs, [this, garde, adresse, page, fini](QNetworkReply* reponse) {
    if (!reponse) return fini(IssueRelais::DelaiDepasse);
    // garde is tested before m_reseau is used further down.
    if (!Reussie(reponse) || !garde) return fini(IssueRelais::Erreur);
    const QByteArray corps = reponse->readAll();
    const QString html = TexteDe(reponse, corps);
    // reponse->url() is the address after redirects, which may differ from the one requested.
    const auto formulaire = TrouverFormulaire(html, reponse->url());
    if (!formulaire) {
      Logs::LogErreur(QStringLiteral("RelaisHttp.Repondre"), 0,
                      QStringLiteral("Pas de formulaire de réponse dans ") + adresse.toString());
      return fini(IssueRelais::Erreur);
    }
    // The answer is encoded in the form page's own charset.
    const QString charset = CharsetDeLaPage(reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray(), corps);
    const QByteArray envoi = CorpsFormulaire(*formulaire, QStringLiteral("Reponse"), page, charset);
    QNetworkReply* soumission = nullptr;
    if (formulaire->methode == u"POST") {
      QNetworkRequest requete(formulaire->action);
      requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
      soumission = m_reseau->post(requete, envoi);
    } else {
      QUrl cible = formulaire->action;
      // For a GET form the fields replace any query the action already had.
      cible.setQuery(QString::fromLatin1(envoi), QUrl::StrictMode);
      soumission = m_reseau->get(QNetworkRequest(cible));
    }
    // The relay's reply to the form is not waited for.
    connect(soumission, &QNetworkReply::finished, soumission, &QObject::deleteLater);
    fini(IssueRelais::Ok);
  });
}

void RelaisHttp::AcquitterReveil(const QString& id, std::function<void(IssueRelais)> fini) {
  Obtenir(Adresse(QStringLiteral("dnlservdel.php"), {{QStringLiteral("page"), id}}), kBudgetPageMs,
          [fini](QNetworkReply* reponse) {
            if (!reponse) return fini(IssueRelais::DelaiDepasse);
            // The status alone decides; the body is not read.
            fini(Reussie(reponse) ? IssueRelais::Ok : IssueRelais::Erreur);
          });
}

}  // namespace remote
