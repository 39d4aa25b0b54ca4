/*
 * Builds addresses as plain text and hands them to the capture browser's window by name. The two
 * builders touch no window, and Ouvrir passes its argument on as it is, so any encoding must be
 * done before it is called.
 */
#include "companies/OuverturesWeb.h"

#include "core/Fenetres.h"
#include "import/NomsImport.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace OuverturesWeb {

QString AdressePlan(const QString& adresse, const QString& cp, const QString& ville) {
  const QString recherche = QStringList{adresse.simplified(), cp.simplified(), ville.simplified()}.join(u' ').simplified();
  return QStringLiteral("https://www.openstreetmap.org/search?query=") +
         QString::fromLatin1(QUrl::toPercentEncoding(recherche));
}

QString RemplacerMotsCles(const QString& lien, const QHash<QString, QString>& valeurs) {
  static const QRegularExpression motCle(QStringLiteral("#([A-Za-z0-9]+)#"));
  QString resultat;
  qsizetype suite = 0;
  for (auto it = motCle.globalMatch(lien); it.hasNext();) {
    const QRegularExpressionMatch trouve = it.next();
    resultat += lien.mid(suite, trouve.capturedStart() - suite);
    const auto valeur = valeurs.constFind(trouve.captured(1).toLower());
    // The keys of valeurs must be in lower case, since the captured name is lowered before the
    // lookup. With "ville" holding "Le Mans", "?v=#Ville#" becomes "?v=Le%20Mans".
    resultat += valeur == valeurs.cend() ? trouve.captured(0) : QString::fromLatin1(QUrl::toPercentEncoding(*valeur));
    suite = trouve.capturedEnd();
  }
  return resultat + lien.mid(suite);
}

void Ouvrir(const QString& adresse) {
  // When the browser cannot be brought forward, the address is dropped.
  if (!Fenetres::AuPremierPlan(NomsImport::FormNewWeb::Nom)) return;
  Fenetres::Appeler(NomsImport::FormNewWeb::Nom, NomsImport::FormNewWeb::OuvrirAdresse, adresse);
}

}  // namespace OuverturesWeb
