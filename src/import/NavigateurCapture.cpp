#include "import/NavigateurCapture.h"

#include "core/Lanceur.h"

#include <QUrl>

void NavigateurCapture::Naviguer(const QString& adresse, const QString&) {
  if (adresse.startsWith(QStringLiteral("about:"))) {
    setHtml(adresse.mid(6));
    return;
  }
  const QUrl url(adresse);
  if (url.scheme() != u"http" && url.scheme() != u"https") return;
  setPlainText(adresse);
  LanceurCourant().OuvrirAvecBureau(adresse);
}
