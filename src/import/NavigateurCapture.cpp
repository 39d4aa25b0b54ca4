/*
 * Shows either given HTML or a loaded address in a view with its own profile. Naviguer leaves the
 * address and agent with the interceptor, which sets the header when the matching main-frame
 * request comes by.
 */
#include "import/NavigateurCapture.h"

#include <QWebEngineProfile>

void IntercepteurAgent::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (m_agent.isEmpty() || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
  if (info.requestUrl() != m_adresse) return;
  info.setHttpHeader(QByteArrayLiteral("User-Agent"), m_agent);
  // Emptied after use, so a later load of the same address goes out with the engine's own header.
  m_agent.clear();
}

NavigateurCapture::NavigateurCapture(QWidget* parent) : QWebEngineView(parent) {
  // A profile off the record, of this view alone: the interceptor sees only
  // the capture's requests.
  m_profil = new QWebEngineProfile(this);
  m_intercepteur = new IntercepteurAgent(m_profil);
  m_profil->setUrlRequestInterceptor(m_intercepteur);
  m_page = new PageSilencieuse(m_profil, this);
  setPage(m_page);
}

NavigateurCapture::~NavigateurCapture() {
  // Left to Qt, the children would be deleted in order of creation, the profile before the page
  // still using it.
  delete m_page;
  delete m_profil;
}

void NavigateurCapture::Naviguer(const QString& adresse, const QByteArray& agent) {
  if (adresse.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive) &&
      adresse.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) != 0) {
    setHtml(adresse.mid(6));
    return;
  }
  const QUrl url = QUrl::fromUserInput(adresse);
  if (!url.isValid()) return;
  // Must precede load(), which starts the request; an empty agent also cancels one left unused.
  m_intercepteur->Prevoir(url, agent);
  load(url);
}
