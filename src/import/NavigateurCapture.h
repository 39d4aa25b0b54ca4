#pragma once

#include <QTextBrowser>

// The capture screen's browser until it is built: a page text ("about:"
// followed by the HTML) shown itself, a web address handed to the user's
// browser.
class NavigateurCapture : public QTextBrowser {
  Q_OBJECT

 public:
  using QTextBrowser::QTextBrowser;

 public Q_SLOTS:
  // The extra request header goes with the address once the browser exists.
  void Naviguer(const QString& adresse, const QString& entete);
};
