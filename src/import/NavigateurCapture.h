#pragma once
// The capture browser's web view: a page of its own that stays silent (the
// page's alerts, confirmations, prompts and console messages are swallowed),
// in a profile of its own whose request interceptor gives the navigations
// the window asks "with its user agent" that User-Agent header; every other
// request keeps the engine's own.

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class QWebEngineProfile;

class IntercepteurAgent : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  // The next main-frame request for adresse carries agent.
  void Prevoir(const QUrl& adresse, const QByteArray& agent) {
    m_adresse = adresse;
    m_agent = agent;
  }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  QUrl m_adresse;
  QByteArray m_agent;
};

class PageSilencieuse : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

class NavigateurCapture : public QWebEngineView {
  Q_OBJECT

 public:
  explicit NavigateurCapture(QWidget* parent = nullptr);
  // The page goes before its profile.
  ~NavigateurCapture() override;

  // An address, or "about:" followed by a page's HTML shown as it is; with
  // agent not empty the page is asked with that User-Agent header.
  void Naviguer(const QString& adresse, const QByteArray& agent = {});

 private:
  QWebEngineProfile* m_profil;
  IntercepteurAgent* m_intercepteur;
  PageSilencieuse* m_page;
};
