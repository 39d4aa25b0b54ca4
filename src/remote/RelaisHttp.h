#pragma once
// The relay web site over HTTP(S) with Qt Network: the read of a pending
// request (60 s at most), and the answer form's page and the wake-up
// acknowledgement within the tick's budget of 51 waits of 100 ms. Every
// read is bounded: a reply larger than any page is cut (logged, the tick
// fails), and a reply that stops coming (less than a kilobyte in
// kDelaiSansProgresMs) ends the tick.

#include "remote/RelaisWeb.h"

#include <QObject>
#include <QString>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace remote {

// The relay address refused, and why, in the user's words; nothing when
// the address may be used. http only with the installation's consent.
std::optional<QString> RefusAdresseRelais(const QString& adresse, bool httpAutorise);
inline const QString kMessageRelaisHttps = QStringLiteral(
    "L'adresse du site relais doit commencer par https:// (réglage AdresseRelais du fichier installation.txt).");

class RelaisHttp : public QObject, public RelaisWeb {
  Q_OBJECT

 public:
  static constexpr int kDelaiLectureMs = 60000;
  static constexpr int kBudgetPageMs = 51 * 100;
  static constexpr qint64 kTailleMaxReponse = 4 * 1024 * 1024;
  static constexpr int kDelaiSansProgresMs = 5000;
  static constexpr qint64 kProgresMinimal = 1024;

  explicit RelaisHttp(const QString& adresseRelais, QObject* parent = nullptr);
  void DefinirAdresse(const QString& adresseRelais) { m_adresse = adresseRelais; }

  void LireRequete(const QString& id, const QString& heure,
                   std::function<void(IssueRelais, const QString&)> fini) override;
  void Repondre(const QString& id, const QString& page, std::function<void(IssueRelais)> fini) override;
  void AcquitterReveil(const QString& id, std::function<void(IssueRelais)> fini) override;

 private:
  QUrl Adresse(const QString& page, const QList<QPair<QString, QString>>& requete) const;
  // GET within the budget; fini gets the reply (nullptr when the budget ran
  // out, the reply stopped coming or grew past kTailleMaxReponse); the reply
  // is deleted after fini.
  void Obtenir(const QUrl& adresse, int delaiMs, std::function<void(QNetworkReply*)> fini);

  QString m_adresse;
  QNetworkAccessManager* m_reseau;
};

}  // namespace remote
