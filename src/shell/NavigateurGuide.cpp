/*
 * Brackets each navigation with a signal before and after, blanks the view for "about" addresses
 * and keeps the full address for Adresse().
 */
#include "shell/NavigateurGuide.h"

#include <QFrame>

NavigateurGuide::NavigateurGuide(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("WebBrowser1"));
  setFrameShape(QFrame::NoFrame);
  setOpenExternalLinks(false);
}

void NavigateurGuide::doSetSource(const QUrl& adresse, QTextDocument::ResourceType type) {
  Q_EMIT DebutTelechargement();
  if (adresse.scheme() == u"about") clear();
  else QTextBrowser::doSetSource(adresse, type);
  m_adresse = adresse;
  Q_EMIT DocumentComplet(adresse.toString());
}
