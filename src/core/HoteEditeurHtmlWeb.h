#pragma once
// The HTML editing page hosted in a web view. Each call runs the page's
// script and waits for its answer, letting the window's events run, at most
// DelaiReponse ms (3 s): the program talks to the page as if it were
// synchronous. The page's own script stays sandboxed in the view; content
// handed to it is passed as a JSON string, never spliced into script text.

#include "core/HoteEditeurHtml.h"

#include <QObject>
#include <QUrl>
#include <QVariant>

class QWebEngineView;
class QWebEnginePage;
class QWidget;

class HoteEditeurHtmlWeb : public QObject, public HoteEditeurHtml {
  Q_OBJECT

 public:
  static constexpr int DelaiReponse = 3000;

  explicit HoteEditeurHtmlWeb(QWidget* parent);

  QWebEngineView* Vue() const { return m_vue; }
  // Loads the page (a local file); the signal PageChargee follows.
  void Naviguer(const QUrl& adresse);
  // Waits until the page has loaded, at most delai ms; false when it has not.
  bool AttendrePage(int delai);

  // Runs a script text of the program's own (never outside text) in the
  // page; false when the page is not loaded or the script fails.
  bool ExecuterScript(const QString& script);

  bool Pret() const override { return m_pret; }
  QString Adresse() const override;
  bool Executer(const QString& appel) override;
  std::optional<QString> Valeur(const QString& id) override;
  std::optional<QString> ContenuHtml(const QString& id) override;
  bool DefinirValeur(const QString& id, const QString& texte) override;
  bool DefinirContenuHtml(const QString& id, const QString& texte) override;

 Q_SIGNALS:
  // The page has finished loading (the download-complete notification).
  void PageChargee(bool reussi);

 private:
  std::optional<QVariant> Script(const QString& script);
  std::optional<QString> LireElement(const QString& id, const char* propriete);
  bool EcrireElement(const QString& id, const char* propriete, const QString& texte);

  QWebEngineView* m_vue;
  bool m_pret = false;
};

// Must run before the application object is made: the web views share
// their graphics context, and as root the renderer runs without its sandbox.
void PreparerMoteurWeb();

// A window that will hold web views later (the template editor among the
// main window's screens) is made composited from its first show. Otherwise
// the first web view makes the window system re-create the whole window
// under the screens, which on a real display loses the new screen and can
// leave the program's window activation pointing at the old window.
void PreparerFenetreHoteWeb(QWidget& fenetre);
