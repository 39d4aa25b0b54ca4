/*
 * Turns the web view's asynchronous script calls into blocking ones. Reads, writes and function
 * calls each wrap their work in a small self-invoking script and hand it to Script, which waits in
 * a nested event loop for the answer or the timeout. m_pret gates them: it falls when a load
 * starts and rises when it ends. Since events run during these waits, other code of the program
 * may run before a call returns.
 */
#include "core/HoteEditeurHtmlWeb.h"

#include "core/MessageBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QOpenGLWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

namespace {

QString ChaineJs(const QString& texte) {
  // A JSON array of one string is valid script; its element is the literal.
  const QByteArray json = QJsonDocument(QJsonArray{texte}).toJson(QJsonDocument::Compact);
  // Dropping the first and last bytes removes the array brackets: the text a"b is serialized as
  // ["a\"b"] and leaves "a\"b", quotes included.
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace

void PreparerMoteurWeb() {
  // Said once, before the application object; too late it is only a warning.
  if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) && !QCoreApplication::instance())
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void PreparerFenetreHoteWeb(QWidget& fenetre) {
  // Only the window systems re-create a window; the offscreen platform used
  // without a display has no graphics surface to switch to.
  const QString plateforme = QGuiApplication::platformName();
  if (plateforme != u"xcb" && !plateforme.startsWith(u"wayland")) return;
  // A hidden surface widget is enough: the window is made for it from the start.
  auto* surface = new QOpenGLWidget(&fenetre);
  // The surface belongs to the window through its parent, so it lives as long as the window does.
  surface->setObjectName(QStringLiteral("SurfaceComposition"));
  surface->setGeometry(0, 0, 1, 1);
  surface->hide();
}

HoteEditeurHtmlWeb::HoteEditeurHtmlWeb(QWidget* parent) : QObject(parent), m_vue(new QWebEngineView(parent)) {
  QWebEngineSettings* reglages = m_vue->settings();
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  reglages->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  connect(m_vue, &QWebEngineView::loadStarted, this, [this] { m_pret = false; });
  // A failed load also sets m_pret: it means that loading has ended, and only the signal's
  // argument tells whether it succeeded.
  connect(m_vue, &QWebEngineView::loadFinished, this, [this](bool reussi) {
    m_pret = true;
    Q_EMIT PageChargee(reussi);
  });
}

// The flag is cleared here without waiting for loadStarted, otherwise AttendrePage called right
// after could take the previous page for the new one.
void HoteEditeurHtmlWeb::Naviguer(const QUrl& adresse) {
  m_pret = false;
  m_vue->setUrl(adresse);
}

// Events are processed in slices of at most 20 ms, so the load can progress and the deadline is
// checked between them. A zero delay just reports the current state.
bool HoteEditeurHtmlWeb::AttendrePage(int delai) {
  QElapsedTimer chrono;
  chrono.start();
  while (!m_pret && chrono.elapsed() < delai) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return m_pret;
}

QString HoteEditeurHtmlWeb::Adresse() const { return m_vue->url().toString(); }

std::optional<QVariant> HoteEditeurHtmlWeb::Script(const QString& script) {
  if (!m_pret) return std::nullopt;
  QEventLoop boucle;
  std::optional<QVariant> resultat;
  QTimer delai;
  delai.setSingleShot(true);
  QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
  // The answer may arrive after the timeout, when this function has returned. The guard is null by
  // then, so the callback leaves before touching resultat, a reference to a dead local.
  QPointer<QEventLoop> garde(&boucle);
  m_vue->page()->runJavaScript(script, [&resultat, garde](const QVariant& valeur) {
    if (!garde) return;
    resultat = valeur;
    garde->quit();
  });
  delai.start(DelaiReponse);
  // The caller (a screen's handler) is on the stack below this wait: a
  // screen unloaded meanwhile goes once it has ended.
  const AttenteOuverte attente;
  // An answer already received must skip the loop: its quit came before exec and would not end it,
  // leaving a wait for the full timeout. User input is held back so that a click cannot re-enter
  // the calling handler.
  if (!resultat) boucle.exec(QEventLoop::ExcludeUserInputEvents);
  return resultat;
}

bool HoteEditeurHtmlWeb::Executer(const QString& appel) {
  // Only a bare name with empty parentheses passes: "GetText()" gives GetText, while "f(1)" or
  // "a.b()" is refused without reaching the page.
  static const QRegularExpression forme(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$"));
  const QRegularExpressionMatch m = forme.match(appel);
  if (!m.hasMatch()) return false;
  const QString nom = m.captured(1);
  const std::optional<QVariant> r = Script(
      QStringLiteral("(function(){if(typeof window[%1]!=='function')return false;try{window[%1]();return true;}"
                     "catch(e){return false;}})()")
          .arg(ChaineJs(nom)));
  return r && r->toBool();
}

bool HoteEditeurHtmlWeb::ExecuterScript(const QString& script) {
  // The line break before "return true" keeps a script ending in a // comment from swallowing it.
  const std::optional<QVariant> r =
      Script(QStringLiteral("(function(){try{%1\nreturn true;}catch(e){return false;}})()").arg(script));
  return r && r->toBool();
}

std::optional<QString> HoteEditeurHtmlWeb::LireElement(const QString& id, const char* propriete) {
  // The value comes back inside an array so that an empty element, [""], differs from a missing
  // one, null.
  const std::optional<QVariant> r =
      Script(QStringLiteral("(function(){var e=document.getElementById(%1);return e?[String(e.%2)]:null;})()")
                 .arg(ChaineJs(id), QLatin1String(propriete)));
  if (!r || r->typeId() != QMetaType::QVariantList) return std::nullopt;
  const QVariantList liste = r->toList();
  if (liste.isEmpty()) return std::nullopt;
  return liste.first().toString();
}

bool HoteEditeurHtmlWeb::EcrireElement(const QString& id, const char* propriete, const QString& texte) {
  // The three arguments are substituted in a single pass, so a "%2" inside the text stays as
  // written; chained arg calls would replace it.
  const std::optional<QVariant> r =
      Script(QStringLiteral("(function(){var e=document.getElementById(%1);if(!e)return false;e.%2=%3;return true;})()")
                 .arg(ChaineJs(id), QLatin1String(propriete), ChaineJs(texte)));
  return r && r->toBool();
}

std::optional<QString> HoteEditeurHtmlWeb::Valeur(const QString& id) { return LireElement(id, "value"); }
std::optional<QString> HoteEditeurHtmlWeb::ContenuHtml(const QString& id) { return LireElement(id, "innerHTML"); }
bool HoteEditeurHtmlWeb::DefinirValeur(const QString& id, const QString& texte) {
  return EcrireElement(id, "value", texte);
}
bool HoteEditeurHtmlWeb::DefinirContenuHtml(const QString& id, const QString& texte) {
  return EcrireElement(id, "innerHTML", texte);
}
