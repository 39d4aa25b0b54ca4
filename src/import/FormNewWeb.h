#pragma once
// The web capture screen. Until its browser is built, WebBrowser1 shows a
// page text ("about:" followed by the HTML) itself and hands a web address
// to the user's browser.

#include "import/NavigateurCapture.h"

#include <QWidget>

class QLineEdit;

// The capture screen: its address box and its browser.
class FormNewWeb : public QWidget {
  Q_OBJECT

 public:
  explicit FormNewWeb(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Sends its browser to that address with that extra request header.
  void Naviguer(const QString& adresse, const QString& entete);
  // Shows the address in its box and sends the browser there.
  void OuvrirAdresse(const QString& adresse);

 private:
  QLineEdit* m_adresse = nullptr;
  NavigateurCapture* m_navigateur = nullptr;
};

QWidget* NouvelEcranCapture();
